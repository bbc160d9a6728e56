// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/safety_rules.h"

#include <sys/stat.h>

#include <algorithm>

#include "format/text_case.h"
#include "platform/apps/bundle_info.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"

namespace tidemark {

// Decides whether an item may be removed. passesSafetyRules picks the judgement by scope:
// isSafeToRemove for ordinary items, isSafeLeftover for what an app left behind, which starts from
// isSafeToRemove and adds exceptions, and isSafeAppBundle for the app itself. The overloads that
// take a plain path build a JudgedPath and pass it on, so the tests behind them share the facts
// already read. Protected places are compared as text relative to the home, mounts by path and by
// device.
const std::array<std::string_view, 11>& protectedPaths() {
  static constexpr std::array<std::string_view, 11> paths = {
      "Library/Keychains",
      "Library/Mobile Documents",
      "Library/CloudStorage",
      "Library/Mail",
      "Library/Messages",
      "Library/Photos",
      "Library/Calendars",
      "Library/Application Support/AddressBook",
      "Library/Group Containers",
      "Library/Preferences",
      "Pictures/Photos Library.photoslibrary",
  };
  return paths;
}

std::array<std::filesystem::path, 2> applicationFolders(const std::filesystem::path& home) {
  return {std::filesystem::path("/Applications"), standardized(home) / "Applications"};
}

std::string locationDetail(const std::filesystem::path& url, const std::filesystem::path& home) {
  // Names the folder holding the item, not the item: with the home /Users/ann,
  // /Users/ann/Library/Caches/x gives "~/Library/Caches". Outside the home the full folder is
  // shown.
  const std::string folder = standardized(standardized(url).parent_path()).string();
  const std::string h = standardized(home).string();
  // Whole components only, so /Users/annabel is not shown as "~abel" for /Users/ann.
  if (folder == h) return "~";
  if (isInside(folder, h)) return "~/" + relativePath(folder, h);
  return folder;
}

bool isSafePathComponent(std::string_view text) {
  // Any leading dot is refused, hidden names included, so a text that passes stays a single
  // component when it is appended to a folder.
  return !text.empty() && text.find('/') == std::string_view::npos && text.front() != '.' && text != "..";
}

bool isSymbolicLink(const std::filesystem::path& url) {
  struct stat st {};
  // The link itself is examined, not its target; an item that cannot be read counts as no link.
  return ::lstat(url.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<ProtectedPlace> SafetyRules::macosPlaces() {
  std::vector<ProtectedPlace> places;
  for (std::string_view path : protectedPaths()) places.push_back({std::string(path)});
  return places;
}

namespace {
bool startsWithComponents(std::string_view relative, std::string_view entry) {
  // The character after the entry must end a component: "Library/Mail" covers "Library/Mail/V1"
  // but not "Library/Mailbox".
  return relative.size() >= entry.size() && relative.compare(0, entry.size(), entry) == 0 &&
         (relative.size() == entry.size() || relative[entry.size()] == '/');
}

// True when a folder between the place and the item (the item itself not
// counted) bears one of the open names.
bool liesInOpenFolder(std::string_view relative, const ProtectedPlace& place) {
  // Skips the place and its slash. When the item is the place itself, the min keeps substr in
  // range and nothing is left to search.
  std::string_view rest = relative.substr(std::min(relative.size(), place.path.size() + 1));
  // Only components followed by a slash are compared, which leaves the item out. With the place
  // ".config" and the open name "Cache", ".config/app/Cache/x" is open while ".config/app/Cache"
  // stays protected.
  for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string_view folder = rest.substr(0, slash);
    for (const std::string& name : place.openFolders) {
      if (folder == name) return true;
    }
    rest.remove_prefix(slash + 1);
  }
  return false;
}

// True when the item lies strictly inside a folder of the place's open
// paths, matched component by component.
bool liesInOpenPath(std::string_view relative, const ProtectedPlace& place) {
  for (std::string_view pattern : place.openPaths) {
    std::string_view rest = relative;
    bool matches = true;
    while (matches && !pattern.empty()) {
      const std::string_view wanted = pattern.substr(0, pattern.find('/'));
      const std::size_t slash = rest.find('/');
      // The folder itself is no item inside it.
      if (slash == std::string_view::npos) {
        matches = false;
        break;
      }
      const std::string_view name = rest.substr(0, slash);
      // "*" stands for exactly one component and does not match a hidden one.
      matches = wanted == "*" ? !name.empty() && name.front() != '.' : name == wanted;
      // The last component of a pattern has no slash after it; the min then empties the pattern,
      // which ends the loop with a match.
      pattern.remove_prefix(std::min(pattern.size(), wanted.size() + 1));
      rest.remove_prefix(slash + 1);
    }
    if (matches) return true;
  }
  return false;
}

bool isProtected(const std::string& relative, const SafetyRules& rules) {
  for (const ProtectedPlace& place : rules.places) {
    // An open folder or path lifts only the place that lists it; another place covering the same
    // item still protects it.
    if (startsWithComponents(relative, place.path) && !liesInOpenFolder(relative, place) &&
        !liesInOpenPath(relative, place)) {
      return true;
    }
  }
  return false;
}

bool isListedHomeFile(const JudgedPath& item, const std::string& name, const SafetyRules& rules) {
  if (std::find(rules.homeFiles.begin(), rules.homeFiles.end(), name) == rules.homeFiles.end()) return false;
  // The status does not follow links, so a link or a folder bearing a listed name is refused.
  return item.status() != nullptr && item.status()->isRegularFile();
}

bool isOrHolds(const std::filesystem::path& item, const std::vector<std::filesystem::path>& mounts) {
  // A folder above a mount counts as well, since removing it would reach into the mounted file
  // system.
  return std::any_of(mounts.begin(), mounts.end(),
                     [&](const auto& mount) { return item == mount || isInside(mount, item); });
}

// The innermost user volume holding the item, else the home.
std::filesystem::path fileSystemTop(const std::filesystem::path& item, const std::filesystem::path& home,
                                    const SafetyRules& rules) {
  std::filesystem::path top = home;
  for (const auto& volume : rules.userVolumes) {
    // Both folders hold the item, so the longer path is the inner one.
    if (isInside(item, volume) && volume.native().size() > top.native().size()) top = volume;
  }
  return top;
}

// ".Trash" and ".Trash-<uid>" at a volume's top are its Trash: only their
// entries may go, as the Trash's own.
bool liesInVolumeTrash(const std::filesystem::path& item, const std::filesystem::path& top,
                       const std::filesystem::path& home) {
  const std::string relative = relativePath(item, top);
  const std::string_view first = std::string_view(relative).substr(0, relative.find('/'));
  if (first != ".Trash" && !first.starts_with(".Trash-")) return false;
  // True means refused: the Trash folder itself and whatever in it isInFreedesktopTrash does not
  // accept.
  return !isInFreedesktopTrash(item, home);
}

// A direct child of one of the rules' leftover folders that passes every
// other rule once the places holding it no longer count.
bool liesInLeftoverFolder(const JudgedPath& item, const SafetyRules& rules) {
  const std::string parent = relativePath(item.path().parent_path(), item.home());
  if (std::find(rules.leftoverFolders.begin(), rules.leftoverFolders.end(), parent) == rules.leftoverFolders.end()) {
    return false;
  }
  const std::string& relative = item.relative();
  SafetyRules open = rules;
  // A place that is the item itself (~/.config/<x> protected on its own) still holds.
  std::erase_if(open.places, [&](const ProtectedPlace& place) {
    return place.path != relative && startsWithComponents(relative, place.path);
  });
  open.leftoverFolders.clear();
  return isSafeToRemove(item, open);
}
}  // namespace

bool crossesMount(const std::filesystem::path& url, const std::filesystem::path& home, const SafetyRules& rules) {
  if (!rules.sameDeviceOnly) return false;
  return crossesMount(JudgedPath(url, home), rules);
}

bool crossesMount(const JudgedPath& judged, const SafetyRules& rules) {
  if (!rules.sameDeviceOnly) return false;
  const std::filesystem::path& item = judged.path();
  // A mount point, or a folder holding one, is refused for both kinds. They differ below the mount
  // point: items inside a user volume may go on to the tests further down, those inside a guarded
  // mount may not.
  if (isOrHolds(item, rules.guardedMounts) || isOrHolds(item, rules.userVolumes)) return true;
  for (const auto& mount : rules.guardedMounts) {
    if (isInside(item, mount)) return true;
  }
  const std::filesystem::path top = fileSystemTop(item, judged.home(), rules);
  if (top != judged.home() && liesInVolumeTrash(item, top, judged.homeAsGiven())) return true;
  const ItemStatus* status = judged.status();
  // An unreadable item counts as crossing, as does an unreadable top below, so in doubt the item
  // is kept.
  if (status == nullptr) return true;
  const std::optional<std::uint64_t> topDevice = judged.deviceOf(top);
  // Compared with the top of the item's own volume rather than always with the home, or everything
  // on a user volume would be refused. A different device also gives away a mount that neither
  // list names.
  return !topDevice || status->identity.device != *topDevice;
}

bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home) {
  return isSafeToRemove(url, home, SafetyRules{});
}

bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home, const SafetyRules& rules) {
  return isSafeToRemove(JudgedPath(url, home), rules);
}

