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
  scanned_.clear();
  unreadableFolders_ = {};
  setResults({});
  setSelection({});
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
  Selection selected;
  for (const auto& result : run->found) {
    if (result.rule.risk != RiskLevel::safe) continue;
    for (const auto& item : result.items) selected.insert(item.url);
  }
  scanned_ = std::move(run->scanned);
  unreadableFolders_ = run->scanner.unreadable->folders();
  setResults(std::move(run->found));
  setSelection(std::move(selected));
  setPhase(Phase::results);
}

void AppModel::cancelScan() {
  if (scanTask_) scanTask_->stop.request_stop();
  scanTask_.reset();
  setPhase(Phase::idle);
}

void AppModel::startOver() {
  scanned_.clear();
  unreadableFolders_ = {};
  setResults({});
  setSelection({});
  setLastReport(std::nullopt);
  setHistoryWrite({}, std::nullopt);
  refresh();
  setPhase(Phase::idle);
}

// Selection.

bool AppModel::isFullySelected(const CategoryResult& result) const {
  return std::all_of(result.items.begin(), result.items.end(),
                     [this](const CleanupItem& item) { return isSelected(item.url); });
}

int AppModel::selectedCount(const CategoryResult& result) const {
  return static_cast<int>(std::count_if(result.items.begin(), result.items.end(),
                                        [this](const CleanupItem& item) { return isSelected(item.url); }));
}

void AppModel::setCategorySelected(const CategoryResult& result, bool on) {
  // Changed in place: a category may hold thousands of items, and copying
  // the selection for each change would cost more than the change itself.
  bool changed = false;
  for (const auto& item : result.items) changed |= changeSelection(item.url, on);
  if (changed) emit selectionChanged();
}

void AppModel::setItemSelected(const CleanupItem& item, bool on) {
  if (changeSelection(item.url, on)) emit selectionChanged();
}

bool AppModel::changeSelection(const Path& url, bool on) {
  return on ? selection_.insert(url).second : selection_.erase(url) > 0;
}

// Derived values.

// Pointers into the results, not copies: a category may hold thousands of
// items, and the results screen only reads them while it is built.
std::vector<const CategoryResult*> AppModel::recommendedResults() const {
  std::vector<const CategoryResult*> out;
  for (const CategoryResult& r : results_) {
    if (r.rule.risk == RiskLevel::safe) out.push_back(&r);
  }
  return out;
}

std::vector<const CategoryResult*> AppModel::reviewResults() const {
  std::vector<const CategoryResult*> out;
  for (const CategoryResult& r : results_) {
    if (r.rule.risk == RiskLevel::review) out.push_back(&r);
  }
  return out;
}

std::vector<const AppModel::ScannedCategory*> AppModel::listedCategories(RiskLevel risk) const {
  std::vector<const ScannedCategory*> out;
  for (const ScannedCategory& category : scanned_) {
    const bool shown = category.result || !category.runningPrograms.empty();
    if (shown && setup_.rules[category.rule].risk == risk) out.push_back(&category);
  }
  return out;
}

std::int64_t AppModel::totalBytes() const {
  std::int64_t total = 0;
  for (const auto& result : results_) total += totalSize(result.items);
  return total;
}

std::int64_t AppModel::selectedBytes() const {
  std::int64_t total = 0;
  for (const auto& result : results_) {
    for (const auto& item : result.items) {
      if (isSelected(item.url)) total += item.size;
    }
  }
  return total;
}

bool AppModel::selectionDeletesPermanently() const {
  for (const auto& result : results_) {
    if (result.rule.action != CleanupAction::deletePermanently) continue;
    for (const auto& item : result.items) {
      if (isSelected(item.url)) return true;
    }
  }
  return false;
}

}  // namespace tidemark
