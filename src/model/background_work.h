#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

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
  QObject& owner_;
  std::vector<QFuture<void>> running_;
};

template <typename Work, typename Then>
void BackgroundWork::run(Work work, Then then) {
  using Result = std::invoke_result_t<Work>;
  // Background work (the scan's own thread among it) gives way to the
  // window's thread when cores are short, as the scan's helpers do.
  auto future = QtConcurrent::run([work = std::move(work)]() mutable {
    yieldToForegroundWork();
    return work();
  });
  auto* watcher = new QFutureWatcher<Result>(&owner_);
  QObject::connect(watcher, &QFutureWatcherBase::finished, &owner_, [watcher, then = std::move(then)]() mutable {
    watcher->deleteLater();
    if constexpr (std::is_void_v<Result>) {
      then();
    } else {
      then(watcher->future().result());
    }
  });
  watcher->setFuture(future);
  std::erase_if(running_, [](const QFuture<void>& f) { return f.isFinished(); });
  running_.push_back(QFuture<void>(future));
}

}  // namespace tidemark
