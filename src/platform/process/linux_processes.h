// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// One live process of the user, as the process table shows it.
struct LinuxProcess {
  pid_t pid = 0;
  std::uint64_t startTime = 0;  // clock ticks since boot, as in RunningApp
  // The executable as seen inside the process's own mount namespace (a
  // Flatpak app shows /app/bin/…); empty when it cannot be read.
  std::filesystem::path executable;
  bool executableDeleted = false;  // the kernel marked it " (deleted)"
  std::optional<std::string> flatpakAppId;

  bool operator==(const LinuxProcess&) const = default;
};

// The live (not zombie) processes of `uid` under `procRoot`, by pid.
// Processes whose executable cannot be read and that are no Flatpak
// instance are left out: nothing about them names an app.
std::vector<LinuxProcess> listLinuxProcesses(const std::filesystem::path& procRoot, uid_t uid);

// The Flatpak app a process runs as: `[Application] name=` of its
// /.flatpak-info, else the `app-flatpak-<id>-<n>.scope` of its cgroup.
std::optional<std::string> flatpakAppIdOf(const std::filesystem::path& processFolder);

// The app id in a cgroup line ("0::/…/app-flatpak-org.gnome.Gedit-1234.scope").
std::optional<std::string> flatpakAppIdOfCgroup(std::string_view cgroupText);

}  // namespace tidemark
