// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/fs/last_error.h"

namespace tidemark {

// A file descriptor owned by one holder and closed when it lets go, so no
// return path needs a close of its own. Closing keeps errno: a failure is
// still read after the descriptors it opened are let go.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Gives the descriptor up without closing it.
  int release() noexcept { return std::exchange(fd_, -1); }

  // Closes the descriptor held, if any, and holds `fd` instead.
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) {
      const int saved = errno;
      ::close(fd_);
      errno = saved;
    }
    fd_ = fd;
  }

  // Closes now and says whether close(2) failed: after writing, it may be
  // the first to report that the data did not reach the disk.
  std::error_code close() {
    if (fd_ < 0) return {};
    const int fd = release();
    return ::close(fd) == 0 ? std::error_code() : lastError();
  }

 private:
  int fd_ = -1;
};

}  // namespace tidemark
