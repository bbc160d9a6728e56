// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "clean/history.h"
#include "platform/fs/file_lock.h"

namespace tidemark::test {

// Holds a history's lock as another process writing it would (the command
// line in the middle of a cleanup), on a thread of its own, until released.
// A program that waits for the lock on the test's thread would hang the
// test: after a long while the lock is let go all the same, and isHeld()
// then says so.
class HeldHistoryLock {
 public:
  explicit HeldHistoryLock(const std::filesystem::path& history) {
    std::filesystem::create_directories(history.parent_path());
    holder_ = std::thread([this, lockFile = historyLockURL(history)] {
      std::optional<FileLock> lock = FileLock::acquire(lockFile);
      std::unique_lock guard(mutex_);
      held_ = lock.has_value();
      changed_.notify_all();
      changed_.wait_for(guard, kLongWhile, [this] { return released_; });
      held_ = false;
    });
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return held_.has_value(); });
  }
  ~HeldHistoryLock() {
    release();
    holder_.join();
  }
  HeldHistoryLock(const HeldHistoryLock&) = delete;
  HeldHistoryLock& operator=(const HeldHistoryLock&) = delete;

  bool isHeld() const {
    std::lock_guard guard(mutex_);
    return held_.value_or(false);
  }

  void release() {
    std::lock_guard guard(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  static constexpr std::chrono::seconds kLongWhile{20};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<bool> held_;
  bool released_ = false;
  std::thread holder_;
};

}  // namespace tidemark::test
