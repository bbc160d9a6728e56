// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "model/cleaner_calls.h"

namespace tidemark::test {

// The real cleaner operations, except that the kinds a test holds wait on
// their background thread until the test lets them go: a cleaner as slow as
// the test needs it to be, without timing.
class HeldCleanerCalls : public CleanerCalls {
 public:
  enum class Call { clean, restore, removeFromTrash };

  void hold(Call call) {
    std::lock_guard lock(mutex_);
    held_.insert(call);
  }

  void release(Call call) {
    {
      std::lock_guard lock(mutex_);
      held_.erase(call);
    }
    changed_.notify_all();
  }

  void releaseAll() {
    {
      std::lock_guard lock(mutex_);
      held_.clear();
    }
    changed_.notify_all();
  }

  // How many calls of this kind have started, held or not.
  int started(Call call) const {
    std::lock_guard lock(mutex_);
    return started_.contains(call) ? started_.at(call) : 0;
  }

  CleanupReport clean(const Cleaner& cleaner, const std::vector<CleanupTask>& tasks) const override {
    wait(Call::clean);
    return CleanerCalls::clean(cleaner, tasks);
  }
  RestoreOutcome restore(const Cleaner& cleaner, const std::vector<CleanupLogEntry>& entries) const override {
    wait(Call::restore);
    return CleanerCalls::restore(cleaner, entries);
  }
  TrashRemoval removeFromTrash(const Cleaner& cleaner, const std::vector<CleanupLogEntry>& entries) const override {
    wait(Call::removeFromTrash);
    return CleanerCalls::removeFromTrash(cleaner, entries);
  }

 private:
  void wait(Call call) const {
    std::unique_lock lock(mutex_);
    ++started_[call];
    changed_.wait(lock, [&] { return !held_.contains(call); });
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable std::map<Call, int> started_;
  std::set<Call> held_;
};

}  // namespace tidemark::test
