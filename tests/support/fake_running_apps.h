// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <vector>

#include "platform/process/running_apps.h"

namespace tidemark::test {

// Running apps held in memory. terminate() records the request and, unless
// the app is set to refuse, ends the instance at once.
class FakeRunningApps : public RunningApps {
 public:
  std::vector<RunningApp> apps;
  std::set<pid_t> refusing;              // these pids ignore terminate()
  std::vector<pid_t> terminateRequests;  // in the order they were made
  std::set<pid_t> terminated;
  std::set<std::string> processes;  // lower-cased program names that run

  // Adds an instance with the next free pid and returns it.
  RunningApp& add(std::optional<std::string> bundleIdentifier, std::string name, std::filesystem::path bundleURL = {}) {
    const pid_t pid = static_cast<pid_t>(1000 + apps.size());
    apps.push_back({std::move(bundleIdentifier), std::move(name), std::move(bundleURL), pid, 1});
    return apps.back();
  }

  std::vector<RunningApp> list() const override {
    std::vector<RunningApp> running;
    for (const auto& app : apps) {
      if (!terminated.contains(app.pid)) running.push_back(app);
    }
    return running;
  }

  bool terminate(const RunningApp& app) override {
    terminateRequests.push_back(app.pid);
    if (terminated.contains(app.pid)) return false;
    if (!refusing.contains(app.pid)) terminated.insert(app.pid);
    return true;
  }

  bool isTerminated(const RunningApp& app) const override { return terminated.contains(app.pid); }
  std::set<std::string> processNames() const override { return processes; }
};

}  // namespace tidemark::test
