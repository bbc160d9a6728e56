// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/orphan_finder.h"

#include <algorithm>
#include <map>

#include "format/text_case.h"
#include "platform/apps/bundle_info.h"
#include "platform/fs/folder_entries.h"
#include "rules/safety_rules.h"
#include "scan/item_walk.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Groups entries of the home's Library under the bundle identifiers their names yield, and returns
// those whose app can no longer be traced. OrphanFinder::find drives it: candidateID reads the
// names, Candidates groups them, isOrphan judges each identifier, isSafeLeftover each path, and
// measureItems fills in the sizes last. Identifiers keep their own case while grouped and are
// lowercased for comparison, so knownAppIDs must already be lower case.
constexpr std::array<std::string_view, 3> kSuffixesOfOtherPlaces = {".binarycookies", ".plist", ".savedState"};
constexpr std::array<std::string_view, 3> kGroupPrefixes = {"group.", "groups.", "systemgroup."};
constexpr std::array<std::string_view, 9> kSecondLevelWords = {"co",  "com", "ac",  "or", "ne",
                                                               "net", "org", "gov", "edu"};
constexpr std::string_view kGroupContainers = "Library/Group Containers";

bool startsWithAny(std::string_view text, const auto& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return text.starts_with(p); });
}

// The pieces are views into text, which must outlive them. "a..b" gives "a", "", "b" with
// keepEmpty and "a", "b" without.
std::vector<std::string_view> splitAtPoints(std::string_view text, bool keepEmpty) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    if (dot == std::string_view::npos) return pieces;
    start = dot + 1;
  }
}

// Identifier -> its entries in the order found, plus the identifiers proven.
struct Candidates {
  std::map<std::string, std::vector<fs::path>> entries;
  std::set<std::string> proven;

  void add(const std::string& id, fs::path url, bool proves) {
    entries[id].push_back(std::move(url));
    // One proving entry is enough for the whole identifier: its entries in places that prove
    // nothing, such as Library/Caches, then count as well.
    if (proves) proven.insert(id);
  }
};

}  // namespace

const std::array<OrphanFinder::Location, 11>& OrphanFinder::locations() {
  // The size must equal the number of rows: a spare row would have an empty folder, which find
  // would take for the home itself.
  static constexpr std::array<Location, 11> table = {{
      {"Library/Application Support", "", false, false},
      {"Library/Application Scripts", "", true, false},
      {"Library/Caches", "", false, false},
      {"Library/Containers", "", true, true},
      {"Library/Cookies", ".binarycookies", false, false},
      {"Library/HTTPStorages", "", true, false},
      {"Library/HTTPStorages", ".binarycookies", true, false},
      {"Library/Logs", "", false, false},
      {"Library/Preferences", ".plist", false, false},
      {"Library/Saved Application State", ".savedState", true, false},
      {"Library/WebKit", "", true, false},
  }};
  return table;
}

std::set<std::string> installedAppIDs(const std::vector<InstalledApp>& apps) {
  std::set<std::string> ids;
  for (const InstalledApp& app : apps) {
    const std::string name = app.path.filename().string();
    // The length test refuses a folder named just ".app".
    if (app.bundleID && name.size() > 4 && name.ends_with(".app")) ids.insert(lowercased(*app.bundleID));
  }
  return ids;
}

std::set<std::string> installedAppIDs(const std::vector<fs::path>& folders) {
  return installedAppIDs(findInstalledApps(folders));
}

std::set<std::string> installedAppIDs(const fs::path& home) {
  return installedAppIDs(installedApplicationFolders(home));
}

bool looksLikeBundleID(std::string_view text) {
  // Empty pieces are kept so that "com..editor" is seen to have one and is refused, rather than
  // passing for a shorter name.
  const auto pieces = splitAtPoints(text, true);
  if (pieces.size() < 3) return false;
  const auto isLowerLetter = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto isAllowed = [&](char c) {
    return isLowerLetter(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  const std::string_view first = pieces.front();
  if (first.size() < 2 || first.size() > 6 || !std::all_of(first.begin(), first.end(), isLowerLetter)) return false;
  return std::all_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
    return !piece.empty() && std::all_of(piece.begin(), piece.end(), isAllowed);
  });
}

