// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

#include "platform/process/running_apps.h"

namespace tidemark {

// Linux desktop apps: every live process of the current user, named by its
// executable. `bundleURL` is the executable's path (a launcher's program,
// an AppImage) and `bundleIdentifier` the Flatpak app id of a Flatpak
// instance, so the same lookups find them. Terminating sends SIGTERM.
class LinuxRunningApps : public ProcessRunningApps {
 public:
  explicit LinuxRunningApps(std::filesystem::path procRoot = "/proc");

  std::vector<RunningApp> list() const override;

 private:
  std::filesystem::path procRoot_;
};

}  // namespace tidemark
