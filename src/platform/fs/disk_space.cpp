// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/disk_space.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "platform/fs/unique_fd.h"

namespace tidemark {

// Works out how full a volume is and whether protected places can be read. currentDiskSpace counts
// in blocks and multiplies by the unit last: with 1000 blocks, 300 free, 250 of them open to the
// user and a unit of 4096, used is 700, total 950 × 4096 = 3891200 and available 1024000. The two
// probes share canOpen.
std::optional<DiskSpace> currentDiskSpace(const std::filesystem::path& folder) {
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
  const auto unit = static_cast<std::int64_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
  const auto blocks = static_cast<std::int64_t>(vfs.f_blocks);
  const auto used = std::max<std::int64_t>(blocks - static_cast<std::int64_t>(vfs.f_bfree), 0);
  const auto available = static_cast<std::int64_t>(vfs.f_bavail);
  return DiskSpace{(used + available) * unit, available * unit};
}

namespace {

// The descriptor is closed at once; on failure the caller goes on to read the errno that open
// left.
bool canOpen(const std::filesystem::path& path, int flags) {
  return static_cast<bool>(UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags)));
}

}  // namespace

#ifdef __APPLE__
bool probeFullDiskAccess(const std::filesystem::path&) {
  return canOpen("/Library/Application Support/com.apple.TCC/TCC.db", 0);
}
#else
bool probeFullDiskAccess(const std::filesystem::path& home) {
  for (const char* folder : {"Library/Containers", "Library/Group Containers"}) {
    if (canOpen(home / folder, O_DIRECTORY)) continue;
    // What is not there (or is no folder) hides nothing.
    if (errno != ENOENT && errno != ENOTDIR) return false;
  }
  return true;
}
#endif

}  // namespace tidemark