bool isSafeToRemove(const JudgedPath& item, const SafetyRules& rules) {
  const std::string& relative = item.relative();
  // Empty for the home itself and for everything outside it.
  if (relative.empty()) return false;
  // Items directly inside the home (Documents, Library…) are never removed,
  // but for the files the layout names.
  if (relative.find('/') == std::string::npos) {
    // No link test is needed here: the item must be a regular file, and no folder lies between it
    // and the home.
    return isListedHomeFile(item, relative, rules) && !crossesMount(item, rules);
  }
  // Judged from the text alone, so a protected item is refused before the disk is read.
  if (isProtected(relative, rules)) return false;
  // The link test looks at the item the path names once standardized: the
  // system would resolve "x/.." through x, which may be a link elsewhere.
  if (item.isLink() || item.passesThroughLink()) return false;
  return !crossesMount(item, rules);
}

bool isSafeLeftover(const std::filesystem::path& url, std::string_view bundleID, const std::filesystem::path& home,
                    const SafetyRules& rules) {
  return isSafeLeftover(JudgedPath(url, home), bundleID, rules);
}

bool isSafeLeftover(const JudgedPath& item, std::string_view bundleID, const SafetyRules& rules) {
  // The identifier becomes part of a file name below, so one with a slash or a leading dot is
  // refused before any path is built from it.
  if (!isSafePathComponent(bundleID)) return false;
  if (isSafeToRemove(item, rules)) return true;
  // The exceptions below name places inside the home; with a home of "/"
  // they would be the system's own Library.
  if (item.relative().empty() || item.isLink() || item.passesThroughLink()) return false;
  if (liesInLeftoverFolder(item, rules)) return true;
  const std::filesystem::path library = item.home() / "Library";
  // Lets one file through where Library/Preferences is protected: for "com.example.editor" that is
  // "com.example.editor.plist", not "com.example.editor.helper.plist".
  if (item.path() == library / "Preferences" / (std::string(bundleID) + ".plist")) return true;
  // Direct children only; an item deeper inside a group container is not let through here.
  if (item.path().parent_path() == library / "Group Containers") {
    return matchesGroupContainer(item.path().filename().string(), bundleID);
  }
  return false;
}

