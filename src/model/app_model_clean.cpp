// The cleaning road of the model and the follow-ups of its last report.
#include "model/app_model.h"

#include "clean/cleaner.h"
#include "clean/history.h"
#include "model/background.h"
#include "model/cleaner_calls.h"

namespace tidemark {

namespace {
bool followUpAllowed(const std::optional<CleanupReport>& report, bool running) {
  return !running && report && !report->trashed.empty() && !report->trashEmptied && !report->restoredCount;
}
}  // namespace

Cleaner AppModel::makeCleaner() const {
  Cleaner cleaner(home_);
  cleaner.osascriptPath = options_.osascript;
  cleaner.ownBundleID = options_.ownBundleID;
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

void AppModel::runCleanup(std::vector<CleanupTask> tasks) {
  // One scan or cleanup at a time.
  if (tasks.empty() || phase_ == Phase::scanning || phase_ == Phase::cleaning) return;
  setPhase(Phase::cleaning);
  runInBackground([calls = options_.cleanerCalls, cleaner = makeCleaner(), tasks = std::move(tasks)] {
                    return calls->clean(cleaner, tasks);
                  },
                  [this](CleanupReport report) {
                    appendToHistory(report, options_.historyFile);
                    setLastReport(std::move(report));
                    refresh();
                    setPhase(Phase::summary);
                  });
}

void AppModel::restoreLastCleanup() {
  if (!followUpAllowed(lastReport_, followUpRunning_)) return;
  followUpRunning_ = true;
  runInBackground([calls = options_.cleanerCalls, cleaner = makeCleaner(), entries = lastReport_->trashed] {
                    return calls->restore(cleaner, entries);
                  },
                  [this](std::int64_t count) {
                    followUpRunning_ = false;
                    if (!lastReport_) return;
                    CleanupReport report = *lastReport_;
                    report.restoredCount = count;
                    setLastReport(std::move(report));
                    refresh();
                  });
}

void AppModel::removeLastCleanupFromTrash() {
  if (!followUpAllowed(lastReport_, followUpRunning_)) return;
  followUpRunning_ = true;
  runInBackground(
      [calls = options_.cleanerCalls, cleaner = makeCleaner(), entries = lastReport_->trashed] {
        return calls->removeFromTrash(cleaner, entries);
      },
      [this](std::int64_t bytes) {
        followUpRunning_ = false;
        if (!lastReport_) return;
        CleanupReport report = *lastReport_;
        report.deletedBytes += bytes;
        report.trashEmptied = true;
        setLastReport(std::move(report));
        refresh();
      });
}

void AppModel::removeItemsStillInTrash() {
  if (itemsStillInTrash_.empty()) return;
  runInBackground(
      [calls = options_.cleanerCalls, cleaner = makeCleaner(), entries = itemsStillInTrash_] {
        return calls->removeFromTrash(cleaner, entries);
      },
      [this](std::int64_t) { refresh(); });
}

void AppModel::reloadItemsStillInTrash() {
  // Overlapping reloads are fine: the one that finishes last wins.
  runInBackground([history = options_.historyFile, home = home_] { return findItemsStillInTrash(loadHistory(history), home); },
                  [this](std::vector<CleanupLogEntry> entries) { setItemsStillInTrash(std::move(entries)); });
}

std::int64_t AppModel::bytesStillInTrash() const {
  std::int64_t total = 0;
  for (const auto& entry : itemsStillInTrash_) total += entry.size;
  return total;
}

}  // namespace tidemark
