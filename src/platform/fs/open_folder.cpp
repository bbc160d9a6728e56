// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/open_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/last_error.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isLink(int parentFd, const char* name) {
  struct stat st {};
  return ::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

int openChild(int parentFd, const char* name, bool create, unsigned mode) {
  int fd = ::openat(parentFd, name, kFolderFlags);
  if (fd < 0 && errno == ENOENT && create) {
    // Someone else making it at the same moment is fine; the open still checks what it is.
    if (::mkdirat(parentFd, name, mode) != 0 && errno != EEXIST) return -1;
    fd = ::openat(parentFd, name, kFolderFlags);
  }
  // With O_DIRECTORY the system says ENOTDIR for a link too.
  if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) errno = isLink(parentFd, name) ? ELOOP : ENOTDIR;
  return fd;
}

}  // namespace

int openFolderBelow(int topFd, const std::filesystem::path& relative, bool create, std::error_code& error,
                    unsigned mode) {
  error.clear();
  UniqueFd fd(::openat(topFd, ".", kFolderFlags));
  for (const auto& part : relative) {
    if (!fd) break;
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == ".." || name.find('/') != std::string::npos) {  // never climb out, never start over at the root
      fd.reset();
      errno = EINVAL;
      break;
    }
    fd.reset(openChild(fd.get(), name.c_str(), create, mode));
  }
  if (!fd) error = lastError();
  return fd.release();
}

}  // namespace tidemark
