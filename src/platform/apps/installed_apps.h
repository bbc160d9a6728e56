// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apps/desktop_entry.h"
#include "platform/env/xdg_dirs.h"

namespace tidemark {

// The data folders launchers are searched in, most important first: the
// data home (xdgBaseFolder's rule), then each $XDG_DATA_DIRS entry (or
// /usr/local/share:/usr/share). Relative entries are ignored, as the base
// directory rules ask.
std::vector<std::filesystem::path> launcherDataFolders(const std::filesystem::path& home,
                                                       const EnvironmentLookup& environment);

// Every application launcher in the applications/ folder (and its
// subfolders) of each data folder. For one desktop-file id the earliest
// folder wins; an entry with Hidden=true there deletes that id. Sorted by id.
std::vector<DesktopEntry> installedLaunchers(const std::vector<std::filesystem::path>& dataFolders,
                                             std::string_view locale);

struct InstalledFlatpak {
  std::string id;  // "org.gnome.Gedit"
  bool isUserInstall = false;
  std::filesystem::path folder;  // <installation>/app/<id>

  bool operator==(const InstalledFlatpak&) const = default;
};

// Flatpaks of the user (<home>/.local/share/flatpak) then of the system
// installation (`systemInstallation`, normally /var/lib/flatpak), by id.
std::vector<InstalledFlatpak> installedFlatpaks(const std::filesystem::path& home,
                                                const std::filesystem::path& systemInstallation);

// The launchers a Flatpak exported: X-Flatpak names `id`, or the
// desktop-file id is "<id>.desktop".
std::vector<DesktopEntry> flatpakLaunchers(std::string_view id, const std::vector<DesktopEntry>& launchers);

// Names of the Debian packages installed under `root` ("/" normally), from
// its var/lib/dpkg/status: every package not gone or left as config files.
std::set<std::string> installedDebianPackages(const std::filesystem::path& root);

// For each of `files` (absolute paths as the system sees them), the
// packages whose var/lib/dpkg/info/<package>.list names it, as `dpkg -S`
// would say. Files no package owns are missing from the map. One pass
// over the lists answers every file.
std::map<std::filesystem::path, std::vector<std::string>> debianPackagesOwning(
    const std::filesystem::path& root, const std::vector<std::filesystem::path>& files);

// An executable regular file (not a link) whose name ends in ".AppImage",
// in any letter case.
bool isAppImage(const std::filesystem::path& file);

// The launchers that start `appImage`: their Exec program or TryExec is
// that file (standardized paths compared). Integrators add X-AppImage-*
// keys (DesktopEntry::appImageKeys) to the ones they wrote.
std::vector<DesktopEntry> appImageLaunchers(const std::filesystem::path& appImage,
                                            const std::vector<DesktopEntry>& launchers);

}  // namespace tidemark
