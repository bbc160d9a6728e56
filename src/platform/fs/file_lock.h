// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/unique_fd.h"

namespace tidemark {

// An exclusive advisory lock (flock) on a lock file, held until destroyed.
// Serialises read-modify-write of a shared file between processes, such as
// the desktop program and the command line appending to one history.
class FileLock {
 public:
  // Creates the lock file when missing and waits for the lock; absent (with
  // `error` set) when the file cannot be opened as a regular file or locked.
  static std::optional<FileLock> acquire(const std::filesystem::path& lockFile, std::error_code& error);
  static std::optional<FileLock> acquire(const std::filesystem::path& lockFile);
  // As above without waiting: absent while another holds the lock (`error`
  // is then operation_would_block).
  static std::optional<FileLock> tryAcquire(const std::filesystem::path& lockFile, std::error_code& error);
  // Locks an open file or folder itself (through a duplicate of `fd`, which
  // the caller keeps); absent when its file system refuses such a lock.
  static std::optional<FileLock> acquire(int fd);
  // As above without waiting: absent when another holds the lock.
  static std::optional<FileLock> tryAcquire(int fd);

  FileLock(FileLock&& other) noexcept = default;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace tidemark
