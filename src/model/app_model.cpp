#include "model/app_model.h"

#include <QFile>

#include "clean/history.h"
#include "model/background.h"
#include "model/cleaner_calls.h"
#include "model/model_log.h"
#include "model/scan_run.h"
#include "platform/apps/flatpak_uninstall.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "platform/process/linux_running_apps.h"
#include "platform/process/running_apps.h"
#include "rules/catalogue_file.h"

namespace tidemark {

namespace {
// Bundles on a macOS home; on a Linux one any program (an AppImage, a
// launcher's program, a Flatpak instance).
std::shared_ptr<RunningApps> makeRunningApps(const HomeLayout& layout) {
  if (layout.apps == AppFormat::launchers) return std::make_shared<LinuxRunningApps>();
  return std::make_shared<ProcessRunningApps>();
}
}  // namespace

AppModel::Path AppModel::resolveHome(const AppModelOptions& options) {
  // Without HOME the password database answers; without either the home
  // stays empty and is refused as unknown.
  const Path home = options.home.empty() ? currentUserHome() : options.home;
  return home.empty() ? home : standardized(home);
}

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
  if (!homeProblem_) return {};
  const QString path = QFile::decodeName(QByteArray::fromStdString(home_.string()));
  return describeHomeProblem(*homeProblem_, u'“' + path + u'”');
}

QString AppModel::describeCatalogueProblem(const CatalogueProblem& problem, const QString& shownFile) {
  const QString reason = QString::fromStdString(problem.reason);
  if (problem.kind == CatalogueProblem::Kind::unreadable) {
    return tr("The catalogue %1 cannot be read: %2.").arg(shownFile, reason);
  }
  return tr("The catalogue %1 is not valid: %2.").arg(shownFile, reason);
}

QString AppModel::catalogueProblemText() const {
  if (!catalogueProblem_) return {};
  const QString path = QFile::decodeName(QByteArray::fromStdString(options_.rulesFile.string()));
  return describeCatalogueProblem(*catalogueProblem_, u'“' + path + u'”');
}

AppModel::AppModel(AppModelOptions options, QObject* parent) : QObject(parent), options_(std::move(options)) {
  if (!options_.ownBundleID) options_.ownBundleID = ownBundleIdentifier();
  if (!options_.cleanerCalls) options_.cleanerCalls = std::make_shared<CleanerCalls>();
  if (!options_.diskSpace) options_.diskSpace = currentDiskSpace;
  if (!options_.fullDiskAccessProbe) options_.fullDiskAccessProbe = probeFullDiskAccess;
  if (!options_.environment) options_.environment = processEnvironment;

  // Construction order matters to observers: disk, access, catalogue, home.
  phase_ = Phase::idle;
  home_ = resolveHome(options_);
  homeProblem_ = homeFolderProblem(home_);
  layoutChoice_ = chooseLayout(home_, options_.layout, options_.storedLayout, options_.environment);
  layout_ = makeHomeLayout(layoutChoice_.kind, home_, options_.environment);
  if (options_.rulesFile.empty()) options_.rulesFile = resourcePath(layout_.catalogueFile);
  DecodedCatalogue catalogue = readCatalogue(options_.rulesFile);
  rules_ = std::move(catalogue.rules);
  catalogueProblem_ = std::move(catalogue.problem);
  if (!options_.runningApps) options_.runningApps = makeRunningApps(layout_);
  if (!options_.flatpaks) {
    options_.flatpaks =
        std::make_shared<FlatpakCommand>(options_.environment("PATH").value_or("/usr/local/bin:/usr/bin:/bin"));
  }
  lastCanAcceptDrop_ = canAcceptDrop();
  lastCanScan_ = canScan();
  disk_ = options_.diskSpace(home_);
  hasFullDiskAccess_ = probe();
  if (options_.historyFile.empty()) options_.historyFile = historyURL(home_, options_.ownBundleID);

  diskTimer_ = new QTimer(this);
  diskTimer_->setInterval(static_cast<int>(options_.refreshInterval.count()));
  connect(diskTimer_, &QTimer::timeout, this, &AppModel::refresh);
  diskTimer_->start();
}

