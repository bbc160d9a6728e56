// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/unique_fd.h"

namespace tidemark {

// Tells folders apart by device and inode together, as an inode number is unique only within its
// file system. openParentFolder uses this to confirm where ".." led.
std::optional<FolderIdentity> identityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FolderIdentity{st.st_dev, st.st_ino};
}

int openParentFolder(int childFd, const FolderIdentity& expected) {
  UniqueFd fd(::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // An unreadable identity is an empty optional, which never equals expected, so it also gives -1.
  return fd && identityOf(fd.get()) == expected ? fd.release() : -1;
}

}  // namespace tidemark
