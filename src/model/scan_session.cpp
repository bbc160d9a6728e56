// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {

// Places compared as paths compare, component by component ("a//b" is
// "a/b"), read from the claimed items themselves, which stay where the
// findings keep them until the scan ends: a rule may find a great many.
struct PlaceHash {
  std::size_t operator()(const CleanupItem* item) const {
    std::size_t hash = 14695981039346656037ull;
    char last = 0;
    for (const char c : item->url.native()) {
      if (c == '/' && last == '/') continue;
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      last = c;
    }
    return hash;
  }
};
struct SamePlace {
  bool operator()(const CleanupItem* a, const CleanupItem* b) const {
    const std::string_view x = a->url.native();
    const std::string_view y = b->url.native();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < x.size() && j < y.size()) {
      if (x[i] != y[j]) return false;
      const bool slash = x[i] == '/';
      ++i;
      ++j;
      while (slash && i < x.size() && x[i] == '/') ++i;
      while (slash && j < y.size() && y[j] == '/') ++j;
    }
    return i == x.size() && j == y.size();
  }
};

using SeenItems = std::unordered_set<const CleanupItem*, PlaceHash, SamePlace>;

}  // namespace

// One scan in progress: the rules still to go and what was found so far.
struct ScanSession::Run {
  Scanner scanner;
  std::vector<CategoryRule> rules;
  std::size_t index = 0;
  SeenItems seen;  // each item claimed, in `found`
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

// The items no earlier rule claimed, now claimed. Kept in place; the
// vector's elements must stay where they are from then on.
std::vector<CleanupItem> keepUnseen(SeenItems& seen, std::vector<CleanupItem> items) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (seen.contains(&items[i])) continue;
    if (kept != i) items[kept] = std::move(items[i]);
    seen.insert(&items[kept++]);
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
  return items;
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
    // Not needed any more, and as many as the findings: gone before the selection is made.
    run->seen = {};
    return run->finished(std::move(run->found));
  }
  const CategoryRule& rule = run->rules[run->index];
  setCategoryTitle(categoryText(rule, "title"));
  Scanner scanner = run->scanner;
  // A rule of many places (the developer caches) moves the progress as each is done.
  scanner.placeMeasured = [this, run, index = run->index](std::size_t done, std::size_t places) {
    background_.post([this, run, index, done, places] {
      if (run->stop.stop_requested() || run->index != index) return;
      const double within = static_cast<double>(done) / static_cast<double>(places);
      setProgress((static_cast<double>(index) + within) / static_cast<double>(run->rules.size()));
    });
  };
  // The items a rule found are sorted from those of earlier rules on the
  // worker too: a rule may find a hundred thousand. Rules run one after
  // another, so only this worker touches the items seen. Handed back shared,
  // so the items stay where the seen set points to them.
  const auto scan = [scanner = std::move(scanner), rule, token = run->stop.get_token(), run] {
    auto found = std::make_shared<RuleScan>(scanner.scanRule(rule, token));
    found->items = keepUnseen(run->seen, std::move(found->items));
    found->notOwned = keepUnseen(run->seen, std::move(found->notOwned));
    return found;
  };
  background_.run(scan, [this, run](const std::shared_ptr<RuleScan>& result) {
    RuleScan found = std::move(*result);
    if (run->stop.stop_requested()) return;  // cancelled: publish nothing
    ScannedCategory category{run->index, std::nullopt, std::move(found.notOwned), std::move(found.runningPrograms)};
    if (!found.items.empty()) {
      category.result = run->found.results.size();
      run->found.results.push_back({run->rules[run->index], std::move(found.items)});
    }
    if (category.result || !category.notOwned.empty() || !category.runningPrograms.empty()) {
      run->found.categories.push_back(std::move(category));
    }
    // The next rule is named before the progress moves, so the share done
    // never shows beside the title of a rule already finished.
    if (++run->index < run->rules.size()) setCategoryTitle(categoryText(run->rules[run->index], "title"));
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
