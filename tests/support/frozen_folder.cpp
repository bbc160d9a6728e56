// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frozen_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tidemark::test {

namespace fs = std::filesystem;

namespace {
// Blocks changes in a folder for an object's lifetime: root sets the immutable flag by ioctl,
// other users lose the write bits, and the destructor picks the matching way back.
bool setImmutable(const fs::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first and one bit changed, so the folder's other attributes
  // survive.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}
}  // namespace

FrozenFolder::FrozenFolder(fs::path folder) : folder_(std::move(folder)) {
  if (::geteuid() == 0) {
    // Both stay false when the flag cannot be set, and frozen() reports that.
    immutable_ = frozen_ = setImmutable(folder_, true);
    return;
  }
  std::error_code ec;
  fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ec);
  frozen_ = !ec;
}

FrozenFolder::~FrozenFolder() {
  if (immutable_) {
    setImmutable(folder_, false);
    return;
  }
  std::error_code ec;
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace tidemark::test
