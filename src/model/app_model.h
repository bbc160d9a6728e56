// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "clean/history.h"
#include "model/app_model_options.h"
#include "model/background_work.h"
#include "model/cleanup_session.h"
#include "model/drop_session.h"
#include "model/follow_up_outcome.h"
#include "model/follow_ups.h"
#include "model/model_setup.h"
#include "model/result_selection.h"
#include "model/scan_session.h"
#include "platform/apps/flatpak_uninstall.h"
#include "platform/env/home_folder.h"
#include "platform/fs/disk_space.h"
#include "platform/fs/paths.h"
#include "platform/process/running_apps.h"
#include "removal/drop_review.h"
#include "rules/category_rule.h"
#include "rules/cleanup_item.h"
#include "rules/cleanup_report.h"
#include "scan/unreadable_folders.h"

namespace tidemark {

class CleanerCalls;

// The one observable object behind every screen: a thin front that holds
// the phase and the signals the screens observe, over the parts it owns (the
// setup, the scan session, the results and their selection, the cleanup
// session, the follow-ups, the drop session). Lives on the GUI thread;
// background work gets copied values and its results are applied here.
class AppModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
  Q_PROPERTY(double scanProgress READ scanProgress NOTIFY scanProgressChanged)
  Q_PROPERTY(double cleaningProgress READ cleaningProgress NOTIFY cleaningProgressChanged)
  Q_PROPERTY(QString scanningCategoryTitle READ scanningCategoryTitle NOTIFY scanningCategoryTitleChanged)
  Q_PROPERTY(bool isInspectingDrop READ isInspectingDrop NOTIFY isInspectingDropChanged)
  Q_PROPERTY(bool canAcceptDrop READ canAcceptDrop NOTIFY canAcceptDropChanged)
  Q_PROPERTY(bool canScan READ canScan NOTIFY canScanChanged)
  Q_PROPERTY(QString homeProblemText READ homeProblemText CONSTANT)
  Q_PROPERTY(bool historyWriteFailed READ historyWriteFailed NOTIFY historyWriteFailedChanged)
  Q_PROPERTY(bool isFollowUpRunning READ isFollowUpRunning NOTIFY isFollowUpRunningChanged)
  Q_PROPERTY(bool isWaitingForHistory READ isWaitingForHistory NOTIFY isWaitingForHistoryChanged)

 public:
  enum class Phase { idle, scanning, results, cleaning, summary };
  Q_ENUM(Phase)

  using Path = std::filesystem::path;
  using Selection = ResultSelection::Urls;
  using DropSelection = DropSession::Selection;

  explicit AppModel(AppModelOptions options = {}, QObject* parent = nullptr);
  ~AppModel() override;

  // Observed fields.
  Phase phase() const { return phase_; }
  const std::optional<DiskSpace>& disk() const { return disk_; }
  bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
  double scanProgress() const { return scan_.progress(); }
  // The share of the running cleanup's items done, from 0 to 1.
  double cleaningProgress() const { return cleanup_.progress(); }
  QString scanningCategoryTitle() const { return scan_.categoryTitle(); }
  const std::vector<CategoryResult>& results() const { return results_.results(); }
  // A category as the last scan left it, its `rule` a place in rules() and
  // its `result` one in results() (see leftAloneText for its programs).
  using ScannedCategory = tidemark::ScannedCategory;
  // Every category with one of those, in catalogue order; set with results.
  const std::vector<ScannedCategory>& scannedCategories() const { return results_.categories(); }
  // The folders the last scan could not read (some by name, all counted);
  // set with results.
  const UnreadableFolders& unreadableFolders() const { return results_.unreadableFolders(); }
  // The selected paths, made afresh on each call; hasSelection() is the cheap test.
  Selection selection() const { return results_.selection(); }
  bool hasSelection() const { return results_.hasSelection(); }
  const std::optional<CleanupReport>& lastReport() const { return followUps_.lastReport(); }
  // The apps the last cleanup uninstalled (or failed to), apart from what
  // went to the Trash; set before lastReport changes.
  const std::vector<FlatpakUninstall>& lastUninstalls() const { return followUps_.lastUninstalls(); }
  const std::vector<CleanupLogEntry>& itemsStillInTrash() const { return followUps_.itemsStillInTrash(); }
  const std::optional<DropReview>& dropReview() const { return drop_.review(); }
  bool isInspectingDrop() const { return drop_.isInspecting(); }
  // The last cleanup could not be recorded in the history, so later runs
  // will not know its items; its follow-ups still work from lastReport().
  // Cleared with the report.
  bool historyWriteFailed() const { return static_cast<bool>(historyWriteError()); }
  const std::error_code& historyWriteError() const { return cleanup_.historyWriteError(); }
  // Where the last cleanup moved a history that could not be read before it
  // started a new one (set before lastReport changes). Cleared with the report.
  const std::optional<Path>& historySetAsidePath() const { return cleanup_.historySetAsidePath(); }
  // True while an Undo, a Remove from Trash Now or the reminder's removal
  // runs; the others are refused meanwhile.
  bool isFollowUpRunning() const { return followUps_.isRunning(); }
  // What the last Undo or Remove from Trash Now of lastReport() did (set
  // before lastReport changes); cleared with the report.
  const std::optional<FollowUpOutcome>& lastFollowUp() const { return followUps_.lastFollowUp(); }
  // The follow-up of lastReport() that may be tried again on what it left in
  // the Trash, if any: the one that ran and did not finish.
  std::optional<FollowUpOutcome::Kind> retryableFollowUp() const { return followUps_.retryable(); }
  // What the reminder's last removal from the Trash did; cleared when a scan
  // or a cleanup starts.
  const std::optional<FollowUpOutcome>& reminderRemoval() const { return followUps_.reminderRemoval(); }
  // True while a cleanup waits for another process (another cleanup, the
  // command line) to let go of the history before it can go on.
  bool isWaitingForHistory() const { return cleanup_.isWaitingForHistory(); }

