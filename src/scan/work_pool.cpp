// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/work_pool.h"

#include <algorithm>

#include "platform/process/thread_priority.h"

namespace tidemark {

WorkPool::WorkPool(unsigned threads) {
  const unsigned total = threads == 0 ? defaultThreads() : threads;
  for (unsigned i = 1; i < total; ++i) {
    helpers_.emplace_back([this](std::stop_token stop) { helperLoop(std::move(stop)); });
  }
}

WorkPool::~WorkPool() {
  for (std::jthread& helper : helpers_) helper.request_stop();
  wake_.notify_all();
}

unsigned WorkPool::defaultThreads() { return std::max(2u, std::thread::hardware_concurrency()); }

void WorkPool::forEach(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (helpers_.empty()) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }
  std::unique_lock lock(mutex_);
  body_ = &body;
  next_ = 0;
  count_ = count;
  wake_.notify_all();
  for (;;) {
    if (step(lock)) continue;
    if (busy_ == 0) break;  // nothing left to take and nobody still at work
    idle(lock, [this] { return busy_ == 0; });
  }
  body_ = nullptr;
  count_ = 0;
}

void WorkPool::share(Group& group, std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    ++group.pending;
    tasks_.push_back({&group, std::move(task)});
    refreshHunger();
  }
  wake_.notify_one();
}

void WorkPool::wait(Group& group) {
  std::unique_lock lock(mutex_);
  while (group.pending > 0) {
    if (!step(lock, false)) idle(lock, [&group] { return group.pending == 0; });
  }
}

// Takes one task, or else the next index, and does it with the lock released.
bool WorkPool::step(std::unique_lock<std::mutex>& lock, bool takeIndices) {
  if (!tasks_.empty()) {
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    ++busy_;
    refreshHunger();
    lock.unlock();
    task.run();
    task.run = nullptr;
    lock.lock();
    if (--task.group->pending == 0) wake_.notify_all();  // its owner may be waiting
  } else if (takeIndices && body_ != nullptr && next_ < count_) {
    const auto* body = body_;
    const std::size_t index = next_++;
    ++busy_;
    lock.unlock();
    (*body)(index);
    lock.lock();
  } else {
    return false;
  }
  if (--busy_ == 0) wake_.notify_all();  // the caller may be waiting for the end of the run
  return true;
}

void WorkPool::idle(std::unique_lock<std::mutex>& lock, const std::function<bool()>& finished) {
  ++waiting_;
  refreshHunger();
  wake_.wait(lock, [&] { return !tasks_.empty() || finished(); });
  --waiting_;
  refreshHunger();
}

void WorkPool::helperLoop(std::stop_token stop) {
  // Helpers yield to the window's thread when cores are short.
  yieldToForegroundWork();
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (step(lock)) continue;
    ++waiting_;
    refreshHunger();
    wake_.wait(lock, stop, [this] { return !tasks_.empty() || (body_ != nullptr && next_ < count_); });
    --waiting_;
    refreshHunger();
  }
}

}  // namespace tidemark
