// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/owner_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tidemark {

bool grantOwnerAccess(int fd, const struct stat& st) {
  if (!S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & S_IRWXU) == S_IRWXU) return true;
  if (st.st_uid != ::geteuid()) return false;
  const mode_t mode = (st.st_mode & 07777) | S_IRWXU;
  if (::fchmod(fd, mode) == 0) return true;
  // An O_PATH descriptor (a folder that could not even be opened for
  // reading) is changed through its /proc entry, which names that very object.
  if (errno != EBADF) return false;
  return ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode) == 0;
}

}  // namespace tidemark
