// SPDX-License-Identifier: GPL-3.0-or-later
// A history of a million items, and the desktop program's Trash reminder
// over it (history.sh times the command line's follow-ups on it).
//   tidemark_history_bench make HOME [CLEANUPS [ITEMS [IN_TRASH_EVERY]]]
//     records CLEANUPS cleanups (10) of ITEMS items (100000) in the history
//     of the Linux home HOME, every IN_TRASH_EVERYth item (1: all) made in
//     its Trash; prints the ids and how long recording took.
//   tidemark_history_bench reminder HOME
//     an AppModel on HOME reloads what is still in the Trash, as the home
//     screen's reminder does; prints how long until its total is in, the
//     total, and the window thread's longest pause meanwhile, then that
//     pause over the next reload.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "clean/history.h"
#include "model/app_model.h"
#include "support/big_history.h"

namespace {

namespace fs = std::filesystem;

int make(const fs::path& home, int cleanups, int items, int every) {
  const auto start = std::chrono::steady_clock::now();
  const tidemark::test::BigHistory big =
      tidemark::test::makeBigHistory(home, tidemark::historyURL(home), cleanups, items, every);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("recorded %zu items in %zu cleanups (ids %lld to %lld), %lld bytes in the Trash, in %.1f s\n",
              big.recorded, big.ids.size(), static_cast<long long>(big.ids.front()),
              static_cast<long long>(big.ids.back()), static_cast<long long>(big.bytesInTrash), seconds);
  return 0;
}

int reminder(int argc, char** argv, const fs::path& home) {
  QCoreApplication app(argc, argv);
  tidemark::AppModelOptions options;
  options.home = home;
  options.layout = tidemark::LayoutKind::linuxHome;
  options.fullDiskAccess = true;
  tidemark::AppModel model(options);
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  // The first reload fills the reminder; the window thread is watched until
  // a second after. The next is the one the window makes every minute from
  // then on: it finds the same list and says nothing, so the window thread
  // is watched for twice as long as the first took, and two seconds more.
  const auto watch = [&](const char* what, int milliseconds, std::function<void()> then) {
    QTimer::singleShot(milliseconds, &app, [&, what, then] {
      std::printf("%s: longest pause of the window thread %.1f ms\n", what, static_cast<double>(longest) / 1e6);
      then();
    });
  };
  QObject::connect(&model, &tidemark::AppModel::itemsStillInTrashChanged, &app, [&] {
    const qint64 took = clock.nsecsElapsed();
    std::printf("reminder: %zu items, %lld bytes, in %.2f s\n", model.itemsStillInTrash().size(),
                static_cast<long long>(model.bytesStillInTrash()), static_cast<double>(took) / 1e9);
    watch("first reload", 1000, [&, took] {
      longest = 0;
      model.refresh();
      watch("next reload", static_cast<int>(2 * took / 1'000'000 + 2000), [&] { app.quit(); });
    });
  });
  // A home with nothing in the Trash never fills it.
  QTimer::singleShot(600'000, &app, [&] {
    std::printf("reminder: nothing in the Trash after ten minutes\n");
    app.exit(1);
  });
  clock.start();
  heartbeat.start();
  model.refresh();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 2 ? argv[1] : "";
  const auto number = [&](int index, int otherwise) { return argc > index ? std::atoi(argv[index]) : otherwise; };
  if (command == "make") return make(argv[2], number(3, 10), number(4, 100000), number(5, 1));
  if (command == "reminder") return reminder(argc, argv, argv[2]);
  std::fprintf(stderr,
               "usage: tidemark_history_bench make HOME [CLEANUPS [ITEMS [IN_TRASH_EVERY]]]\n"
               "       tidemark_history_bench reminder HOME\n");
  return 2;
}
