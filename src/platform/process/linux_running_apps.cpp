// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/linux_running_apps.h"

#include <unistd.h>

#include "platform/process/linux_processes.h"

namespace tidemark {

// Lists each process that listLinuxProcesses finds for the current user as a RunningApp, in place
// of the base class's search for app bundles. The base is built before the member, so it gets a
// copy of procRoot before the move.
LinuxRunningApps::LinuxRunningApps(std::filesystem::path procRoot)
    : ProcessRunningApps(procRoot), procRoot_(std::move(procRoot)) {}

std::vector<RunningApp> LinuxRunningApps::list() const {
  std::vector<RunningApp> apps;
  for (LinuxProcess& process : listLinuxProcesses(procRoot_, ::getuid())) {
    // The name is taken before the executable path is moved from below.
    std::string name = process.executable.filename().string();
    if (name.empty() && process.flatpakAppId) name = *process.flatpakAppId;
    apps.push_back({std::move(process.flatpakAppId), std::move(name), std::move(process.executable), process.pid,
                    process.startTime});
  }
  return apps;
}

}  // namespace tidemark