  // Fixed after construction.
  const std::vector<CategoryRule>& rules() const { return setup_.rules; }
  const Path& home() const { return setup_.home; }
  // The home's layout: catalogue, Trash, protected places, platform texts
  // and which of macOS's actions exist.
  const HomeLayout& layout() const { return setup_.layout; }
  // Which layout that is, who asked for it, and whether the home looks like
  // a macOS home nobody asked to read as one.
  const LayoutChoice& layoutChoice() const { return setup_.layoutChoice; }
  // Why `home` cannot be the home to scan and clean (it is the root, a link,
  // not a folder, missing); while there is one, scans, drops, cleanups and
  // the Trash list are refused and the model stays idle.
  const std::optional<HomeProblem>& homeProblem() const { return setup_.homeProblem; }
  // The sentence for homeProblem(); empty without one.
  QString homeProblemText() const;
  // The sentence for `problem`, with the home shown as `shownHome` (quoted as
  // the front end quotes paths).
  static QString describeHomeProblem(HomeProblem problem, const QString& shownHome);
  // Why the catalogue gave no rules (it cannot be read, or is no valid
  // catalogue); while there is such a problem no scan starts, since it would
  // find nothing and call the home tidy. An empty catalogue is no problem.
  const std::optional<CatalogueProblem>& catalogueProblem() const { return setup_.catalogueProblem; }
  // The sentence for catalogueProblem(); empty without one.
  QString catalogueProblemText() const;
  // The sentence for `problem` of the catalogue shown as `shownFile`.
  static QString describeCatalogueProblem(const CatalogueProblem& problem, const QString& shownFile);
  // The home folder `options` stand for: theirs, or the current user's
  // (empty when none is known).
  static Path resolveHome(const AppModelOptions& options);
  const AppModelOptions& options() const { return setup_.options; }
  // A cleaner for this model's home, set up as the model's own cleanups are.
  Cleaner makeCleaner() const { return setup_.makeCleaner(); }

  // Scanning. A scan starts only when nothing else is under way: no scan,
  // cleanup or inspection, and no drop review waiting for its answer (the
  // review's cleanup could not start after it).
  bool canScan() const;
  void startScan();
  void cancelScan();
  void startOver();

  // Selection.
  bool isFullySelected(const CategoryResult& result) const { return results_.isFullySelected(result); }
  int selectedCount(const CategoryResult& result) const { return results_.selectedCount(result); }
  ResultSelection::Share selectedShare(const CategoryResult& result) const { return results_.selectedShare(result); }
  std::int64_t selectedBytes(const CategoryResult& result) const { return results_.selectedBytes(result); }
  void setCategorySelected(const CategoryResult& result, bool on);
  void setItemSelected(const CleanupItem& item, bool on);
  bool isSelected(const Path& url) const { return results_.isSelected(url); }
  // The item at `index` of `result`, without looking up its path.
  bool isSelected(const CategoryResult& result, std::size_t index) const { return results_.isSelected(result, index); }
  // `result` as it is now, kept for a view whatever the results become,
  // without copying its items when it is one of the results.
  std::shared_ptr<const CategoryResult> heldResult(const CategoryResult& result) const { return results_.held(result); }

