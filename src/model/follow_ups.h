// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/follow_up_outcome.h"
#include "model/model_change.h"
#include "platform/apps/flatpak_uninstall.h"
#include "rules/cleanup_report.h"

namespace tidemark {

class BackgroundWork;
struct ModelSetup;

// The last cleanup's report with its follow-ups (Undo, Remove from Trash
// Now), and the reminder's list of what earlier cleanups left in the Trash
// with its removal. One follow-up runs at a time, in the background: they
// act on trashed copies that may overlap.
class FollowUps {
 public:
  // `finished` is called after each follow-up.
  FollowUps(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed, std::function<void()> finished);

  const std::optional<CleanupReport>& lastReport() const { return lastReport_; }
  const std::vector<FlatpakUninstall>& lastUninstalls() const { return lastUninstalls_; }
  const std::optional<FollowUpOutcome>& lastFollowUp() const { return lastFollowUp_; }
  // The follow-up of lastReport() that may be tried again on what it left in
  // the Trash, if any: the one that ran and did not finish.
  std::optional<FollowUpOutcome::Kind> retryable() const;
  const std::optional<FollowUpOutcome>& reminderRemoval() const { return reminderRemoval_; }
  bool isRunning() const { return running_; }
  const std::vector<CleanupLogEntry>& itemsStillInTrash() const { return *itemsStillInTrash_; }
  std::int64_t bytesStillInTrash() const;

  // Replaces the report and its uninstalls, or clears them: follow-ups still
  // running for the old report no longer apply.
  void setLastReport(std::optional<CleanupReport> report, std::vector<FlatpakUninstall> uninstalled = {});
  void clearReminderRemoval() { setReminderRemoval(std::nullopt); }

  // Each runs once for a report, and again only on what it left in the
  // Trash; each is refused while another follow-up runs.
  void restoreLastCleanup() { runOnReport(FollowUpOutcome::Kind::restore); }
  void removeLastCleanupFromTrash() { runOnReport(FollowUpOutcome::Kind::removal); }
  void removeItemsStillInTrash();
  void reloadItemsStillInTrash();

 private:
  using Entries = std::shared_ptr<const std::vector<CleanupLogEntry>>;

  // The entries a follow-up of this kind of lastReport() acts on: all its
  // trashed items the first time, what it left on a retry; none when it may
  // not run.
  std::optional<std::vector<CleanupLogEntry>> entriesFor(FollowUpOutcome::Kind kind) const;
  void runOnReport(FollowUpOutcome::Kind kind);
  // Runs the follow-up on `entries` as the one running follow-up. Of the
  // report (`ofReport`), its outcome is recorded in the report that was last
  // when it started, and only while it still is; otherwise it is the
  // reminder's removal.
  void run(FollowUpOutcome::Kind kind, std::vector<CleanupLogEntry> entries, bool ofReport);
  void setRunning(bool value);
  void setReminderRemoval(std::optional<FollowUpOutcome> value);
  void setItemsStillInTrash(Entries value);

  const ModelSetup& setup_;
  BackgroundWork& background_;
  ChangeNotice changed_;
  std::function<void()> finished_;
  std::optional<CleanupReport> lastReport_;
  std::vector<FlatpakUninstall> lastUninstalls_;
  std::optional<FollowUpOutcome> lastFollowUp_;
  // Counts the reports `lastReport_` has held; a follow-up applies only to its own.
  std::uint64_t reportGeneration_ = 0;
  bool running_ = false;
  std::optional<FollowUpOutcome> reminderRemoval_;
  // Never changed in place: a reload compares the next list with it, and the
  // list it replaces is freed, away from the window's thread, which a
  // million entries would hold up.
  Entries itemsStillInTrash_ = std::make_shared<const std::vector<CleanupLogEntry>>();
  std::uint64_t trashListReloads_ = 0;
};

}  // namespace tidemark
