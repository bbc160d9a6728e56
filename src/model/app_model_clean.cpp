// The cleaning road of the model and the follow-ups of its last report.
#include "model/app_model.h"

#include <memory>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "model/background.h"
#include "model/cleaner_calls.h"
#include "model/model_log.h"

namespace tidemark {

namespace {
bool followUpAllowed(const std::optional<CleanupReport>& report) {
  return report && !report->trashed.empty() && !report->trashEmptied && !report->restoredCount;
}
}  // namespace

Cleaner AppModel::makeCleaner() const {
  Cleaner cleaner(home_, layout_.trash);
  cleaner.osascriptPath = options_.osascript;
  cleaner.ownBundleID = options_.ownBundleID;
  cleaner.historyFile = options_.historyFile;
  cleaner.safety = layout_.currentSafety(home_);
  return cleaner;
}

Cleaner AppModel::makeCleanupCleaner() {
  Cleaner cleaner = makeCleaner();
  // Told in steps of a thousandth, so a cleanup of many small items does not
  // flood the event queue. The model outlives its background work.
  cleaner.progress = [this, last = std::make_shared<std::size_t>(0)](std::size_t done, std::size_t total) {
    const std::size_t step = total == 0 ? 1000 : done * 1000 / total;
    if (step == *last) return;
    *last = step;
    QMetaObject::invokeMethod(this, [this, step] { setCleaningProgress(static_cast<double>(step) / 1000); },
                              Qt::QueuedConnection);
  };
  return cleaner;
}

void AppModel::cleanSelection() {
  std::vector<CleanupTask> tasks;
  for (const auto& result : results_) {
    for (const auto& item : result.items) {
      if (isSelected(item.url)) tasks.push_back({item, result.rule.action, item.scope});
    }
  }
  runCleanup(std::move(tasks));
}

// One scan or cleanup at a time.
bool AppModel::cleanupMayStart() const { return !homeProblem_ && phase_ != Phase::scanning && phase_ != Phase::cleaning; }

void AppModel::runCleanup(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls) {
  if ((tasks.empty() && uninstalls.empty()) || !cleanupMayStart()) return;
  const bool trashes = !tasks.empty();
  // A history that cannot be read is set aside before anything moves, so
  // that the report can be recorded afterwards.
  std::optional<Path> setAside = trashes ? prepareHistory(options_.historyFile).setAside : std::nullopt;
  setCleaningProgress(0);
  setPhase(Phase::cleaning);
  cleanupStop_ = std::stop_source();
  Cleaner cleaner = makeCleanupCleaner();
  cleaner.journal = trashes ? startJournal() : nullptr;
  cleaner.stop = cleanupStop_.get_token();
  // Uninstalls cannot be undone: they run after the Trash moves, never once stopped.
  runInBackground([calls = options_.cleanerCalls, cleaner, tasks = std::move(tasks),
                   flatpaks = options_.flatpaks, uninstalls = std::move(uninstalls)] {
                    CleanupOutcome outcome{tasks.empty() ? CleanupReport{} : calls->clean(cleaner, tasks), {}};
                    for (const auto& app : uninstalls) {
                      if (cleaner.stop.stop_requested()) break;
                      outcome.uninstalled.push_back(flatpaks->uninstall(app.id, app.name));
                    }
                    return outcome;
                  },
                  [this, journal = cleaner.journal, setAside = std::move(setAside), trashes](CleanupOutcome outcome) {
                    CleanupReport& report = outcome.report;
                    // Only what went to the Trash is history.
                    if (trashes) recordInHistory(report, setAside);
                    // Kept when the report is not in the history: the next
                    // start records it from there.
                    if (journal && !historyWriteError_) journal->finish();
                    lastUninstalls_ = std::move(outcome.uninstalled);
                    setLastReport(std::move(report));
                    refresh();
                    setPhase(Phase::summary);
                  });
}

void AppModel::stopCleanup() {
  if (phase_ == Phase::cleaning) cleanupStop_.request_stop();
}

std::shared_ptr<CleanupJournal> AppModel::startJournal() {
  std::error_code error;
  auto journal = CleanupJournal::start(options_.historyFile, std::chrono::system_clock::now(), error);
  if (!journal) {
    qCWarning(modelLog) << "no journal could be kept beside the history"
                        << QString::fromStdString(options_.historyFile.string()) << ":"
                        << QString::fromStdString(error.message());
  }
  return journal;
}

void AppModel::recordInHistory(CleanupReport& report, std::optional<Path> setAsideBefore) {
  HistoryWrite write = appendToHistory(report, options_.historyFile);
  if (write.id) report.id = write.id;
  if (!write.setAside) write.setAside = std::move(setAsideBefore);
  if (write.setAside) {
    // QDebug quotes the names and escapes what could upset a terminal.
    qCWarning(modelLog) << "the history" << QString::fromStdString(options_.historyFile.string())
                        << "could not be read; it was kept as" << QString::fromStdString(write.setAside->string())
                        << "and a new one was started";
  }
  setHistoryWrite(write.error, std::move(write.setAside));
}

void AppModel::restoreLastCleanup() {
  if (followUpRunning_ || !followUpAllowed(lastReport_)) return;
  runFollowUp(&CleanerCalls::restore, lastReport_->trashed,
              [](CleanupReport& report, std::int64_t count) { report.restoredCount = count; });
}

void AppModel::removeLastCleanupFromTrash() {
  if (followUpRunning_ || !followUpAllowed(lastReport_)) return;
  runFollowUp(&CleanerCalls::removeFromTrash, lastReport_->trashed, [](CleanupReport& report, std::int64_t bytes) {
    report.deletedBytes += bytes;
    report.trashEmptied = true;
  });
}

void AppModel::removeItemsStillInTrash() {
  if (followUpRunning_ || itemsStillInTrash_->empty()) return;
  runFollowUp(&CleanerCalls::removeFromTrash, *itemsStillInTrash_, nullptr);
}

void AppModel::runFollowUp(CleanerCall call, std::vector<CleanupLogEntry> entries, ReportMark mark) {
  setFollowUpRunning(true);
  runInBackground(
      [calls = options_.cleanerCalls, cleaner = makeCleaner(), call, entries = std::move(entries)] {
        return ((*calls).*call)(cleaner, entries);
      },
      [this, generation = reportGeneration_, mark = std::move(mark)](std::int64_t result) {
        // A report replaced or cleared meanwhile keeps what it has.
        if (mark && lastReport_ && generation == reportGeneration_) {
          mark(*lastReport_, result);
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
  runInBackground(
      [history = options_.historyFile, home = home_, kind = layout_.trash, shown = itemsStillInTrash_]() -> Entries {
        // A cleanup killed before it was recorded is recorded now, by the
        // home's owner only: files anyone else wrote there would lock them out.
        const bool owner = !foreignHomeOwner(home);
        if (owner) recoverAbandonedCleanups(history, home, kind);
        const HistoryRead read = readHistory(history);
        TrashSearch search = searchTrash(read.all(), home, kind);
        if (owner && !read.unreadable && !read.overflowUnreadable) keepTrashSearch(history, search);
        std::vector<CleanupLogEntry> entries = entriesOf(std::move(search.cleanups));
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
