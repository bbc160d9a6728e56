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

// statvfs of `folder`: total = f_blocks, available = f_bavail (what the user
// may actually write), both times f_frsize. Absent when the call fails.
std::optional<DiskSpace> currentDiskSpace(const std::filesystem::path& folder);

// Whether a file that only fully privileged processes may read can be opened.
bool probeFullDiskAccess(const std::filesystem::path& probeFile);

// The privacy database whose readability proves Full Disk Access on macOS.
inline constexpr const char* kFullDiskAccessProbeFile = "/Library/Application Support/com.apple.TCC/TCC.db";

}  // namespace tidemark
