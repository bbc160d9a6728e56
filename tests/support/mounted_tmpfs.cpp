// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/mounted_tmpfs.h"

#include <sys/mount.h>

namespace tidemark::test {

// Mounts a 4 MiB tmpfs on a folder and detaches it when destroyed; if creating the folder or
// mounting fails, mounted_ stays false and the other methods do nothing.
MountedTmpfs::MountedTmpfs(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  mounted_ = !ec && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0755") == 0;
}

bool MountedTmpfs::makeReadOnly() const {
  // A remount replaces the flags, so nosuid and nodev are repeated to keep them.
  const unsigned long flags = MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV;
  return mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0;
}

MountedTmpfs::~MountedTmpfs() {
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace tidemark::test
