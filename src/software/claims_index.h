// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/apps/desktop_entry.h"
#include "platform/apps/installed_apps.h"
#include "platform/process/linux_processes.h"

namespace tidemark {

// Folders and files of the home that many programs share (gtk-3.0, dconf,
// autostart, Trash…) and the home's own structure (.config, .local…):
// never one app's leftover, whatever its names. Compared as foldedName.
bool isSharedName(std::string_view component);

// Everything installed or running that may still use a folder in the home.
struct InstalledSoftware {
  std::vector<DesktopEntry> launchers;
  std::vector<InstalledFlatpak> flatpaks;
  std::set<std::string> debianPackages;
  std::vector<LinuxProcess> processes;
};

// What belongs to the app being removed: it claims nothing against itself.
struct ClaimsExclusion {
  std::set<std::filesystem::path> launcherFiles;  // its launchers (standardized paths compared)
  std::optional<InstalledFlatpak> flatpak;        // the installation being removed
  std::set<std::string> packages;                 // its own Debian package
  // Its running instances: processes of these executables (standardized
  // paths compared) or of this Flatpak app id.
  std::set<std::filesystem::path> executables;
  std::optional<std::string> flatpakAppId;
};

// The names every other installed launcher, Flatpak and Debian package, and
// every running program, goes by: a folder under one of them may still be
// in use and is not the removed app's alone.
class ClaimsIndex {
 public:
  static ClaimsIndex build(const InstalledSoftware& software, const ClaimsExclusion& self);

  void claim(std::string_view name);
  // True when `component` (a whole file name) is one of the claimed names.
  bool isClaimed(std::string_view component) const;
  // Claimed, or a shared name: not to be offered.
  bool blocks(std::string_view component) const { return isSharedName(component) || isClaimed(component); }

 private:
  std::unordered_set<std::string> folded_;
};

}  // namespace tidemark
