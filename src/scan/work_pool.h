// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tidemark {

// The threads a scan measures with: the calling thread plus helpers that sleep
// between runs. Work reaches the helpers two ways: the indices of a run, taken
// one at a time by whoever is free, and tasks a busy thread hands over while
// someone waits for work (a walk giving away folders it has not entered yet).
// One run at a time; a run's body must not start another run.
class WorkPool {
 public:
  // `threads` counts the caller; 0 means one per core, at least 2. With 1 the
  // caller does everything itself, in order.
  explicit WorkPool(unsigned threads = 0);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  static unsigned defaultThreads();
  unsigned threads() const { return static_cast<unsigned>(helpers_.size()) + 1; }

  // Runs body(i) for every i below `count` on this thread and the helpers, and
  // returns once every index and every task handed over meanwhile is done.
  void forEach(std::size_t count, const std::function<void(std::size_t)>& body);

  // Tasks handed over by one piece of work, which waits for them.
  struct Group {
    int pending = 0;  // guarded by the pool
  };

  // Inside a run: true while a thread waits with nothing to do.
  bool wantsWork() const { return hungry_.load(std::memory_order_relaxed) > 0; }
  // Inside a run: hands `task` to a waiting thread.
  void share(Group& group, std::function<void()> task);
  // Returns once every task of `group` is done, doing queued tasks (of any
  // group, never indices) meanwhile.
  void wait(Group& group);

 private:
  struct Task {
    Group* group;
    std::function<void()> run;
  };

  bool step(std::unique_lock<std::mutex>& lock, bool takeIndices = true);
  void idle(std::unique_lock<std::mutex>& lock, const std::function<bool()>& finished);
  void helperLoop(std::stop_token stop);
  void refreshHunger() { hungry_.store(waiting_ - static_cast<int>(tasks_.size()), std::memory_order_relaxed); }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  const std::function<void(std::size_t)>* body_ = nullptr;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::deque<Task> tasks_;
  int busy_ = 0;
  int waiting_ = 0;
  std::atomic<int> hungry_ = 0;
  std::vector<std::jthread> helpers_;  // last member: stopped and joined first
};

}  // namespace tidemark
