// The scan road of the model, the selection and the values derived from it.
#include "model/app_model.h"

#include "format/text_case.h"
#include "model/background_work.h"
#include "model/category_text.h"
#include "model/scan_run.h"
#include "platform/process/running_apps.h"
#include "software/app_data_claims.h"

namespace tidemark {

namespace {

// Reads the whole process table, so it runs off the window's thread, on
// values copied from the model.
std::set<std::string> runningAppIDs(const RunningApps& apps, RunningAppKey key,
                                    const std::optional<std::string>& ownBundleID) {
  std::set<std::string> ids;
  if (key == RunningAppKey::processName) ids = apps.processNames();
  for (const auto& app : apps.list()) {
    if (app.bundleIdentifier) ids.insert(lowercased(*app.bundleIdentifier));
  }
  if (ownBundleID) ids.insert(lowercased(*ownBundleID));
  return ids;
}

}  // namespace

bool AppModel::mayStartWork() const { return cleanupMayStart() && !isInspectingDrop_ && !dropReview_; }

// A catalogue that cannot be used would find nothing and call the home tidy.
bool AppModel::canScan() const { return mayStartWork() && !setup_.catalogueProblem; }

void AppModel::startScan() {
  if (!canScan()) return;
  // The scanning screen names the first rule while the running apps are
  // still being listed, never the last one of an earlier scan.
  if (!setup_.rules.empty()) setScanningCategoryTitle(categoryText(setup_.rules.front(), "title"));
  setPhase(Phase::scanning);
  setScanProgress(0);
  clearResults();
  setLastReport(std::nullopt);
  setHistoryWrite({}, std::nullopt);
  setReminderRemoval(std::nullopt);

  auto run = std::make_shared<ScanRun>();
  run->rules = setup_.rules;
  scanTask_ = run;
  const auto list = [apps = setup_.options.runningApps, key = setup_.layout.runningApps,
                     own = setup_.options.ownBundleID] { return runningAppIDs(*apps, key, own); };
  background_.run(list, [this, run, access = setup_.probeAccess()](std::set<std::string> ids) {
    if (run->stop.stop_requested()) return;
    run->scanner = Scanner{setup_.home, std::move(ids), access, setup_.options.appRegistry};
    run->scanner.layout = setup_.layout;
    run->scanner.layout.safety = setup_.safety();
    run->scanner.appDataClaims = [home = setup_.home, environment = setup_.options.environment] {
      SoftwareSources sources;
      if (environment) sources.environment = environment;
      return systemAppDataClaims(home, sources);
    };
    run->scanner.unreadable = std::make_shared<UnreadableFolderLog>();
    scanNextRule(run);
  });
}

void AppModel::scanNextRule(std::shared_ptr<ScanRun> run) {
  if (run->index == run->rules.size()) return finishScan(run);
  const CategoryRule& rule = run->rules[run->index];
  setScanningCategoryTitle(categoryText(rule, "title"));
  const auto scan = [scanner = run->scanner, rule, token = run->stop.get_token()] {
    return scanner.scanRule(rule, token);
  };
  background_.run(scan, [this, run](RuleScan found) {
    if (run->stop.stop_requested()) return;  // cancelled: publish nothing
    ScannedCategory category{run->index, std::nullopt, {}, std::move(found.runningPrograms)};
    if (std::vector<CleanupItem> items = keepUnseen(*run, std::move(found.items)); !items.empty()) {
      category.result = run->found.size();
      run->found.push_back({run->rules[run->index], std::move(items)});
    }
    category.notOwned = keepUnseen(*run, std::move(found.notOwned));
    if (category.result || !category.notOwned.empty() || !category.runningPrograms.empty()) {
      run->scanned.push_back(std::move(category));
    }
    ++run->index;
    setScanProgress(static_cast<double>(run->index) / static_cast<double>(run->rules.size()));
    scanNextRule(run);
  });
}

std::vector<CleanupItem> AppModel::keepUnseen(ScanRun& run, std::vector<CleanupItem> items) {
  std::vector<CleanupItem> kept;
  for (auto& item : items) {
    if (run.seen.insert(item.url).second) kept.push_back(std::move(item));
  }
  return kept;
}

void AppModel::finishScan(const std::shared_ptr<ScanRun>& run) {
  showFindings({std::move(run->found), std::move(run->scanned), run->scanner.unreadable->folders()});
  setPhase(Phase::results);
}

void AppModel::cancelScan() {
  if (scanTask_) scanTask_->stop.request_stop();
  scanTask_.reset();
  setPhase(Phase::idle);
}

void AppModel::startOver() {
  clearResults();
  setLastReport(std::nullopt);
  setHistoryWrite({}, std::nullopt);
  refresh();
  setPhase(Phase::idle);
}

// Selection.

void AppModel::setCategorySelected(const CategoryResult& result, bool on) {
  if (results_.setCategorySelected(result, on)) emit selectionChanged();
}

void AppModel::setItemSelected(const CleanupItem& item, bool on) {
  if (results_.setItemSelected(item, on)) emit selectionChanged();
}

}  // namespace tidemark
