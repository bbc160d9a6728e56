// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "format/date_text.h"
#include "format/text_case.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/item_status.h"
#include "platform/fs/unique_fd.h"
#include "rules/judged_path.h"
#include "rules/safety_rules.h"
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

// Each child costs one statx: its status answers the safety rules, the owner,
// the date, the size of anything but a folder and the identity.
CleanupItem childItem(const fs::path& url, std::string name, const ItemStatus* status, bool offered) {
  CleanupItem item{url, std::move(name), kNotMeasured, std::nullopt, CleanupScope::standard()};
  if (status == nullptr) return item;
  item.detail = formatMediumDate(status->modified);
  if (!offered) return item;
  if (!status->isFolder()) item.size = status->isLink() ? 0 : status->allocatedBytes;
  item.identity = status->identity;
  return item;
}

std::size_t entryCount(const fs::path& folder) {
  std::size_t count = 0;
  const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd) forEachEntryAt(folderFd.get(), [&count](const FolderEntry&) { return ++count, true; });
  return count;
}

// Offered items pass the safety rules and take up space; one gone since its
// status was read is not offered.
void keepOffered(std::vector<CleanupItem>& items) {
  std::erase_if(items, [](const CleanupItem& item) { return item.size <= 0 || !item.identity; });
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
  children(root, rule, std::move(stop), pool, items, notOwned, false);
  return items;
}

void Scanner::offeredChildren(const std::vector<fs::path>& roots, const CategoryRule& rule, std::stop_token stop,
                              WorkPool* pool, RuleScan& found, const std::function<void()>& rootDone) const {
  // Room for them all at once, and for the rule's files that join them: a
  // folder may hold a great many, and growing the list would hold it one and
  // a half times over.
  std::size_t room = found.items.size() + rule.files.value_or(std::vector<std::string>{}).size();
  for (const fs::path& root : roots) room += entryCount(root);
  found.items.reserve(room);
  for (const fs::path& root : roots) {
    children(root, rule, stop, pool, found.items, &found.notOwned, true);
    if (rootDone) rootDone();
  }
}

void Scanner::children(const fs::path& root, const CategoryRule& rule, std::stop_token stop, WorkPool* pool,
                       std::vector<CleanupItem>& items, std::vector<CleanupItem>* notOwned, bool offered) const {
  std::vector<CleanupItem> others;
  const UniqueFd folderFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd) {
    if (unreadable) unreadable->addFailure(root, errno);
    return;
  }
  const JudgedFolder folder(root, home);
  const std::set<std::string> excluded = exclusionSet(rule);
  const bool skipRunning = rule.skipRunningApps.value_or(false);
  const uid_t user = ::getuid();
  forEachEntryAt(folderFd.get(), [&](const FolderEntry& entry) {
    if (stop.stop_requested()) return false;
    std::string name(entry.name);
    if (std::find(ignoredNames().begin(), ignoredNames().end(), name) != ignoredNames().end()) return true;
    const std::string lower = lowercased(name);
    if (excluded.contains(lower)) return true;
    if (skipRunning && isNamedAfterRunningApp(lower, runningAppIDs)) return true;
    const fs::path child = root / name;
    const JudgedPath judged(folder, child, statusAt(folderFd.get(), name.c_str()));
    // Measuring would walk into it: a portal, a remote or a system folder.
    if (crossesMount(judged, layout.safety)) return true;
    const ItemStatus* status = judged.status();
    const bool owned = status != nullptr && status->owner == user;
    if (!owned && notOwned == nullptr) return true;
    if (offered && !isSafeToRemove(judged, layout.safety)) return true;
    (owned ? items : others).push_back(childItem(child, std::move(name), status, offered));
    return true;
  });
  measureItems(items, stop, pool, unreadable.get());
  if (offered) keepOffered(items);
  if (notOwned != nullptr && !others.empty()) {
    measureItems(others, std::move(stop), pool, unreadable.get());
    if (offered) keepOffered(others);
    notOwned->insert(notOwned->end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  }
}

}  // namespace tidemark
