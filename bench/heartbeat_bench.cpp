// SPDX-License-Identifier: GPL-3.0-or-later
// How long the GUI thread goes unanswered while a scan runs: a 1 ms timer
// on the GUI thread notes the longest gap between its ticks, from the start
// of a scan of HOME until the results screen has been up for half a second.
// The real main window shows every phase, as in the program.
// Usage: tidemark_heartbeat_bench HOME [RULES]
// Prints: longest gap, 99th percentile gap, ticks, scan seconds, how long
// after the scan the results screen had all its rows, and the most CPU time
// the GUI thread spent between two ticks (its own work, which a busy machine
// does not inflate the way it does the gaps).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "model/app_model.h"
#include "model/stored_settings.h"
#include "ui/screens/results/results_view.h"
#include "ui/shell/main_window.h"

namespace {
qint64 threadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tidemark_heartbeat_bench HOME [RULES]\n");
    return 2;
  }
  tidemark::AppModelOptions options;
  options.home = argv[1];
  // The synthetic home is a macOS home, cleaned with rules.json.
  options.layout = tidemark::LayoutKind::macosHome;
  if (argc > 2) options.rulesFile = argv[2];
  options.fullDiskAccess = true;
  QTemporaryDir scratch;
  options.historyFile = QFile::encodeName(scratch.filePath(QStringLiteral("history.json"))).toStdString();
  tidemark::AppModel model(options);
  tidemark::StoredSettings settings(scratch.filePath(QStringLiteral("settings.ini")));
  settings.setHasCompletedOnboarding(true);
  tidemark::MainWindow window({model, settings, false});
  window.resize(680, 600);
  window.show();

  std::vector<qint64> gaps;
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 lastCpu = 0;
  qint64 mostCpu = 0;
  qint64 mostCpuGap = 0;
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    gaps.push_back(now - last);
    const qint64 cpu = threadCpuNanoseconds();
    if (cpu - lastCpu > mostCpu) {
      mostCpu = cpu - lastCpu;
      mostCpuGap = now - last;
    }
    last = now;
    lastCpu = cpu;
  });

  QElapsedTimer scanClock;
  QElapsedTimer resultsClock;
  QTimer resultsShown;
  resultsShown.setInterval(0);
  QObject::connect(&resultsShown, &QTimer::timeout, [&] {
    const auto* results = window.findChild<tidemark::ResultsView*>();
    if (!results || !results->rowsComplete() || !results->isVisible()) return;
    resultsShown.stop();
    std::printf("results screen complete %.1f ms after the scan\n",
                static_cast<double>(resultsClock.nsecsElapsed()) / 1e6);
  });
  QObject::connect(&model, &tidemark::AppModel::phaseChanged, [&] {
    if (model.phase() != tidemark::AppModel::Phase::results) return;
    resultsClock.start();
    resultsShown.start();
    std::printf("scan took %.2f s\n", static_cast<double>(scanClock.elapsed()) / 1000);
    QTimer::singleShot(500, &app, &QApplication::quit);
  });
  QTimer::singleShot(200, [&] {
    clock.start();
    lastCpu = threadCpuNanoseconds();
    scanClock.start();
    heartbeat.start();
    model.startScan();
  });
  app.exec();

  std::sort(gaps.begin(), gaps.end());
  const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
  std::printf("longest gap %.1f ms; 99th percentile %.2f ms; %zu ticks\n", ms(gaps.back()),
              ms(gaps[gaps.size() * 99 / 100]), gaps.size());
  std::printf("most CPU between two ticks %.1f ms (in a gap of %.1f ms)\n", ms(mostCpu), ms(mostCpuGap));
  return 0;
}
