#include "model/scan_session.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

#include "format/text_case.h"
#include "model/background_work.h"
#include "model/category_text.h"
#include "model/model_setup.h"
#include "platform/process/running_apps.h"
#include "scan/scanner.h"
#include "software/app_data_claims.h"

namespace tidemark {

// One scan in progress: the rules still to go and what was found so far.
struct ScanSession::Run {
  Scanner scanner;
  std::vector<CategoryRule> rules;
  std::size_t index = 0;
  std::unordered_set<std::string> seen;  // seenKey of each item claimed
  ScanFindings found;
  std::stop_source stop;
  Finished finished;
};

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

// Equal for paths that are equal component by component ("a//b" and "a/b"),
// in the bytes alone.
std::string seenKey(const ItemPath& url) {
  std::string key = url.native();
  key.erase(std::unique(key.begin(), key.end(), [](char a, char b) { return a == '/' && b == '/'; }), key.end());
  return key;
}

// The items no earlier rule claimed, now claimed.
std::vector<CleanupItem> keepUnseen(std::unordered_set<std::string>& seen, std::vector<CleanupItem> items) {
  std::vector<CleanupItem> kept;
  for (auto& item : items) {
    if (seen.insert(seenKey(item.url)).second) kept.push_back(std::move(item));
  }
  return kept;
}

}  // namespace

ScanSession::ScanSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed)
    : setup_(setup), background_(background), changed_(std::move(changed)) {}

ScanSession::~ScanSession() { cancel(); }

void ScanSession::start(Finished finished) {
  // The scanning screen names the first rule while the running apps are
  // still being listed, never the last one of an earlier scan.
  if (!setup_.rules.empty()) setCategoryTitle(categoryText(setup_.rules.front(), "title"));
  setProgress(0);
  auto run = std::make_shared<Run>();
  run->rules = setup_.rules;
  run->finished = std::move(finished);
  run_ = run;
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

void ScanSession::scanNextRule(const std::shared_ptr<Run>& run) {
  if (run->index == run->rules.size()) {
    run->found.unreadable = run->scanner.unreadable->folders();
    return run->finished(std::move(run->found));
  }
  const CategoryRule& rule = run->rules[run->index];
  setCategoryTitle(categoryText(rule, "title"));
  // Handed back shared: the future keeps its result until the next work.
  const auto scan = [scanner = run->scanner, rule, token = run->stop.get_token()] {
    return std::make_shared<RuleScan>(scanner.scanRule(rule, token));
  };
  background_.run(scan, [this, run](const std::shared_ptr<RuleScan>& result) {
    RuleScan found = std::move(*result);
    if (run->stop.stop_requested()) return;  // cancelled: publish nothing
    ScannedCategory category{run->index, std::nullopt, {}, std::move(found.runningPrograms)};
    if (std::vector<CleanupItem> items = keepUnseen(run->seen, std::move(found.items)); !items.empty()) {
      category.result = run->found.results.size();
      run->found.results.push_back({run->rules[run->index], std::move(items)});
    }
    category.notOwned = keepUnseen(run->seen, std::move(found.notOwned));
    if (category.result || !category.notOwned.empty() || !category.runningPrograms.empty()) {
      run->found.categories.push_back(std::move(category));
    }
    ++run->index;
    setProgress(static_cast<double>(run->index) / static_cast<double>(run->rules.size()));
    scanNextRule(run);
  });
}

void ScanSession::cancel() {
  if (run_) run_->stop.request_stop();
  run_.reset();
}

void ScanSession::setProgress(double value) {
  if (progress_ == value) return;
  progress_ = value;
  changed_(ModelChange::scanProgress);
}

void ScanSession::setCategoryTitle(const QString& value) {
  if (categoryTitle_ == value) return;
  categoryTitle_ = value;
  changed_(ModelChange::scanningCategoryTitle);
}

}  // namespace tidemark
