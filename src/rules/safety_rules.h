#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cleanup_item.h"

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
};

// The places a home layout never lets go of. The default is the macOS home's
// protectedPaths() and nothing else.
struct SafetyRules {
  std::vector<ProtectedPlace> places = macosPlaces();
  // Also refuse what lies on another device than the home, and what lies at
  // or below one of `mountPoints` (bind mounts share the home's device).
  bool sameDeviceOnly = false;
  std::vector<std::filesystem::path> mountPoints = {};
  // Home-relative folders (~/.config on Linux) whose children an app's
  // leftovers may be even though the folder is protected: a child named
  // exactly after the leftover's name, and not itself a protected place.
  std::vector<std::string> leftoverFolders = {};

  static std::vector<ProtectedPlace> macosPlaces();
};

bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home);
bool isSafeToRemove(const std::filesystem::path& url, const std::filesystem::path& home, const SafetyRules& rules);
bool isSafeLeftover(const std::filesystem::path& url, std::string_view bundleID,
                    const std::filesystem::path& home, const SafetyRules& rules = {});
// A ten-character team prefix of A-Z/0-9, a point, then exactly bundleID.
bool matchesGroupContainer(std::string_view name, std::string_view bundleID);
bool isSafeAppBundle(const std::filesystem::path& url, const std::optional<std::string>& bundleID,
                     const std::filesystem::path& home, const std::optional<std::string>& ownBundleID);

// The check of the item's scope. For apps the bundle identifier is read from
// the bundle now; `ownBundleID` is this program's identifier.
bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope,
                       const std::filesystem::path& home, const std::optional<std::string>& ownBundleID,
                       const SafetyRules& rules = {});
// As above with the program's own bundle identifier from its Info.plist.
bool passesSafetyRules(const std::filesystem::path& url, const CleanupScope& scope,
                       const std::filesystem::path& home, const SafetyRules& rules = {});

}  // namespace tidemark
