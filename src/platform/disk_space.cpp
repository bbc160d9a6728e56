/*
 * Asks the system directly how much room a volume has and whether a file opens, turning each
 * failure into an absent or false result.
 */
#include "platform/disk_space.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tidemark {

std::optional<DiskSpace> currentDiskSpace(const std::filesystem::path& folder) {
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
  // Falls back to f_bsize when f_frsize is zero, which would otherwise make both sizes zero.
  const auto unit = static_cast<std::int64_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
  return DiskSpace{static_cast<std::int64_t>(vfs.f_blocks) * unit, static_cast<std::int64_t>(vfs.f_bavail) * unit};
}

bool probeFullDiskAccess(const std::filesystem::path& probeFile) {
  const int fd = ::open(probeFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace tidemark
