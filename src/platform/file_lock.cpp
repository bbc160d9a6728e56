/*
 * Holds an exclusive flock for as long as a FileLock object lives: acquire opens or creates the
 * file, waits for the lock and hands the descriptor to the object, whose destructor closes it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace tidemark {

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, std::error_code& error) {
  const int fd = openRegularFile(lockFile, O_RDWR | O_CREAT, error);
  if (fd < 0) return std::nullopt;
  int rc = 0;
  // A signal can interrupt the wait, which is no failure, so the call is repeated.
  while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Saved before close, which may change errno.
    error = {errno, std::system_category()};
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile) {
  std::error_code error;
  return acquire(lockFile, error);
}

// The -1 keeps the moved-from object from closing the descriptor.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tidemark
