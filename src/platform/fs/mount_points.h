// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark {

// One line of a mountinfo table (proc(5)).
struct MountEntry {
  std::filesystem::path point;
  std::string device;  // "major:minor" of the file system
  std::string root;    // the folder of that file system seen at the point: "/" unless a bind mount of a part
  std::string type;    // "ext4", "tmpfs", "fuse.sshfs"
  std::string source;  // "/dev/sdb1", "tmpfs", "server:/export"

  bool operator==(const MountEntry&) const = default;
};

// Every mount of a mountinfo table, this process's view of the file systems
// by default, escapes read. Empty when the table cannot be read.
std::vector<MountEntry> mountTable(const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

// A whole local disk or a tmpfs: a file system a user mounts at ~/Downloads
// or ~/Media, never a network, FUSE or virtual one, nor a bind mount of a
// part of one.
bool isLocalWholeVolume(const MountEntry& mount);

// Every mount point of a mountinfo table.
std::vector<std::filesystem::path> mountPoints(const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

}  // namespace tidemark
