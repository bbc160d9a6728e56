// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stoppable_work.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <csignal>

#include "model/signal_route.h"

namespace tidemark::cli {

int runStoppable(const std::function<void(std::stop_token stop)>& work) {
  std::stop_source stop;
  int stoppedBy = 0;
  // Routed to this thread's event loop, which does nothing else meanwhile.
  const SignalRoute route({SIGINT, SIGTERM}, [&](int signal) {
    if (stoppedBy == 0) stoppedBy = signal;
    stop.request_stop();
  });
  QEventLoop loop;
  QFutureWatcher<void> watcher;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run([&work, token = stop.get_token()] { work(token); }));
  if (!watcher.isFinished()) loop.exec();
  // Never back before the work is done; what it threw is thrown here.
  watcher.waitForFinished();
  return stoppedBy;
}

int stoppedStatus(int signal, std::string_view left, std::ostream& err) {
  err << "tidemark-cli: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << "; " << left << '\n';
  return 128 + signal;
}

}  // namespace tidemark::cli
