// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/scanner.h"

#include <algorithm>

#include "format/text_case.h"
#include "rules/safety_rules.h"
#include "scan/files_by_extension.h"
#include "scan/flatpak_app_caches.h"
#include "scan/ios_backups.h"
#include "scan/large_files.h"
#include "scan/named_files.h"
#include "scan/orphan_finder.h"
#include "scan/trash_entries.h"
#include "scan/work_pool.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPlaced = static_cast<std::size_t>(-1);

void append(std::vector<CleanupItem>& items, std::vector<CleanupItem> more) {
  // Taken whole when there is nothing yet: a copy would hold them twice.
  if (items.empty()) {
    items = std::move(more);
    return;
  }
  items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<CleanupItem> findOrphans(const Scanner& scanner, std::stop_token stop, WorkPool& pool) {
  // A fresh registry per search: one walk of the application folders answers
  // the installed identifiers and every registration asked below.
  std::shared_ptr<const AppRegistry> registry = scanner.appRegistry;
  if (!registry) registry = std::make_shared<FolderAppRegistry>(scanner.home);
  std::set<std::string> known = installedAppIDs(registry->installedApps());
  // Running apps count as known even when they lie outside the application folders.
  known.insert(scanner.runningAppIDs.begin(), scanner.runningAppIDs.end());
  const OrphanFinder finder{scanner.home, scanner.hasFullDiskAccess, std::move(known),
                            [registry](const std::string& id) { return isRegisteredApp(*registry, id); },
                            scanner.unreadable.get()};
  return finder.find(std::move(stop), &pool);
}

// Running programs and this program itself claim their folders too.
std::vector<CleanupItem> findUnclaimedAppData(const Scanner& scanner, const CategoryRule& rule, std::stop_token stop,
                                              WorkPool& pool) {
  if (!scanner.appDataClaims) return {};
  UnclaimedAppData search{scanner.home, scanner.layout.xdg, nullptr};
  // The claims are fetched once per search and kept by value. The running identifiers are held by
  // reference, which works because search ends before this function returns. An empty claims
  // function leaves only the running programs as claimants.
  search.isClaimed = [claims = scanner.appDataClaims(), &running = scanner.runningAppIDs](std::string_view name) {
    return (claims && claims(name)) || running.contains(lowercased(name));
  };
  for (const std::string& name : rule.excludeNames.value_or(std::vector<std::string>{})) {
    search.excludedNames.insert(lowercased(name));
  }
  return search.find(std::move(stop), &pool);
}

// The items that may be offered, each stamped with the object it is now so
// that a cleanup later acts on that object alone; one gone meanwhile is not
// offered.
std::vector<CleanupItem> offeredItems(std::vector<CleanupItem> found, const fs::path& home, const SafetyRules& rules) {
  std::vector<CleanupItem> offered;
  for (CleanupItem& item : found) {
    // Drops items that measured zero, as well as any still at kNotMeasured.
    if (item.size <= 0 || !passesSafetyRules(item.url, item.scope, home, rules)) continue;
    item.identity = identityAt(item.url);
    if (item.identity) offered.push_back(std::move(item));
  }
  return offered;
}

// Largest first, equal sizes in the order found. Sorted as sizes and places,
// then put in that order in place: a stable sort of the items themselves
// would hold a second copy of them all for its merges.
void sortLargestFirst(std::vector<CleanupItem>& items) {
  std::vector<std::pair<std::int64_t, std::size_t>> order(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = {-items[i].size, i};
  std::sort(order.begin(), order.end());
  // Each cycle of the permutation once: order[i].second is the item that goes to i.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start].second == start || order[start].second == kPlaced) continue;
    CleanupItem held = std::move(items[start]);
    std::size_t to = start;
    for (std::size_t from = order[to].second; from != start; from = order[to].second) {
      items[to] = std::move(items[from]);
      order[to].second = kPlaced;
      to = from;
    }
    items[to] = std::move(held);
    order[to].second = kPlaced;
  }
}

// The programs of the rule that run now; while one does, the rule finds nothing.
std::vector<std::string> runningOwners(const CategoryRule& rule, const std::set<std::string>& running) {
  std::vector<std::string> owners;
  for (const std::string& name : rule.skipWhileRunning.value_or(std::vector<std::string>{})) {
    if (running.contains(lowercased(name))) owners.push_back(name);
  }
  return owners;
}

// Whether a rule left alone had anything to leave: one of its places exists,
// or it has none (its strategy looks in places of its own).
bool hasSomethingToLeave(const std::vector<fs::path>& roots, const std::vector<fs::path>& files) {
  if (roots.empty() && files.empty()) return true;
  std::error_code error;
  for (const auto* places : {&roots, &files}) {
    for (const fs::path& place : *places) {
      if (fs::exists(fs::symlink_status(place, error))) return true;
    }
  }
  return false;
}

// "$XDG_CACHE_HOME/pip" with its folder, or absent for any other path.
std::optional<fs::path> expandXdgVariable(std::string_view path, const fs::path& home, const XdgDirs& xdg) {
  if (!path.starts_with("$XDG_")) return std::nullopt;
  const std::size_t slash = path.find('/');
  // For "$XDG_CACHE_HOME/pip" the slash is at 15, so 14 characters from position 1 give
  // "XDG_CACHE_HOME", and the text from 16 on is "pip".
  const std::string_view variable = path.substr(1, slash == std::string_view::npos ? path.npos : slash - 1);
  const XdgDirs defaults = XdgDirs::resolve(home, {});
  std::optional<fs::path> folder = xdg.folderOf(variable);
  // An unknown variable is not expanded; expandRulePaths then goes on with the path as written.
  if (!folder) return std::nullopt;
  // A variable known but without a folder falls back to its default below home.
  if (folder->empty()) folder = defaults.folderOf(variable);
  if (slash == std::string_view::npos) return folder;
  return *folder / path.substr(slash + 1);
}

// The real folders inside `folder` whose names do not begin with ".".
std::vector<fs::path> visibleSubfolders(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) continue;
    // symlink_status does not follow links, so a link to a folder is not entered by a "*".
    if (it->symlink_status(ec).type() == fs::file_type::directory) found.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the expansion repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

fs::path expandRulePath(std::string_view path, const fs::path& home) {
  if (path == "~") return home;
  // Both characters are cut off because joining "/x" to home would replace home with the absolute
  // path. Forms such as "~name" are left as they are.
  if (path.starts_with("~/")) return home / path.substr(2);
  return fs::path(path);
}

std::vector<fs::path> expandRulePaths(std::string_view path, const fs::path& home, const XdgDirs& xdg) {
  const fs::path expanded = expandXdgVariable(path, home, xdg).value_or(expandRulePath(path, home));
  // Only a component that is exactly "*" is a wildcard; one such as "a*" is taken literally.
  if (std::find(expanded.begin(), expanded.end(), fs::path("*")) == expanded.end()) return {expanded};
  std::vector<fs::path> places = {fs::path()};
  for (const fs::path& component : expanded) {
    std::vector<fs::path> next;
    for (const fs::path& place : places) {
      if (component != "*") {
        next.push_back(place / component);
        continue;
      }
      for (fs::path& folder : visibleSubfolders(place)) next.push_back(std::move(folder));
    }
    places = std::move(next);
  }
  return places;
}

std::vector<CleanupItem> Scanner::scan(const CategoryRule& rule, std::stop_token stop) const {
  return scanRule(rule, std::move(stop)).items;
}

RuleScan Scanner::scanRule(const CategoryRule& rule, std::stop_token stop) const {
  std::vector<fs::path> roots;
  for (const std::string& path : rule.paths) {
    for (fs::path& root : expandRulePaths(path, home, layout.xdg)) roots.push_back(std::move(root));
  }
  std::vector<fs::path> files;
  for (const std::string& file : rule.files.value_or(std::vector<std::string>{})) {
    for (fs::path& path : expandRulePaths(file, home, layout.xdg)) files.push_back(std::move(path));
  }
  if (std::vector<std::string> owners = runningOwners(rule, runningAppIDs); !owners.empty()) {
    RuleScan waiting;
    if (hasSomethingToLeave(roots, files)) waiting.runningPrograms = std::move(owners);
    return waiting;
  }

  WorkPool pool(threads);
  std::size_t placesDone = 0;
  const auto measured = [&] {
    if (placeMeasured) placeMeasured(++placesDone, roots.size());
  };
  RuleScan found;
  std::vector<CleanupItem>& items = found.items;
  // Items judged as they were found, ahead of those judged below.
  RuleScan judged;
  switch (rule.strategy) {
    case ScanStrategy::directoryChildren: offeredChildren(roots, rule, stop, &pool, judged, measured); break;
    case ScanStrategy::filesByExtension:
      for (const fs::path& root : roots) {
        append(items, filesByExtension(root, rule, home, stop, &pool, unreadable.get(), layout.safety.guardedMounts));
        measured();
      }
      break;
    case ScanStrategy::largeFiles: {
      const std::int64_t threshold = rule.minimumSizeBytes();
      for (const fs::path& root : roots) {
        append(items, largeFiles(root, threshold, home, stop, &pool, unreadable.get(), layout.safety.guardedMounts));
        measured();
      }
      break;
    }
    case ScanStrategy::iOSBackups:
      for (const fs::path& root : roots) append(items, iOSBackups(root, stop, &pool, unreadable.get()));
      break;
    case ScanStrategy::orphanedAppData: items = findOrphans(*this, stop, pool); break;
    case ScanStrategy::freedesktopTrash: items = freedesktopTrashItems(home, stop, &pool, unreadable.get()); break;
    case ScanStrategy::unclaimedAppData: items = findUnclaimedAppData(*this, rule, stop, pool); break;
    case ScanStrategy::flatpakAppCaches: {
      // Each app's caches are left alone while that app runs, and said so.
      FlatpakPlaces places = flatpakPlaces(roots, home, runningAppIDs);
      for (const fs::path& root : places.open)
        append(items, directoryChildren(root, rule, stop, &pool, &found.notOwned));
      found.runningPrograms = std::move(places.runningApps);
      break;
    }
  }

  append(items, namedFiles(files, home));
  for (auto [list, first] : {std::pair{&found.items, &judged.items}, std::pair{&found.notOwned, &judged.notOwned}}) {
    append(*first, offeredItems(std::move(*list), home, layout.safety));
    *list = std::move(*first);
    // Kept as long as the findings are shown: without much room for more.
    if (list->capacity() - list->size() > list->size() / 8) list->shrink_to_fit();
    sortLargestFirst(*list);
  }
  if (rule.strategy == ScanStrategy::largeFiles && items.size() > kLargeFilesLimit) items.resize(kLargeFilesLimit);
  return found;
}

}  // namespace tidemark
