// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/app_model.h"

#include <QFile>

#include "model/model_log.h"

namespace tidemark {

AppModel::Path AppModel::resolveHome(const AppModelOptions& options) { return ModelSetup::resolveHome(options); }

QString AppModel::describeHomeProblem(HomeProblem problem, const QString& shownHome) {
  switch (problem) {
    case HomeProblem::missing: return tr("The home folder %1 does not exist.").arg(shownHome);
    case HomeProblem::notAFolder: return tr("The home folder %1 is not a folder.").arg(shownHome);
    case HomeProblem::symbolicLink:
      return tr("The home folder %1 is a symbolic link, not a real folder.").arg(shownHome);
    case HomeProblem::rootFolder:
      return tr("The home folder %1 is the root of the disk, not a user's home folder.").arg(shownHome);
    case HomeProblem::unknown:
      return tr(
          "HOME is not set and the password database names no home folder for this user; "
          "give one with --home.");
  }
  return {};
}

QString AppModel::homeProblemText() const {
  if (!setup_.homeProblem) return {};
  const QString path = QFile::decodeName(QByteArray::fromStdString(setup_.home.string()));
  return describeHomeProblem(*setup_.homeProblem, u'“' + path + u'”');
}

QString AppModel::describeCatalogueProblem(const CatalogueProblem& problem, const QString& shownFile) {
  const QString reason = QString::fromStdString(problem.reason);
  if (problem.kind == CatalogueProblem::Kind::unreadable) {
    return tr("The catalogue %1 cannot be read: %2.").arg(shownFile, reason);
  }
  return tr("The catalogue %1 is not valid: %2.").arg(shownFile, reason);
}

QString AppModel::catalogueProblemText() const {
  if (!setup_.catalogueProblem) return {};
  const QString path = QFile::decodeName(QByteArray::fromStdString(setup_.options.rulesFile.string()));
  return describeCatalogueProblem(*setup_.catalogueProblem, u'“' + path + u'”');
}

AppModel::AppModel(AppModelOptions options, QObject* parent)
    : QObject(parent),
      setup_(std::move(options)),
      background_(*this),
      scan_(setup_, background_, notice()),
      cleanup_(setup_, background_, notice()),
      followUps_(setup_, background_, notice(), [this] { refresh(); }),
      drop_(setup_, background_, notice()) {
  lastCanAcceptDrop_ = canAcceptDrop();
  lastCanScan_ = canScan();
  disk_ = setup_.options.diskSpace(setup_.home);
  hasFullDiskAccess_ = setup_.probeAccess();

  diskTimer_ = new QTimer(this);
  diskTimer_->setInterval(static_cast<int>(setup_.options.refreshInterval.count()));
  connect(diskTimer_, &QTimer::timeout, this, &AppModel::refresh);
  diskTimer_->start();
}

AppModel::~AppModel() {
  scan_.cancel();
  background_.waitForAll();
}

void AppModel::notify(ModelChange change) {
  switch (change) {
    case ModelChange::scanProgress: return emit scanProgressChanged();
    case ModelChange::scanningCategoryTitle: return emit scanningCategoryTitleChanged();
    case ModelChange::cleaningProgress: return emit cleaningProgressChanged();
    case ModelChange::waitingForHistory: return emit isWaitingForHistoryChanged();
    case ModelChange::historyWriteFailed: return emit historyWriteFailedChanged();
    case ModelChange::lastReport: return emit lastReportChanged();
    case ModelChange::itemsStillInTrash: return emit itemsStillInTrashChanged();
    case ModelChange::followUpRunning: return emit isFollowUpRunningChanged();
    case ModelChange::reminderRemoval: return emit reminderRemovalChanged();
    case ModelChange::dropReview: emit dropReviewChanged(); return updateCanStartWork();
    case ModelChange::inspectingDrop: emit isInspectingDropChanged(); return updateCanStartWork();
  }
}

// Setters: equatable fields notify only on change.

void AppModel::setPhase(Phase value) {
  if (phase_ == value) return;
  phase_ = value;
  qCInfo(modelLog) << "phase" << value;
  emit phaseChanged();
  updateCanStartWork();
}

void AppModel::setDisk(std::optional<DiskSpace> value) {
  if (disk_ == value) return;
  disk_ = value;
  emit diskChanged();
}

void AppModel::setHasFullDiskAccess(bool value) {
  if (hasFullDiskAccess_ == value) return;
  hasFullDiskAccess_ = value;
  emit hasFullDiskAccessChanged();
}

void AppModel::showFindings(ScanFindings found) {
  letGo(results_.setFindings(std::move(found)));
  emit resultsChanged();
  if (results_.selectRecommended()) emit selectionChanged();
}

void AppModel::clearResults() {
  letGo(results_.setFindings({}));
  emit resultsChanged();
  if (results_.clearSelection()) emit selectionChanged();
}

void AppModel::letGo(std::shared_ptr<const ScanFindings> findings) {
  if (!findings || findings->results.empty()) return;
  background_.run([findings = std::move(findings)]() mutable { findings.reset(); }, [] {});
}

void AppModel::updateCanStartWork() {
  if (const bool now = canAcceptDrop(); now != lastCanAcceptDrop_) {
    // Stored before the signal, so a slot that leads back here compares with the new value and
    // does not emit the same change again.
    lastCanAcceptDrop_ = now;
    emit canAcceptDropChanged();
  }
  if (const bool now = canScan(); now != lastCanScan_) {
    lastCanScan_ = now;
    emit canScanChanged();
  }
}

// What may start now.

bool AppModel::mayStartWork() const { return cleanupMayStart() && !drop_.isBusy(); }

// A catalogue that cannot be used would find nothing and call the home tidy.
bool AppModel::canScan() const { return mayStartWork() && !setup_.catalogueProblem; }

// One scan or cleanup at a time.
bool AppModel::cleanupMayStart() const {
  return !setup_.homeProblem && phase_ != Phase::scanning && phase_ != Phase::cleaning;
}

// Scanning and the selection.

void AppModel::startScan() {
  if (!canScan()) return;
  scan_.start([this](ScanFindings found) {
    showFindings(std::move(found));
    setPhase(Phase::results);
  });
  setPhase(Phase::scanning);
  clearResults();
  followUps_.setLastReport(std::nullopt);
  cleanup_.clearHistoryWrite();
  followUps_.clearReminderRemoval();
}

void AppModel::cancelScan() {
  scan_.cancel();
  setPhase(Phase::idle);
}

void AppModel::startOver() {
  clearResults();
  followUps_.setLastReport(std::nullopt);
  cleanup_.clearHistoryWrite();
  refresh();
  setPhase(Phase::idle);
}

void AppModel::setCategorySelected(const CategoryResult& result, bool on) {
  if (results_.setCategorySelected(result, on)) emit selectionChanged();
}

void AppModel::setItemSelected(const CleanupItem& item, bool on) {
  if (results_.setItemSelected(item, on)) emit selectionChanged();
}

// Cleaning.

void AppModel::cleanSelection() { runCleanup(results_.cleanupTasks()); }

void AppModel::runCleanup(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls) {
  if ((tasks.empty() && uninstalls.empty()) || !cleanupMayStart()) return;
  cleanup_.run(std::move(tasks), std::move(uninstalls), [this](CleanupSession::Outcome outcome) {
    followUps_.setLastReport(std::move(outcome.report), std::move(outcome.uninstalled));
    refresh();
    setPhase(Phase::summary);
  });
  followUps_.clearReminderRemoval();
  setPhase(Phase::cleaning);
}

void AppModel::stopCleanup() {
  if (phase_ == Phase::cleaning) cleanup_.stop();
}

// Dropped or chosen items.

// A drop starts work of its own, and its review would replace the one open.
bool AppModel::canAcceptDrop() const { return mayStartWork(); }

void AppModel::handleDrop(const std::vector<Path>& urls) {
  if (canAcceptDrop()) drop_.inspect(urls);
}

void AppModel::chooseItemsToRemove() {
  const std::vector<Path> chosen = drop_.choose();
  if (!chosen.empty()) handleDrop(chosen);
}

void AppModel::confirmDropReview(const DropReview& review, const DropSelection& selection) {
  DropSession::Cleanup cleanup = DropSession::cleanupOf(review, selection);
  // Closing it now would drop the user's choice without a word.
  if (!cleanup.empty() && !cleanupMayStart()) return;
  drop_.close();
  runCleanup(std::move(cleanup.tasks), std::move(cleanup.uninstalls));
}

// Disk space, access and the periodic refresh.

void AppModel::refresh() {
  setDisk(setup_.options.diskSpace(setup_.home));
  if (!setup_.homeProblem) followUps_.reloadItemsStillInTrash();
}

void AppModel::applicationBecameActive() {
  setHasFullDiskAccess(setup_.probeAccess());
  refresh();
}

}  // namespace tidemark
