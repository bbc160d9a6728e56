// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cleanup_item.h"
#include "rules/judged_path.h"

namespace tidemark {

// Home-relative places that are never removed, nor anything inside them.
const std::array<std::string_view, 11>& protectedPaths();

// The two folders apps may be removed from: /Applications and ~/Applications.
std::array<std::filesystem::path, 2> applicationFolders(const std::filesystem::path& home);

// The display text of the folder holding `url`: "~/Library/Caches", "~", "/Applications".
std::string locationDetail(const std::filesystem::path& url, const std::filesystem::path& home);

// Not empty, no "/", no leading ".", not "..".
bool isSafePathComponent(std::string_view text);

// True only when the item itself (not followed) is a symbolic link.
bool isSymbolicLink(const std::filesystem::path& url);

// A home-relative place never removed, nor anything in it, except what lies
// inside a folder of it named one of `openFolders` (the cache folders of
// ~/.config on Linux).
struct ProtectedPlace {
  std::string path;
  std::vector<std::string> openFolders = {};
  // Home-relative folders at an exact depth, "*" standing for any one name
  // (".var/app/*/cache"): what lies inside one may go, the folder stays.
  std::vector<std::string> openPaths = {};
};

// The places a home layout never lets go of. The default is the macOS home's
// protectedPaths() and nothing else.
struct SafetyRules {
  std::vector<ProtectedPlace> places = macosPlaces();
  // Also refuse a mount point inside the home and a folder holding one,
  // anything at or below `guardedMounts` (bind mounts share the home's
  // device), and anything on another device than the home unless it lies in
  // one of `userVolumes` on that volume's own device (and outside its trash
  // folders, but for their entries).
  bool sameDeviceOnly = false;
  std::vector<std::filesystem::path> guardedMounts = {};
  std::vector<std::filesystem::path> userVolumes = {};
  // Names of files directly in the home that may go (".xsession-errors"):
  // only regular files, never a folder or a link.
  std::vector<std::string> homeFiles = {};
  // Home-relative folders, protected as a whole, whose direct children an
  // app may still leave behind as its own (~/.config/<app> on Linux): such a
  // child may go as that app's leftover, and nothing deeper.
  std::vector<std::string> leftoverFolders = {};

  static std::vector<ProtectedPlace> macosPlaces();
};

bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home);
bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home, const SafetyRules& rules);
// With sameDeviceOnly, whether the item is a mount point or holds one, lies
// in a guarded mount or a volume's trash folders, or sits on a file system
// the rules do not know: such an item is neither offered nor walked into.
bool crossesMount(const std::filesystem::path& url, const std::filesystem::path& home, const SafetyRules& rules);
bool isSafeLeftover(const std::filesystem::path& url, std::string_view bundleID, const std::filesystem::path& home,
                    const SafetyRules& rules = {});

// The same rules for an item judged once: each reads the facts the item
// holds instead of asking the disk again. The path-taking forms above judge
// the path afresh, so they see what is on disk right then.
bool isSafeToRemove(const JudgedPath& item, const SafetyRules& rules);
bool crossesMount(const JudgedPath& item, const SafetyRules& rules);
bool isSafeLeftover(const JudgedPath& item, std::string_view bundleID, const SafetyRules& rules);
bool isSafeAppBundle(const JudgedPath& item, const std::optional<std::string>& bundleID,
                     const std::optional<std::string>& ownBundleID);
bool passesSafetyRules(const JudgedPath& item, const CleanupScope& scope, const std::optional<std::string>& ownBundleID,
                       const SafetyRules& rules);
// A ten-character team prefix of A-Z/0-9, a point, then exactly bundleID.
bool matchesGroupContainer(std::string_view name, std::string_view bundleID);
bool isSafeAppBundle(const std::filesystem::path& url, const std::optional<std::string>& bundleID,
                     const std::filesystem::path& home, const std::optional<std::string>& ownBundleID);

// The check of the item's scope. For apps the bundle identifier is read from
// the bundle now; `ownBundleID` is this program's identifier.
bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope, const std::filesystem::path& home,
                       const std::optional<std::string>& ownBundleID, const SafetyRules& rules = {});
// As above with the program's own bundle identifier from its Info.plist.
bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope, const std::filesystem::path& home,
                       const SafetyRules& rules = {});

}  // namespace tidemark
