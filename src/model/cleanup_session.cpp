// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cleanup_session.h"

#include <chrono>
#include <memory>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "model/background_work.h"
#include "model/cleaner_calls.h"
#include "model/model_log.h"
#include "model/model_setup.h"
#include "platform/fs/file_lock.h"

namespace tidemark {

namespace {

// Waits while another process (the command line, another cleanup) holds the
// history's lock, saying so; the history's own functions take it after.
void waitForHistoryTurn(const std::filesystem::path& history, const std::function<void(bool)>& waiting) {
  std::error_code error;
  const std::filesystem::path lockFile = historyLockURL(history);
  if (FileLock::tryAcquire(lockFile, error) || error != std::errc::operation_would_block) return;
  waiting(true);
  FileLock::acquire(lockFile, error);
  waiting(false);
}

// Starts the journal of a cleanup about to run; nothing when it cannot be
// written (the history will say so when the report cannot be appended).
std::shared_ptr<CleanupJournal> startJournal(const std::filesystem::path& history) {
  std::error_code error;
  auto journal = CleanupJournal::start(history, std::chrono::system_clock::now(), error);
  if (!journal) {
    qCWarning(modelLog) << "no journal could be kept beside the history" << QString::fromStdString(history.string())
                        << ":" << QString::fromStdString(error.message());
  }
  return journal;
}

// Appends a finished cleanup's report and gives it its id; `setAsideBefore`
// is where an unreadable history was kept before the cleanup started.
HistoryWrite recordInHistory(CleanupReport& report, const std::filesystem::path& history,
                             std::optional<std::filesystem::path> setAsideBefore) {
  HistoryWrite write = appendToHistory(report, history);
  if (write.id) report.id = write.id;
  if (!write.setAside) write.setAside = std::move(setAsideBefore);
  return write;
}

}  // namespace

CleanupSession::CleanupSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed)
    : setup_(setup), background_(background), changed_(std::move(changed)) {}

Cleaner CleanupSession::makeCleaner() {
  Cleaner cleaner = setup_.makeCleaner();
  // Told in steps of a thousandth, so a cleanup of many small items does not
  // flood the event queue. The model outlives its background work.
  cleaner.progress = [this, last = std::make_shared<std::size_t>(0)](std::size_t done, std::size_t total) {
    const std::size_t step = total == 0 ? 1000 : done * 1000 / total;
    if (step == *last) return;
    *last = step;
    background_.post([this, step] { setProgress(static_cast<double>(step) / 1000); });
  };
  return cleaner;
}

std::function<void(bool)> CleanupSession::historyWaitNotice() {
  // The model outlives its background work.
  return [this](bool waiting) { background_.post([this, waiting] { setWaitingForHistory(waiting); }); };
}

void CleanupSession::run(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls, Finished finished) {
  setProgress(0);
  stop_ = std::stop_source();
  Cleaner cleaner = makeCleaner();
  cleaner.stop = stop_.get_token();
  // The history lives in the home, which may be slow or locked by another
  // cleanup: it is read and written here, off the window's thread.
  background_.run(
      [calls = setup_.options.cleanerCalls, cleaner, tasks = std::move(tasks), flatpaks = setup_.options.flatpaks,
       uninstalls = std::move(uninstalls), history = setup_.options.historyFile,
       waiting = historyWaitNotice()]() mutable {
        Done done;
        std::optional<std::filesystem::path> setAside;
        // Only what goes to the Trash is history. One that cannot be read is
        // set aside before anything moves, so that the report can be
        // recorded afterwards.
        if (!tasks.empty()) {
          waitForHistoryTurn(history, waiting);
          setAside = prepareHistory(history).setAside;
          cleaner.journal = startJournal(history);
          done.outcome.report = calls->clean(cleaner, tasks);
        }
        // Uninstalls cannot be undone: they run after the Trash moves, never once stopped.
        for (const auto& app : uninstalls) {
          if (cleaner.stop.stop_requested()) break;
          done.outcome.uninstalled.push_back(flatpaks->uninstall(app.id, app.name));
        }
        if (!tasks.empty()) {
          waitForHistoryTurn(history, waiting);
          done.recorded = recordInHistory(done.outcome.report, history, std::move(setAside));
          // Kept when the report is not in the history: the next start
          // records it from there.
          if (cleaner.journal && *done.recorded) cleaner.journal->finish();
        }
        return done;
      },
      [this, finished = std::move(finished)](Done done) {
        setWaitingForHistory(false);
        if (done.recorded) noteHistoryWrite(std::move(*done.recorded));
        finished(std::move(done.outcome));
      });
}

void CleanupSession::noteHistoryWrite(HistoryWrite write) {
  if (write.setAside) {
    // QDebug quotes the names and escapes what could upset a terminal.
    qCWarning(modelLog) << "the history" << QString::fromStdString(setup_.options.historyFile.string())
                        << "could not be read; it was kept as" << QString::fromStdString(write.setAside->string())
                        << "and a new one was started";
  }
  setHistoryWrite(write.error, std::move(write.setAside));
}

void CleanupSession::setProgress(double value) {
  if (progress_ == value) return;
  progress_ = value;
  changed_(ModelChange::cleaningProgress);
}

void CleanupSession::setWaitingForHistory(bool value) {
  if (waitingForHistory_ == value) return;
  waitingForHistory_ = value;
  changed_(ModelChange::waitingForHistory);
}

void CleanupSession::setHistoryWrite(std::error_code error, std::optional<std::filesystem::path> setAside) {
  const bool changed = static_cast<bool>(error) != static_cast<bool>(historyWriteError_);
  historyWriteError_ = error;
  historySetAsidePath_ = std::move(setAside);
  if (changed) changed_(ModelChange::historyWriteFailed);
}

}  // namespace tidemark