  // Derived values. The categories point into results(), valid until it changes.
  std::vector<const CategoryResult*> recommendedResults() const { return results_.resultsOf(RiskLevel::safe); }
  std::vector<const CategoryResult*> reviewResults() const { return results_.resultsOf(RiskLevel::review); }
  // The categories of `risk` the results screen lists, in catalogue order:
  // those that found something and those left alone while a program runs.
  // They point into scannedCategories(), valid until the results change.
  std::vector<const ScannedCategory*> listedCategories(RiskLevel risk) const {
    return results_.listedCategories(risk, setup_.rules);
  }
  std::int64_t totalBytes() const { return results_.totalBytes(); }
  std::int64_t totalBytes(const CategoryResult& result) const { return results_.totalBytes(result); }
  std::int64_t selectedBytes() const { return results_.selectedBytes(); }
  bool selectionDeletesPermanently() const { return results_.deletesPermanently(); }
  ResultSelection::Removal selectionRemoval() const { return results_.removal(); }
  std::int64_t bytesStillInTrash() const { return followUps_.bytesStillInTrash(); }

  // Cleaning and the follow-ups of the last report.
  void cleanSelection();
  // Moves `tasks` to the Trash, then uninstalls `uninstalls` (user Flatpaks).
  void runCleanup(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls = {});
  // Stops a running cleanup after its current item; what it did is recorded
  // as usual. (The command line's answer to Ctrl+C; the window lets a
  // cleanup finish.)
  void stopCleanup();
  // Each runs once for a report, and again only on what it left in the
  // Trash (see retryableFollowUp).
  void restoreLastCleanup() { followUps_.restoreLastCleanup(); }
  void removeLastCleanupFromTrash() { followUps_.removeLastCleanupFromTrash(); }
  // Deletes the reminder's items for good, then refreshes. Each follow-up is
  // refused while another one runs (see isFollowUpRunning).
  void removeItemsStillInTrash() { followUps_.removeItemsStillInTrash(); }

  // Dropped or chosen items. Accepted when a scan could start, whatever the
  // catalogue.
  bool canAcceptDrop() const;
  void handleDrop(const std::vector<Path>& urls);
  void chooseItemsToRemove();
  std::vector<RunningApp> runningAppsToQuit(const DropReview& review, const DropSelection& selection) const {
    return drop_.runningAppsToQuit(review, selection);
  }
  // Asks each app to quit, waits a bounded time, then calls `done`.
  void quitApps(std::vector<RunningApp> apps, std::function<void()> done) {
    drop_.quitApps(std::move(apps), std::move(done));
  }
  // Closes the review and cleans the selected entries; a review whose
  // cleanup cannot start now stays open.
  void confirmDropReview(const DropReview& review, const DropSelection& selection);
  void dismissDropReview() { drop_.close(); }

  // Disk, Trash reminder and access.
  void refresh();
  // Called when the application becomes active: fresh probe, then refresh.
  void applicationBecameActive();

  // Installed by the interface: shows the open panel and returns the chosen items.
  void setItemChooser(std::function<std::vector<Path>()> chooser) { drop_.setChooser(std::move(chooser)); }

 signals:
  void phaseChanged();
  void diskChanged();
  void hasFullDiskAccessChanged();
  void scanProgressChanged();
  void cleaningProgressChanged();
  void scanningCategoryTitleChanged();
  void resultsChanged();
  void selectionChanged();
  void lastReportChanged();
  void itemsStillInTrashChanged();
  void dropReviewChanged();
  void isInspectingDropChanged();
  void canAcceptDropChanged();
  void canScanChanged();
  void historyWriteFailedChanged();
  void isFollowUpRunningChanged();
  void reminderRemovalChanged();
  void isWaitingForHistoryChanged();

 private:
  // Tells observers what one of the parts changed.
  void notify(ModelChange change);
  ChangeNotice notice() {
    return [this](ModelChange change) { notify(change); };
  }
  // Setters that notify only on change.
  void setPhase(Phase value);
  void setDisk(std::optional<DiskSpace> value);
  void setHasFullDiskAccess(bool value);
  // Shows what a scan found, with the recommended items selected.
  void showFindings(ScanFindings found);
  void clearResults();
  // Frees findings a hundred thousand items long on a worker, not here.
  void letGo(std::shared_ptr<const ScanFindings> findings);
  // Tells canAcceptDrop and canScan observers what changed.
  void updateCanStartWork();
  // No scan or cleanup runs and the home is usable: a cleanup may start.
  bool cleanupMayStart() const;
  // Nor an inspection, nor a review waiting for its answer: a scan or a drop
  // may start (a scan only with a usable catalogue).
  bool mayStartWork() const;

  ModelSetup setup_;
  BackgroundWork background_;
  ScanSession scan_;
  ResultSelection results_;
  CleanupSession cleanup_;
  FollowUps followUps_;
  DropSession drop_;
  Phase phase_ = Phase::idle;
  std::optional<DiskSpace> disk_;
  bool hasFullDiskAccess_ = false;
  QTimer* diskTimer_ = nullptr;
  bool lastCanAcceptDrop_ = true;
  bool lastCanScan_ = true;
};

}  // namespace tidemark
