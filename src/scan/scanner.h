// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apps/app_registry.h"
#include "rules/category_rule.h"
#include "rules/cleanup_item.h"
#include "rules/home_layout.h"
#include "scan/unclaimed_app_data.h"
#include "scan/unreadable_folders.h"

namespace tidemark {

class WorkPool;

// What one rule found: the items, and those it left out because another
// user owns them (measured and checked the same way, never offered).
struct RuleScan {
  std::vector<CleanupItem> items;
  std::vector<CleanupItem> notOwned;
  // The rule's programs (skipWhileRunning) that run now, as the rule names
  // them: while one does the rule looks at nothing. Empty when none runs, or
  // when none of the rule's places exists, so there is nothing to leave alone.
  // For flatpakAppCaches, the running apps whose places alone were left:
  // the others' items are still found.
  std::vector<std::string> runningPrograms = {};
};

// Applies one catalogue rule to the file system. A plain value made for each
// scan; it only reads.
struct Scanner {
  std::filesystem::path home;
  std::set<std::string> runningAppIDs;  // lower-cased, the program's own included
  bool hasFullDiskAccess = false;
  // Who answers "which apps are registered / installed"; null means the
  // system's own, a FolderAppRegistry of `home` made for each search. Tests
  // pass a double.
  std::shared_ptr<const AppRegistry> appRegistry;
  // Threads a rule is scanned with, the calling one included; 0 means one
  // per core (at least 2). The answer is the same for any number.
  unsigned threads = 0;
  // Where rule paths lead and what the safety rules protect; macOS's by default.
  HomeLayout layout = {};
  // Builds, once per unclaimedAppData rule, the test whether something
  // installed or running still uses a folder name of the home. Null: that
  // strategy finds nothing.
  std::function<NameClaims()> appDataClaims = nullptr;
  // Told of the folders the scan's walks cannot read, from every thread and
  // rule; shared by the copies of one scan. None noted when null.
  std::shared_ptr<UnreadableFolderLog> unreadable = nullptr;
  // Told on the scan's thread each time one more of a rule's places is
  // measured (`done` of `places`), so progress moves within a long rule.
  std::function<void(std::size_t done, std::size_t places)> placeMeasured = nullptr;

  // The rule's items that pass the safety rules, largest first (equal sizes
  // keep the order found); at most 100 for large files. Runs synchronously;
  // a stop request ends the work early and returns what was found so far.
  std::vector<CleanupItem> scan(const CategoryRule& rule, std::stop_token stop = {}) const;
  // The same, with what was left out as another user's.
  RuleScan scanRule(const CategoryRule& rule, std::stop_token stop = {}) const;

  // The children of one folder, for a directoryChildren rule, unfiltered but
  // for those the layout's mount rules refuse, which are never walked into;
  // those another user owns are left out, into `notOwned` when given.
  std::vector<CleanupItem> directoryChildren(const std::filesystem::path& root, const CategoryRule& rule,
                                             std::stop_token stop = {}, WorkPool* pool = nullptr,
                                             std::vector<CleanupItem>* notOwned = nullptr) const;
  // The same children of every root as a scan offers them, added to
  // `found`: only those that pass the safety rules and take up space, each
  // judged from the one status read for it and stamped with its identity.
  // `rootDone` is called as each root is done.
  void offeredChildren(const std::vector<std::filesystem::path>& roots, const CategoryRule& rule, std::stop_token stop,
                       WorkPool* pool, RuleScan& found, const std::function<void()>& rootDone = nullptr) const;

 private:
  void children(const std::filesystem::path& root, const CategoryRule& rule, std::stop_token stop, WorkPool* pool,
                std::vector<CleanupItem>& items, std::vector<CleanupItem>* notOwned, bool offered) const;
};

// One entry of a rule's paths as a location: "~" is the home, "~/x" is x in
// the home, anything else an absolute path.
std::filesystem::path expandRulePath(std::string_view path, const std::filesystem::path& home);
// The same, where a path may also begin with "$XDG_CACHE_HOME",
// "$XDG_CONFIG_HOME", "$XDG_DATA_HOME" or "$XDG_STATE_HOME" (the folder of
// `xdg`, or its default below the home when empty), and a component "*"
// stands for each real, not hidden folder at that place (browser profiles).
// Locations that do not exist are left out when a "*" was expanded.
std::vector<std::filesystem::path> expandRulePaths(std::string_view path, const std::filesystem::path& home,
                                                   const XdgDirs& xdg);

// Child names never reported, compared exactly.
const std::array<std::string_view, 2>& ignoredNames();

// The most items a large-files rule reports.
inline constexpr std::size_t kLargeFilesLimit = 100;

}  // namespace tidemark
