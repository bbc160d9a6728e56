// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <system_error>
#include <vector>

#include "clean/history.h"
#include "model/model_change.h"
#include "platform/apps/flatpak_uninstall.h"
#include "rules/cleanup_report.h"

namespace tidemark {

class BackgroundWork;
struct Cleaner;
struct ModelSetup;

// One cleanup at a time, in the background: waits its turn at the history,
// keeps a journal while it moves items to the Trash, uninstalls after, and
// records the report; keeps how that recording went until it is cleared.
class CleanupSession {
 public:
  // What a cleanup did: the Trash moves, then the uninstalls.
  struct Outcome {
    CleanupReport report;
    std::vector<FlatpakUninstall> uninstalled;
  };
  using Finished = std::function<void(Outcome)>;

  CleanupSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed);

  // The share of the running cleanup's items done, from 0 to 1.
  double progress() const { return progress_; }
  // True while the cleanup waits for another process (another cleanup, the
  // command line) to let go of the history.
  bool isWaitingForHistory() const { return waitingForHistory_; }
  // Why the last cleanup could not be recorded in the history, if it could not.
  const std::error_code& historyWriteError() const { return historyWriteError_; }
  // Where the last cleanup moved a history that could not be read.
  const std::optional<std::filesystem::path>& historySetAsidePath() const { return historySetAsidePath_; }

  // Moves `tasks` to the Trash, then uninstalls `uninstalls` (user
  // Flatpaks); `finished` gets what it did once its report is recorded.
  void run(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls, Finished finished);
  // Stops the running cleanup after its current item.
  void stop() { stop_.request_stop(); }
  void clearHistoryWrite() { setHistoryWrite({}, std::nullopt); }

 private:
  // What a cleanup did and how its report was recorded (absent when
  // nothing went to the Trash).
  struct Done {
    Outcome outcome;
    std::optional<HistoryWrite> recorded;
  };

  // The cleaner for a cleanup, telling the progress as it goes.
  Cleaner makeCleaner();
  // Tells isWaitingForHistory from a background thread.
  std::function<void(bool)> historyWaitNotice();
  // Keeps what recording a cleanup's report came to.
  void noteHistoryWrite(HistoryWrite write);
  void setProgress(double value);
  void setWaitingForHistory(bool value);
  void setHistoryWrite(std::error_code error, std::optional<std::filesystem::path> setAside);

  const ModelSetup& setup_;
  BackgroundWork& background_;
  ChangeNotice changed_;
  std::stop_source stop_;
  double progress_ = 0;
  bool waitingForHistory_ = false;
  std::error_code historyWriteError_;
  std::optional<std::filesystem::path> historySetAsidePath_;
};

}  // namespace tidemark
