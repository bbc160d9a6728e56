#include "platform/open_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tidemark {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int openChild(int parentFd, const char* name, bool create, unsigned mode) {
  const int fd = ::openat(parentFd, name, kFolderFlags);
  if (fd >= 0 || errno != ENOENT || !create) return fd;
  // Someone else making it at the same moment is fine; the open still checks what it is.
  if (::mkdirat(parentFd, name, mode) != 0 && errno != EEXIST) return -1;
  return ::openat(parentFd, name, kFolderFlags);
}

}  // namespace

int openFolderBelow(int topFd, const std::filesystem::path& relative, bool create, std::error_code& error,
                    unsigned mode) {
  int fd = ::openat(topFd, ".", kFolderFlags);
  for (const auto& part : relative) {
    if (fd < 0) break;
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == ".." || name.find('/') != std::string::npos) {  // never climb out, never start over at the root
      ::close(fd);
      errno = EINVAL;
      fd = -1;
      break;
    }
    const int child = openChild(fd, name.c_str(), create, mode);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    fd = child;
  }
  if (fd < 0) error = {errno, std::system_category()};
  return fd;
}

}  // namespace tidemark
