#pragma once

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "model/app_model.h"
#include "platform/process/thread_priority.h"

namespace tidemark {

// The watcher is a child of the model, so a result that arrives after the
// model is gone is simply never delivered (no continuation on a dead object).
template <typename Work, typename Then>
void AppModel::runInBackground(Work work, Then then) {
  using Result = std::invoke_result_t<Work>;
  // Background work (the scan's own thread among it) gives way to the
  // window's thread when cores are short, as the scan's helpers do.
  auto future = QtConcurrent::run([work = std::move(work)]() mutable {
    yieldToForegroundWork();
    return work();
  });
  auto* watcher = new QFutureWatcher<Result>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then = std::move(then)]() mutable {
    watcher->deleteLater();
    if constexpr (std::is_void_v<Result>) {
      then();
    } else {
      then(watcher->future().result());
    }
  });
  watcher->setFuture(future);
  std::erase_if(backgroundWork_, [](const QFuture<void>& f) { return f.isFinished(); });
  backgroundWork_.push_back(QFuture<void>(future));
}

}  // namespace tidemark
