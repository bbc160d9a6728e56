// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/process/thread_priority.h"

namespace tidemark {

// The model's work off the window's thread. Results come back on the
// owner's thread through watchers that are its children, so a result that
// arrives after the owner is gone is simply never delivered.
class BackgroundWork {
 public:
  explicit BackgroundWork(QObject& owner) : owner_(owner) {}
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  QObject& owner() const { return owner_; }

  // Runs `work` on the thread pool and hands its result to `then` on the
  // owner's thread.
  template <typename Work, typename Then>
  void run(Work work, Then then);

  // Calls `call` on the owner's thread, from any thread.
  template <typename Call>
  void post(Call call) {
    QMetaObject::invokeMethod(&owner_, std::move(call), Qt::QueuedConnection);
  }

  // Blocks until everything started has finished; nothing is delivered meanwhile.
  void waitForAll() {
    for (auto& future : running_) future.waitForFinished();
    running_.clear();
  }

 private:
  template <typename Work, typename Then>
  void start(Work work, Then then);

  QObject& owner_;
  std::vector<QFuture<void>> running_;
};

template <typename Work, typename Then>
void BackgroundWork::run(Work work, Then then) {
  using Result = std::invoke_result_t<Work>;
  if constexpr (std::is_void_v<Result>) {
    start(std::move(work), std::move(then));
  } else {
    // The result is moved to `then`, never copied (as a future's result
    // would be): a scan's may hold a hundred thousand items.
    auto value = std::make_shared<std::optional<Result>>();
    start([work = std::move(work), value]() mutable { value->emplace(work()); },
          [then = std::move(then), value]() mutable { then(std::move(**value)); });
  }
}

template <typename Work, typename Then>
void BackgroundWork::start(Work work, Then then) {
  // Background work (the scan's own thread among it) gives way to the
  // window's thread when cores are short, as the scan's helpers do.
  auto future = QtConcurrent::run([work = std::move(work)]() mutable {
    yieldToForegroundWork();
    work();
  });
  auto* watcher = new QFutureWatcher<void>(&owner_);
  QObject::connect(watcher, &QFutureWatcherBase::finished, &owner_, [watcher, then = std::move(then)]() mutable {
    watcher->deleteLater();
    then();
  });
  watcher->setFuture(future);
  std::erase_if(running_, [](const QFuture<void>& f) { return f.isFinished(); });
  running_.push_back(future);
}

}  // namespace tidemark
