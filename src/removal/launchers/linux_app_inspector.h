#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "removal/drop_review.h"
#include "rules/safety_rules.h"
#include "software/claims_index.h"

namespace tidemark {

// What a Linux app inspection learns of the system once, for every input.
struct LinuxSystem {
  InstalledSoftware software;  // every launcher of every data folder, shadowed ones too
  std::vector<DesktopEntry> launchers;  // the launchers the desktop shows (one per id)
};

// A dropped or chosen Linux app: what of it can go, and why the app itself
// cannot when only the system's tools remove it.
struct LinuxAppOutcome {
  // The app with what it left behind, or its leftovers alone; absent when
  // nothing is offered.
  std::optional<DropGroup> group;
  std::optional<RejectedDrop> rejected;
};

// Turns a launcher (.desktop file), an AppImage or a user Flatpak folder
// into its review group. Reads and measures only.
struct LinuxAppInspector {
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

  // True for what this inspector turns into an app.
  bool isApp(const std::filesystem::path& url) const;
  LinuxSystem readSystem() const;
  LinuxAppOutcome inspect(const std::filesystem::path& url, const LinuxSystem& system) const;
};

}  // namespace tidemark
