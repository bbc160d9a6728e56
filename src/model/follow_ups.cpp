// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/follow_ups.h"

#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "model/background_work.h"
#include "model/cleaner_calls.h"
#include "model/model_setup.h"
#include "platform/env/home_folder.h"

namespace tidemark {

namespace {

using Kind = FollowUpOutcome::Kind;

bool followUpAllowed(const std::optional<CleanupReport>& report) {
  return report && !report->trashed.empty() && !report->trashEmptied && !report->restoredCount;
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

FollowUps::FollowUps(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed,
                     std::function<void()> finished)
    : setup_(setup), background_(background), changed_(std::move(changed)), finished_(std::move(finished)) {}

void FollowUps::setLastReport(std::optional<CleanupReport> report, std::vector<FlatpakUninstall> uninstalled) {
  lastUninstalls_ = std::move(uninstalled);
  lastFollowUp_.reset();
  lastReport_ = std::move(report);
  ++reportGeneration_;
  changed_(ModelChange::lastReport);
}

std::optional<Kind> FollowUps::retryable() const {
  if (!lastReport_ || !lastFollowUp_ || lastFollowUp_->left.empty()) return std::nullopt;
  return lastFollowUp_->kind;
}

std::optional<std::vector<CleanupLogEntry>> FollowUps::entriesFor(Kind kind) const {
  if (followUpAllowed(lastReport_)) return lastReport_->trashed;
  if (retryable() == kind) return lastFollowUp_->left;
  return std::nullopt;
}

void FollowUps::runOnReport(Kind kind) {
  auto entries = entriesFor(kind);
  if (running_ || !entries) return;
  run(kind, std::move(*entries), true);
}

void FollowUps::removeItemsStillInTrash() {
  if (running_ || itemsStillInTrash_->empty()) return;
  run(Kind::removal, *itemsStillInTrash_, false);
}

void FollowUps::run(Kind kind, std::vector<CleanupLogEntry> entries, bool ofReport) {
  setRunning(true);
  background_.run(
      [calls = setup_.options.cleanerCalls, cleaner = setup_.makeCleaner(), kind, entries = std::move(entries)] {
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
          changed_(ModelChange::lastReport);
        }
        setRunning(false);
        finished_();
      });
}

void FollowUps::reloadItemsStillInTrash() {
  // Reloads may overlap and finish in any order; only the newest one may
  // set the list, or a late, older one would bring back what is gone.
  const std::uint64_t reload = ++trashListReloads_;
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

std::int64_t FollowUps::bytesStillInTrash() const {
  std::int64_t total = 0;
  for (const auto& entry : *itemsStillInTrash_) total += entry.size;
  return total;
}

void FollowUps::setRunning(bool value) {
  if (running_ == value) return;
  running_ = value;
  changed_(ModelChange::followUpRunning);
}

void FollowUps::setReminderRemoval(std::optional<FollowUpOutcome> value) {
  if (!value && !reminderRemoval_) return;
  reminderRemoval_ = std::move(value);
  changed_(ModelChange::reminderRemoval);
}

void FollowUps::setItemsStillInTrash(Entries value) {
  std::swap(itemsStillInTrash_, value);
  background_.run([old = std::move(value)]() mutable { old.reset(); }, [] {});
  changed_(ModelChange::itemsStillInTrash);
}

}  // namespace tidemark
