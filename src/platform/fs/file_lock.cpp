// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/last_error.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace {

// Takes the lock on `fd` (waiting for it unless `how` says LOCK_NB) and hands
// it over, or closes it and says why.
std::optional<UniqueFd> lockOrClose(int fd, std::error_code& error, int how = LOCK_EX) {
  UniqueFd held(fd);
  if (!held) return std::nullopt;
  int rc = 0;
  while ((rc = ::flock(held.get(), how)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    error = lastError();
    return std::nullopt;
  }
  return held;
}

}  // namespace

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, std::error_code& error) {
  auto fd = lockOrClose(openRegularFile(lockFile, O_RDWR | O_CREAT, error), error);
  if (!fd) return std::nullopt;
  return FileLock(std::move(*fd));
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile) {
  std::error_code error;
  return acquire(lockFile, error);
}

std::optional<FileLock> FileLock::tryAcquire(const std::filesystem::path& lockFile, std::error_code& error) {
  auto fd = lockOrClose(openRegularFile(lockFile, O_RDWR | O_CREAT, error), error, LOCK_EX | LOCK_NB);
  if (!fd) return std::nullopt;
  return FileLock(std::move(*fd));
}

std::optional<FileLock> FileLock::acquire(int fd) {
  std::error_code error;
  auto locked = lockOrClose(::fcntl(fd, F_DUPFD_CLOEXEC, 0), error);
  if (!locked) return std::nullopt;
  return FileLock(std::move(*locked));
}

std::optional<FileLock> FileLock::tryAcquire(int fd) {
  std::error_code error;
  auto locked = lockOrClose(::fcntl(fd, F_DUPFD_CLOEXEC, 0), error, LOCK_EX | LOCK_NB);
  if (!locked) return std::nullopt;
  return FileLock(std::move(*locked));
}

FileLock::~FileLock() {
  // Explicitly: a duplicate's lock would otherwise last while the original stays open.
  if (fd_) ::flock(fd_.get(), LOCK_UN);
}

}  // namespace tidemark
