// The cleaning road of the model and the follow-ups of its last report.
#include "model/app_model.h"

#include <functional>
#include <memory>
#include <system_error>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "model/background_work.h"
#include "model/cleaner_calls.h"
#include "model/model_log.h"
#include "platform/fs/file_lock.h"

namespace tidemark {

namespace {

using Kind = FollowUpOutcome::Kind;

bool followUpAllowed(const std::optional<CleanupReport>& report) {
  return report && !report->trashed.empty() && !report->trashEmptied && !report->restoredCount;
}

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

// A follow-up's outcome kept in the report it acted on.
void mark(CleanupReport& report, const FollowUpOutcome& outcome) {
  if (outcome.kind == Kind::restore) {
    report.restoredCount = report.restoredCount.value_or(0) + outcome.restore.restoredCount;
  } else {
    report.deletedBytes += outcome.removal.freedBytes;
    report.trashEmptied = true;
  }
}

}  // namespace

Cleaner AppModel::makeCleanupCleaner() {
  Cleaner cleaner = makeCleaner();
  // Told in steps of a thousandth, so a cleanup of many small items does not
  // flood the event queue. The model outlives its background work.
  cleaner.progress = [this, last = std::make_shared<std::size_t>(0)](std::size_t done, std::size_t total) {
    const std::size_t step = total == 0 ? 1000 : done * 1000 / total;
    if (step == *last) return;
    *last = step;
    QMetaObject::invokeMethod(
        this, [this, step] { setCleaningProgress(static_cast<double>(step) / 1000); }, Qt::QueuedConnection);
  };
  return cleaner;
}

void AppModel::cleanSelection() { runCleanup(results_.cleanupTasks()); }

// One scan or cleanup at a time.
bool AppModel::cleanupMayStart() const {
  return !setup_.homeProblem && phase_ != Phase::scanning && phase_ != Phase::cleaning;
}

std::function<void(bool)> AppModel::historyWaitNotice() {
  // The model outlives its background work.
  return [this](bool waiting) {
    QMetaObject::invokeMethod(
        this, [this, waiting] { setWaitingForHistory(waiting); }, Qt::QueuedConnection);
  };
}

void AppModel::runCleanup(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls) {
  if ((tasks.empty() && uninstalls.empty()) || !cleanupMayStart()) return;
  setCleaningProgress(0);
  setReminderRemoval(std::nullopt);
  setPhase(Phase::cleaning);
  cleanupStop_ = std::stop_source();
  Cleaner cleaner = makeCleanupCleaner();
  cleaner.stop = cleanupStop_.get_token();
  // The history lives in the home, which may be slow or locked by another
  // cleanup: it is read and written here, off the window's thread.
  background_.run(
      [calls = setup_.options.cleanerCalls, cleaner, tasks = std::move(tasks), flatpaks = setup_.options.flatpaks,
       uninstalls = std::move(uninstalls), history = setup_.options.historyFile,
       waiting = historyWaitNotice()]() mutable {
        CleanupOutcome outcome;
        std::optional<std::filesystem::path> setAside;
        // Only what goes to the Trash is history. One that cannot be read is
        // set aside before anything moves, so that the report can be
        // recorded afterwards.
        if (!tasks.empty()) {
          waitForHistoryTurn(history, waiting);
          setAside = prepareHistory(history).setAside;
          cleaner.journal = startJournal(history);
          outcome.report = calls->clean(cleaner, tasks);
        }
        // Uninstalls cannot be undone: they run after the Trash moves, never once stopped.
        for (const auto& app : uninstalls) {
          if (cleaner.stop.stop_requested()) break;
          outcome.uninstalled.push_back(flatpaks->uninstall(app.id, app.name));
        }
        if (!tasks.empty()) {
          waitForHistoryTurn(history, waiting);
          outcome.recorded = recordInHistory(outcome.report, history, std::move(setAside));
          // Kept when the report is not in the history: the next start
          // records it from there.
          if (cleaner.journal && *outcome.recorded) cleaner.journal->finish();
        }
        return outcome;
      },
      [this](CleanupOutcome outcome) {
        setWaitingForHistory(false);
        if (outcome.recorded) noteHistoryWrite(std::move(*outcome.recorded));
        lastUninstalls_ = std::move(outcome.uninstalled);
        setLastReport(std::move(outcome.report));
        refresh();
        setPhase(Phase::summary);
      });
}

void AppModel::stopCleanup() {
  if (phase_ == Phase::cleaning) cleanupStop_.request_stop();
}

void AppModel::noteHistoryWrite(HistoryWrite write) {
  if (write.setAside) {
    // QDebug quotes the names and escapes what could upset a terminal.
    qCWarning(modelLog) << "the history" << QString::fromStdString(setup_.options.historyFile.string())
                        << "could not be read; it was kept as" << QString::fromStdString(write.setAside->string())
                        << "and a new one was started";
  }
  setHistoryWrite(write.error, std::move(write.setAside));
}

std::optional<FollowUpOutcome::Kind> AppModel::retryableFollowUp() const {
  if (!lastReport_ || !lastFollowUp_ || lastFollowUp_->left.empty()) return std::nullopt;
  return lastFollowUp_->kind;
}

std::optional<std::vector<CleanupLogEntry>> AppModel::followUpEntries(Kind kind) const {
  if (followUpAllowed(lastReport_)) return lastReport_->trashed;
  if (retryableFollowUp() == kind) return lastFollowUp_->left;
  return std::nullopt;
}

void AppModel::restoreLastCleanup() {
  auto entries = followUpEntries(Kind::restore);
  if (followUpRunning_ || !entries) return;
  runFollowUp(Kind::restore, std::move(*entries), true);
}

void AppModel::removeLastCleanupFromTrash() {
  auto entries = followUpEntries(Kind::removal);
  if (followUpRunning_ || !entries) return;
  runFollowUp(Kind::removal, std::move(*entries), true);
}

void AppModel::removeItemsStillInTrash() {
  if (followUpRunning_ || itemsStillInTrash_->empty()) return;
  runFollowUp(Kind::removal, *itemsStillInTrash_, false);
}

void AppModel::runFollowUp(Kind kind, std::vector<CleanupLogEntry> entries, bool ofReport) {
  setFollowUpRunning(true);
  background_.run(
      [calls = setup_.options.cleanerCalls, cleaner = makeCleaner(), kind, entries = std::move(entries)] {
        return kind == Kind::restore ? restoreFollowUp(entries, calls->restore(cleaner, entries))
                                     : removalFollowUp(entries, calls->removeFromTrash(cleaner, entries));
      },
      [this, generation = reportGeneration_, ofReport](FollowUpOutcome outcome) {
        if (!ofReport) {
          setReminderRemoval(std::move(outcome));
        } else if (lastReport_ && generation == reportGeneration_) {
          // A report replaced or cleared meanwhile keeps what it has.
          mark(*lastReport_, outcome);
          lastFollowUp_ = std::move(outcome);
          emit lastReportChanged();
        }
        setFollowUpRunning(false);
        refresh();
      });
}

void AppModel::reloadItemsStillInTrash() {
  // Reloads may overlap and finish in any order; only the newest one may
  // set the list, or a late, older one would bring back what is gone.
  const std::uint64_t reload = ++trashListReloads_;
  using Entries = std::shared_ptr<const std::vector<CleanupLogEntry>>;
  background_.run(
      [history = setup_.options.historyFile, home = setup_.home, kind = setup_.layout.trash,
       shown = itemsStillInTrash_]() -> Entries {
        // A cleanup killed before it was recorded is recorded now, by the
        // home's owner only: files anyone else wrote there would lock them out.
        const bool owner = !foreignHomeOwner(home);
        if (owner) recoverAbandonedCleanups(history, home, kind);
        const HistoryRead read = readHistory(history);
        TrashSearch search = searchTrash(read.all(), home, kind);
        if (owner && !read.unreadable && !read.overflowUnreadable) keepTrashSearch(history, search);
        std::vector<CleanupLogEntry> entries = entriesOf(std::move(search.cleanups));
        // What a removal left of an item is less than the item was.
        measurePartlyDeleted(entries);
        // Compared here rather than on the window's thread: the same list changes nothing.
        if (entries == *shown) return nullptr;
        return std::make_shared<const std::vector<CleanupLogEntry>>(std::move(entries));
      },
      [this, reload](Entries entries) {
        if (reload == trashListReloads_ && entries) setItemsStillInTrash(std::move(entries));
      });
}

std::int64_t AppModel::bytesStillInTrash() const {
  std::int64_t total = 0;
  for (const auto& entry : *itemsStillInTrash_) total += entry.size;
  return total;
}

}  // namespace tidemark