AppModel::~AppModel() {
  if (scanTask_) scanTask_->stop.request_stop();
  waitForBackgroundWork();
}

void AppModel::waitForBackgroundWork() {
  for (auto& future : backgroundWork_) future.waitForFinished();
  backgroundWork_.clear();
}

bool AppModel::probe() const {
  if (options_.fullDiskAccess) return *options_.fullDiskAccess;
  // Without such a permission everything the user may read counts as granted.
  if (!layout_.asksFullDiskAccess) return true;
  return options_.fullDiskAccessProbe(home_);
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

void AppModel::setScanProgress(double value) {
  if (scanProgress_ == value) return;
  scanProgress_ = value;
  emit scanProgressChanged();
}

void AppModel::setCleaningProgress(double value) {
  if (cleaningProgress_ == value) return;
  cleaningProgress_ = value;
  emit cleaningProgressChanged();
}

void AppModel::setScanningCategoryTitle(const QString& value) {
  if (scanningCategoryTitle_ == value) return;
  scanningCategoryTitle_ = value;
  emit scanningCategoryTitleChanged();
}

void AppModel::setResults(std::vector<CategoryResult> value) {
  results_ = std::move(value);
  emit resultsChanged();
}

void AppModel::setSelection(Selection value) {
  if (selection_ == value) return;
  selection_ = std::move(value);
  emit selectionChanged();
}

void AppModel::setLastReport(std::optional<CleanupReport> value) {
  if (!value) lastUninstalls_.clear();
  lastFollowUp_.reset();
  lastReport_ = std::move(value);
  ++reportGeneration_;
  emit lastReportChanged();
}

void AppModel::setHistoryWrite(std::error_code error, std::optional<Path> setAside) {
  const bool changed = static_cast<bool>(error) != historyWriteFailed();
  historyWriteError_ = error;
  historySetAsidePath_ = std::move(setAside);
  if (changed) emit historyWriteFailedChanged();
}

void AppModel::setItemsStillInTrash(std::shared_ptr<const std::vector<CleanupLogEntry>> value) {
  std::swap(itemsStillInTrash_, value);
  runInBackground([old = std::move(value)]() mutable { old.reset(); }, [] {});
  emit itemsStillInTrashChanged();
}

void AppModel::setDropReview(std::optional<DropReview> value) {
  dropReview_ = std::move(value);
  if (dropReview_) qCInfo(modelLog) << "drop review" << dropReview_->groups.size() << "groups";
  emit dropReviewChanged();
  updateCanStartWork();
}

void AppModel::setInspectingDrop(bool value) {
  if (isInspectingDrop_ == value) return;
  isInspectingDrop_ = value;
  emit isInspectingDropChanged();
  updateCanStartWork();
}

void AppModel::updateCanStartWork() {
  if (const bool now = canAcceptDrop(); now != lastCanAcceptDrop_) {
    lastCanAcceptDrop_ = now;
    emit canAcceptDropChanged();
  }
  if (const bool now = canScan(); now != lastCanScan_) {
    lastCanScan_ = now;
    emit canScanChanged();
  }
}

void AppModel::setFollowUpRunning(bool value) {
  if (followUpRunning_ == value) return;
  followUpRunning_ = value;
  emit isFollowUpRunningChanged();
}

void AppModel::setReminderRemoval(std::optional<FollowUpOutcome> value) {
  if (!value && !reminderRemoval_) return;
  reminderRemoval_ = std::move(value);
  emit reminderRemovalChanged();
}

void AppModel::setWaitingForHistory(bool value) {
  if (waitingForHistory_ == value) return;
  waitingForHistory_ = value;
  emit isWaitingForHistoryChanged();
}

// Disk space, access and the periodic refresh.

void AppModel::refresh() {
  setDisk(options_.diskSpace(home_));
  if (!homeProblem_) reloadItemsStillInTrash();
}

void AppModel::applicationBecameActive() {
  setHasFullDiskAccess(probe());
  refresh();
}

}  // namespace tidemark
