/*
 * Turns the direct children of one folder into cleanup items. Each child must pass the name, mount
 * and ownership tests before an item is made for it, and sizes are measured only once the list is
 * complete, so nothing is walked for a child that was turned down. Exclusions and running apps are
 * compared in lower case, so the running identifiers have to be lower-cased already.
 */
#include <algorithm>
#include <set>

#include "format/date_text.h"
#include "format/text_case.h"
#include "rules/safety_rules.h"
#include "scan/allocated_size.h"
#include "scan/item_detail.h"
#include "scan/item_walk.h"
#include "scan/scanner.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// A child named after a running app, or after one of its helpers
// ("com.example.editor.agent"), belongs to that app while it runs.
bool isNamedAfterRunningApp(const std::string& lowerName, const std::set<std::string>& runningAppIDs) {
  return std::any_of(runningAppIDs.begin(), runningAppIDs.end(), [&](const std::string& id) {
    // The character after the identifier must be a point or the end: "com.example.editor" claims
    // "com.example.editor.agent" but not "com.example.editor2", whose character 18 is "2".
    return lowerName.size() >= id.size() && lowerName.compare(0, id.size(), id) == 0 &&
           (lowerName.size() == id.size() || lowerName[id.size()] == '.');
  });
}

std::set<std::string> exclusionSet(const CategoryRule& rule) {
  std::set<std::string> excluded;
  for (const std::string& name : rule.excludeNames.value_or(std::vector<std::string>{})) {
    excluded.insert(lowercased(name));
  }
  return excluded;
}

}  // namespace

const std::array<std::string_view, 2>& ignoredNames() {
  static constexpr std::array<std::string_view, 2> names = {".DS_Store", ".localized"};
  return names;
}

std::vector<CleanupItem> Scanner::directoryChildren(const fs::path& root, const CategoryRule& rule,
                                                    std::stop_token stop, WorkPool* pool,
                                                    std::vector<CleanupItem>* notOwned) const {
  std::vector<CleanupItem> items;
  std::vector<CleanupItem> others;
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  // A root that cannot be opened gives an empty list, and its error code goes to the log when
  // there is one.
  if (ec) {
    if (unreadable) unreadable->addFailure(root, ec.value());
    return items;
  }
  const std::set<std::string> excluded = exclusionSet(rule);
  const bool skipRunning = rule.skipRunningApps.value_or(false);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (stop.stop_requested()) break;
    const fs::path& child = it->path();
    const std::string name = child.filename().string();
    if (std::find(ignoredNames().begin(), ignoredNames().end(), name) != ignoredNames().end()) continue;
    const std::string lower = lowercased(name);
    if (excluded.contains(lower)) continue;
    if (skipRunning && isNamedAfterRunningApp(lower, runningAppIDs)) continue;
    // Measuring would walk into it: a portal, a remote or a system folder.
    if (crossesMount(child, home, layout.safety)) continue;
    const bool owned = isOwnedByCurrentUser(child);
    // Without a list to receive them, children of other users are dropped here, before any time is
    // spent measuring them.
    if (!owned && notOwned == nullptr) continue;
    std::optional<std::string> detail;
    if (const auto modified = modificationTime(child)) detail = formatMediumDate(*modified);
    (owned ? items : others).push_back({child, name, kNotMeasured, std::move(detail), CleanupScope::standard()});
  }
  // The stop token is copied here because the second batch may still need it.
  measureItems(items, stop, pool, unreadable.get());
  if (notOwned != nullptr && !others.empty()) {
    measureItems(others, std::move(stop), pool, unreadable.get());
    notOwned->insert(notOwned->end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  }
  return items;
}

}  // namespace tidemark