std::optional<std::string> candidateID(std::string_view name, std::string_view suffix) {
  std::string_view base = name;
  if (!suffix.empty()) {
    if (!base.ends_with(suffix)) return std::nullopt;
    base.remove_suffix(suffix.size());
  } else if (std::any_of(kSuffixesOfOtherPlaces.begin(), kSuffixesOfOtherPlaces.end(),
                         [&](std::string_view s) { return base.ends_with(s); })) {
    // Such names are left to the row that asks for their suffix. Otherwise
    // "com.example.app.binarycookies" in Library/HTTPStorages would also count as an identifier of
    // its own.
    return std::nullopt;
  }
  // Take off a developer team prefix ("ABCDE12345.com.example.app").
  const std::size_t lead = std::min(base.find_first_not_of('.'), base.size());
  // Leading points are skipped, so this point ends the first non-empty piece. A name of points
  // alone has none, and base stays whole.
  const std::size_t dot = base.find('.', lead);
  if (dot != std::string_view::npos && matchesGroupContainer(base, base.substr(dot + 1))) base = base.substr(dot + 1);
  // Tested after the prefix is off, so that a team prefix does not hide what follows it. The
  // lower-case copy serves these tests only; the identifier is returned as spelled.
  const std::string lower = lowercased(base);
  if (startsWithAny(lower, kGroupPrefixes) || lower.starts_with("com.apple.") ||
      lower.find(".com.apple.") != std::string::npos) {
    return std::nullopt;
  }
  if (!looksLikeBundleID(base)) return std::nullopt;
  return std::string(base);
}

std::string vendorKey(std::string_view identifier) {
  const std::string lower = lowercased(identifier);
  const auto pieces = splitAtPoints(lower, false);
  // Two pieces are kept unless a two-letter start is followed by a listed word.
  // "io.github.someone.app" gives "io.github", so one known app under it keeps the data of all
  // others there.
  std::size_t keep = 2;
  if (pieces.size() >= 3 && pieces[0].size() == 2 &&
      std::find(kSecondLevelWords.begin(), kSecondLevelWords.end(), pieces[1]) != kSecondLevelWords.end()) {
    keep = 3;
  }
  std::string key;
  for (std::size_t i = 0; i < std::min(keep, pieces.size()); ++i) {
    if (i > 0) key += '.';
    key += pieces[i];
  }
  return key;
}

bool isRegisteredApp(const AppRegistry& registry, const std::string& identifier) {
  const auto apps = registry.applicationsWithBundleIdentifier(identifier);
  // A copy lying in the Trash does not count as installed, but one more copy elsewhere does.
  return std::any_of(apps.begin(), apps.end(),
                     [](const fs::path& app) { return app.native().find("/.Trash/") == std::string::npos; });
}

bool OrphanFinder::isOrphan(const std::string& identifier, const std::set<std::string>& knownVendorKeys) const {
  const std::string lower = lowercased(identifier);
  if (lower.starts_with("com.apple.")) return false;
  if (knownVendorKeys.contains(vendorKey(lower))) return false;
  const bool related = std::any_of(knownAppIDs.begin(), knownAppIDs.end(), [&](const std::string& known) {
    // The added point makes matches end at a whole piece: by this test com.example.edit covers
    // com.example.edit.helper but not com.example.editor.
    return known == lower || known.starts_with(lower + ".") || lower.starts_with(known + ".");
  });
  if (related) return false;
  // Inside the struct this name means the member, not the free function. Left empty, it counts as
  // no app registered.
  return !(isRegisteredApp && isRegisteredApp(identifier));
}

std::vector<CleanupItem> OrphanFinder::find(std::stop_token stop, WorkPool* pool) const {
  Candidates candidates;
  for (const Location& location : locations()) {
    if (location.isProtected && !hasFullDiskAccess) continue;
    const fs::path folder = home / location.folder;
    for (const std::string& name : entryNames(folder)) {
      if (const auto id = candidateID(name, location.suffix)) candidates.add(*id, folder / name, location.provesApp);
    }
  }
  if (hasFullDiskAccess) {
    const fs::path folder = home / kGroupContainers;
    for (const std::string& name : entryNames(folder)) {
      const auto id = candidateID(name, "");
      // Every group container taken here proves its app, like a row with provesApp set.
      if (id && matchesGroupContainer(name, *id)) candidates.add(*id, folder / name, true);
    }
  }
  std::set<std::string> knownVendorKeys;
  for (const std::string& id : knownAppIDs) knownVendorKeys.insert(vendorKey(id));

  std::vector<CleanupItem> items;
  for (const auto& [id, urls] : candidates.entries) {
    // Without proof that an app once existed, a folder that merely looks like an identifier is
    // left alone.
    if (!candidates.proven.contains(id)) continue;
    // A stop keeps the items gathered so far, which still go on to measureItems.
    if (stop.stop_requested()) break;
    if (!isOrphan(id, knownVendorKeys)) continue;
    for (const fs::path& url : urls) {
      // Judged entry by entry: a refused path drops out alone, and the identifier's other entries
      // stay.
      if (!isSafeLeftover(url, id, home)) continue;
      items.push_back({url, id, kNotMeasured, locationDetail(url, home), CleanupScope::appLeftover(id)});
    }
  }
  // Measuring comes last, so that no time goes into entries already refused and the pool gets the
  // rest in one call.
  measureItems(items, std::move(stop), pool, unreadable);
  return items;
}

}  // namespace tidemark
