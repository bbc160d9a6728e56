// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/apps/appimage_image.h"
#include "removal/app_inspector.h"
#include "removal/drop_review.h"
#include "rules/safety_rules.h"
#include "software/claims_index.h"

namespace tidemark {

// What a Linux app inspection learns of the system once, for every input.
struct LinuxSystem {
  InstalledSoftware software;           // every launcher of every data folder, shadowed ones too
  std::vector<DesktopEntry> launchers;  // the launchers the desktop shows (one per id)
};

// The launcher road: turns a launcher (.desktop file), an AppImage or a user
// Flatpak folder into its review group, the app with what it left behind or
// its leftovers alone, and says why the app itself cannot go when only the
// system's tools remove it. Reads and measures only.
struct LinuxAppInspector : AppInspector {
  std::filesystem::path home;
  SafetyRules safety;
  // launcherDataFolders() of the home, most important first.
  std::vector<std::filesystem::path> dataFolders;
  std::filesystem::path systemRoot = "/";  // where var/lib/dpkg lies
  std::filesystem::path systemFlatpaks = "/var/lib/flatpak";
  std::filesystem::path snapLaunchers = "/var/lib/snapd/desktop/applications";
  std::filesystem::path procRoot = "/proc";
  std::string searchPath;  // $PATH, to find the program a launcher runs
  std::string locale;      // for launcher names
  // Reads the launcher inside an AppImage; empty: only its file name tells its names.
  std::filesystem::path unsquashfs = findUnsquashfs("");

  // Every input that is a launcher, AppImage or user Flatpak; the system is
  // read at the first one.
  std::vector<std::optional<AppOutcome>> inspect(const std::vector<std::filesystem::path>& urls) const override;

 private:
  // True for what this inspector turns into an app.
  bool isApp(const std::filesystem::path& url) const;
  LinuxSystem readSystem() const;
  // Absent group and refusal: nothing is offered.
  AppOutcome inspect(const std::filesystem::path& url, const LinuxSystem& system) const;
};

}  // namespace tidemark
