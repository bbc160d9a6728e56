#include "platform/fs/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/last_error.h"
#include "platform/fs/regular_file.h"

namespace tidemark {

namespace {

// Takes the lock on `fd` (waiting for it unless `how` says LOCK_NB) and hands
// it over, or closes it and says why.
std::optional<int> lockOrClose(int fd, std::error_code& error, int how = LOCK_EX) {
  if (fd < 0) return std::nullopt;
  int rc = 0;
  while ((rc = ::flock(fd, how)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    error = lastError();
    ::close(fd);
    return std::nullopt;
  }
  return fd;
}

}  // namespace

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, std::error_code& error) {
  const auto fd = lockOrClose(openRegularFile(lockFile, O_RDWR | O_CREAT, error), error);
  if (!fd) return std::nullopt;
  return FileLock(*fd);
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile) {
  std::error_code error;
  return acquire(lockFile, error);
}

std::optional<FileLock> FileLock::tryAcquire(const std::filesystem::path& lockFile, std::error_code& error) {
  const auto fd = lockOrClose(openRegularFile(lockFile, O_RDWR | O_CREAT, error), error, LOCK_EX | LOCK_NB);
  if (!fd) return std::nullopt;
  return FileLock(*fd);
}

std::optional<FileLock> FileLock::acquire(int fd) {
  std::error_code error;
  const auto locked = lockOrClose(::fcntl(fd, F_DUPFD_CLOEXEC, 0), error);
  if (!locked) return std::nullopt;
  return FileLock(*locked);
}

std::optional<FileLock> FileLock::tryAcquire(int fd) {
  std::error_code error;
  const auto locked = lockOrClose(::fcntl(fd, F_DUPFD_CLOEXEC, 0), error, LOCK_EX | LOCK_NB);
  if (!locked) return std::nullopt;
  return FileLock(*locked);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock::~FileLock() {
  if (fd_ < 0) return;
  // Explicitly: a duplicate's lock would otherwise last while the original stays open.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace tidemark
