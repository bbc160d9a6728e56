// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/claims_index.h"

#include <algorithm>
#include <array>

#include "platform/fs/paths.h"
#include "software/app_names.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Folded as foldedName does, so "Trash" stands for "trash" and "TRASH".
constexpr std::array<std::string_view, 43> kSharedNames = {
    // Shared settings and data of the desktop.
    "gtk-2.0", "gtk-3.0", "gtk-4.0", "dconf", "pulse", "pipewire", "wireplumber", "autostart", "applications",
    "keyrings", "fonts", "fontconfig", "trash", "flatpak", "mimeapps.list", "systemd", "icons", "mime", "menus",
    "desktop-directories", "themes", "sounds", "thumbnails", "dbus-1", "environment.d", "user-dirs.dirs",
    "user-dirs.locale", "recently-used.xbel", "gvfs-metadata", "xdg-desktop-portal",
    // The home's own structure and secrets, reachable as ~/.<name>.
    "config", "local", "cache", "var", "share", "state", "bin", "snap", "ssh", "gnupg", "pki", "x11",
    "xsession-errors"};

// Both sides are standardized on each comparison, so the sets may hold any spelling of a path. A
// plain set lookup would compare the raw paths and miss such matches.
bool isSameFile(const std::set<fs::path>& files, const fs::path& file) {
  return std::any_of(files.begin(), files.end(),
                     [&](const fs::path& f) { return standardized(f) == standardized(file); });
}

void claimNames(ClaimsIndex& index, const AppNames& names) {
  for (const AppName& name : names.all()) index.claim(name.text);
}

}  // namespace

bool isSharedName(std::string_view component) {
  const std::string folded = foldedName(component);
  return std::find(kSharedNames.begin(), kSharedNames.end(), folded) != kSharedNames.end();
}

// Each kind of software is first checked against its own field of `self`, and what remains puts
// its names into one set. A name is therefore still claimed when another program goes by it too,
// even if the removed app shares it.
ClaimsIndex ClaimsIndex::build(const InstalledSoftware& software, const ClaimsExclusion& self) {
  ClaimsIndex index;
  for (const DesktopEntry& launcher : software.launchers) {
    if (!isSameFile(self.launcherFiles, launcher.file)) claimNames(index, AppNames::of(launcher));
  }
  for (const InstalledFlatpak& flatpak : software.flatpaks) {
    // An absent `self.flatpak` equals no installation, so nothing is skipped then.
    if (flatpak == self.flatpak) continue;
    // A Flatpak goes by its id and the id's last part, as its launcher would.
    DesktopEntry asLauncher;
    asLauncher.fileId = flatpak.id + ".desktop";
    claimNames(index, AppNames::of(asLauncher));
  }
  for (const std::string& package : software.debianPackages) {
    if (!self.packages.contains(package)) index.claim(package);
  }
  for (const LinuxProcess& process : software.processes) {
    // The first test matters: two absent ids compare equal, so without it every process outside
    // Flatpak would be skipped whenever `self` has no app id.
    if (process.flatpakAppId && process.flatpakAppId == self.flatpakAppId) continue;
    if (!process.executable.empty() && isSameFile(self.executables, process.executable)) continue;
    if (process.flatpakAppId) index.claim(*process.flatpakAppId);
    // A Flatpak process claims its program's name as well as its id. An empty executable gives an
    // empty name, which claim() drops.
    index.claim(process.executable.filename().string());
  }
  return index;
}

// Folding here and again in isClaimed() is what makes the lookup match; a name stored unfolded
// might never be found.
void ClaimsIndex::claim(std::string_view name) {
  if (!name.empty()) folded_.insert(foldedName(name));
}

bool ClaimsIndex::isClaimed(std::string_view component) const { return folded_.contains(foldedName(component)); }

}  // namespace tidemark
