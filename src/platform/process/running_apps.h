// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// One running instance of an application.
struct RunningApp {
  std::optional<std::string> bundleIdentifier;  // absent when the bundle has none
  std::string name;                             // the name shown to the user
  std::filesystem::path bundleURL;              // the .app bundle it runs from
  pid_t pid = 0;
  // When the process started (clock ticks since boot): tells a recycled pid
  // apart from the instance that was listed.
  std::uint64_t startTime = 0;

  bool operator==(const RunningApp&) const = default;
};

// The applications running for the current user.
class RunningApps {
 public:
  virtual ~RunningApps() = default;

  virtual std::vector<RunningApp> list() const = 0;
  // Asks the app to quit normally; false when the request could not be sent.
  virtual bool terminate(const RunningApp& app) = 0;
  // True once that instance has ended.
  virtual bool isTerminated(const RunningApp& app) const = 0;
  // Lower-cased names of the current user's running programs, bundled or
  // not: each executable's file name, the kernel's command name and what
  // the command line says it runs (programNamesOf).
  virtual std::set<std::string> processNames() const { return {}; }

  // Every running instance whose identifier equals `bundleIdentifier` exactly.
  std::vector<RunningApp> withBundleIdentifier(std::string_view bundleIdentifier) const;
  // Every running instance started from the bundle at `bundle` (standardized paths compared).
  std::vector<RunningApp> fromBundle(const std::filesystem::path& bundle) const;
};

// Linux: the current user's processes whose executable lies inside some
// X.app/Contents/MacOS/, named and identified from that bundle's Info.plist.
// Terminating sends SIGTERM.
class ProcessRunningApps : public RunningApps {
 public:
  // `procRoot` is where the process table is mounted.
  explicit ProcessRunningApps(std::filesystem::path procRoot = "/proc");

  std::vector<RunningApp> list() const override;
  bool terminate(const RunningApp& app) override;
  bool isTerminated(const RunningApp& app) const override;
  std::set<std::string> processNames() const override;

 private:
  std::filesystem::path procRoot_;
};

// The .app bundle holding `executable` when it lies inside X.app/Contents/MacOS/.
std::optional<std::filesystem::path> appBundleOfExecutable(const std::filesystem::path& executable);

}  // namespace tidemark
