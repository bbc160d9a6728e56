// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/fs/disk_space.h"
#include "rules/home_layout.h"

namespace tidemark {

class RunningApps;
class AppRegistry;
class FlatpakUninstaller;
class CleanerCalls;

// What the model needs from outside, with the real program's values as
// defaults; tests and the command line put their own in.
struct AppModelOptions {
  // The user's home; empty means the current user's home folder.
  std::filesystem::path home;
  // The home's layout asked for at start (--layout); absent means the stored
  // choice below, else the Linux layout.
  std::optional<LayoutKind> layout;
  // The layout chosen in the desktop program's settings, if any.
  std::optional<LayoutKind> storedLayout;
  // The catalogue; empty means the layout's shipped one (rules.json,
  // rules-linux.json).
  std::filesystem::path rulesFile;
  // The cleanup history; empty means the default place for `home`.
  std::filesystem::path historyFile;
  // When set, replaces the probe (the command line's --full-disk-access).
  std::optional<bool> fullDiskAccess;
  // The program's own bundle identifier; absent means the one of its Info.plist.
  std::optional<std::string> ownBundleID;
  // The Finder script runner.
  std::filesystem::path osascript = "/usr/bin/osascript";

  std::chrono::milliseconds refreshInterval{60'000};
  std::chrono::milliseconds quitPollInterval{250};
  int quitPollCount = 20;

  // Whether the program may read all it scans, given the home; null means the
  // platform's probe.
  std::function<bool(const std::filesystem::path&)> fullDiskAccessProbe;
  // Measures the home's volume; null means statvfs.
  std::function<std::optional<DiskSpace>(const std::filesystem::path&)> diskSpace;
  // Answers the XDG variables of a Linux home; null means the process's environment.
  EnvironmentLookup environment;
  // Platform services; null means the real ones.
  std::shared_ptr<RunningApps> runningApps;
  std::shared_ptr<AppRegistry> appRegistry;
  std::shared_ptr<const FlatpakUninstaller> flatpaks;
  // The system a Linux home's apps are installed in: its var/lib/dpkg,
  // var/lib/flatpak and snap launchers.
  std::filesystem::path systemRoot = "/";
  // How the cleaner's operations are run; null means directly.
  std::shared_ptr<const CleanerCalls> cleanerCalls;
};

}  // namespace tidemark