bool matchesGroupContainer(std::string_view name, std::string_view bundleID) {
  // Leading dots are dropped, then the name must be ten capitals or digits, a dot and the exact
  // identifier. "ABCDE12345.com.example.editor" matches "com.example.editor";
  // "group.com.example.editor" does not, as "group" has five characters.
  const std::size_t start = name.find_first_not_of('.');
  if (start == std::string_view::npos) return false;
  name.remove_prefix(start);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view team = name.substr(0, dot);
  const std::string_view rest = name.substr(dot + 1);
  if (rest.empty() || team.size() != 10) return false;
  for (char c : team) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return rest == bundleID;
}

bool isSafeAppBundle(const std::filesystem::path& url, const std::optional<std::string>& bundleID,
                     const std::filesystem::path& home, const std::optional<std::string>& ownBundleID) {
  return isSafeAppBundle(JudgedPath(url, home), bundleID, ownBundleID);
}

bool isSafeAppBundle(const JudgedPath& item, const std::optional<std::string>& bundleID,
                     const std::optional<std::string>& ownBundleID) {
  if (lowercaseExtension(item.path()) != "app") return false;
  bool inFolder = false;
  for (const auto& folder : applicationFolders(item.home())) {
    // Links are looked for from the application folder down. The item's own passesThroughLink
    // starts at the home and would find nothing for an app in /Applications, which usually lies
    // outside it.
    inFolder =
        inFolder || (isInside(item.path(), folder) && !passesThroughLinkBelow(item.path(), standardized(folder)));
  }
  if (!inFolder || item.isLink()) return false;
  // Without an identifier there is nothing to compare, so the place alone decides.
  if (!bundleID) return true;
  // Both sides are lowercased, so "Com.Apple.X" is refused like "com.apple.x", and the program
  // recognises itself whatever the case. The dot ending the prefix keeps "com.applesauce.x" out of
  // the match.
  const std::string id = lowercased(*bundleID);
  if (id.rfind("com.apple.", 0) == 0) return false;
  return !(ownBundleID && lowercased(*ownBundleID) == id);
}

bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope, const std::filesystem::path& home,
                       const std::optional<std::string>& ownBundleID, const SafetyRules& rules) {
  return passesSafetyRules(JudgedPath(url, home), scope, ownBundleID, rules);
}

bool passesSafetyRules(const JudgedPath& item, const CleanupScope& scope, const std::optional<std::string>& ownBundleID,
                       const SafetyRules& rules) {
  switch (scope.kind) {
    case CleanupScope::Kind::standard: return isSafeToRemove(item, rules);
    case CleanupScope::Kind::appLeftover: return isSafeLeftover(item, scope.bundleID, rules);
    // The identifier is read from the bundle itself, through the path as given; the scope's own
    // bundleID is not used for this kind.
    case CleanupScope::Kind::application: return isSafeAppBundle(item, bundleIdentifier(item.url()), ownBundleID);
  }
  // A kind without a case above is refused.
  return false;
}

bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope, const std::filesystem::path& home,
                       const SafetyRules& rules) {
  // Only an app's rule asks for the program's own identifier.
  const std::optional<std::string> own =
      scope.kind == CleanupScope::Kind::application ? ownBundleIdentifier() : std::nullopt;
  return passesSafetyRules(url, scope, home, own, rules);
}

}  // namespace tidemark
