#include "platform/fs/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidemark {

std::optional<FolderIdentity> identityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FolderIdentity{st.st_dev, st.st_ino};
}

int openParentFolder(int childFd, const FolderIdentity& expected) {
  const int fd = ::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && identityOf(fd) == expected) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace tidemark
