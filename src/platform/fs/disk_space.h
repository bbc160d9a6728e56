// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tidemark {

// Capacity and usable space of the volume holding a folder.
struct DiskSpace {
  std::int64_t total = 0;
  std::int64_t available = 0;

  bool operator==(const DiskSpace&) const = default;
};

// statvfs of `folder`, as `df` shows it to the user: available = f_bavail
// (what the user may actually write), used = f_blocks - f_bfree, and total =
// used + available, so blocks reserved for root count neither as used nor as
// the user's; used / total is then df's Use%. Absent when the call fails.
std::optional<DiskSpace> currentDiskSpace(const std::filesystem::path& folder);

// Whether the program may read everything of the user's that a scan looks at.
// macOS: whether the privacy database, which only processes with Full Disk
// Access may read, can be opened. Linux has no such gate, so access counts as
// granted unless a protected folder of `home` (Library/Containers, Library/Group
// Containers) exists and cannot be listed.
bool probeFullDiskAccess(const std::filesystem::path& home);

}  // namespace tidemark
