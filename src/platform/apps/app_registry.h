// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// The folders that hold installed applications, in search order: the two
// folders apps may be removed from (/Applications, ~/Applications), then
// /System/Applications, /Library/Printers, /Library/Image Capture and
// /Library/Application Support.
std::vector<std::filesystem::path> installedApplicationFolders(const std::filesystem::path& home);

// One item named like an app bundle (*.app, any case) met in a folder.
struct InstalledApp {
  std::filesystem::path path;
  std::optional<std::string> bundleID;  // read through a link; absent when there is none
  bool isLink = false;                  // a symbolic link, not a bundle of its own
};

// The bundles and links named *.app below `folders`, in walk order: one walk
// of each folder that never enters packages, hidden folders or links.
// Unreadable parts are skipped.
std::vector<InstalledApp> findInstalledApps(const std::vector<std::filesystem::path>& folders);

// The applications the system knows, by bundle identifier.
class AppRegistry {
 public:
  virtual ~AppRegistry() = default;

  // What the installed-application folders hold.
  virtual std::vector<InstalledApp> installedApps() const = 0;
  // Every application bundle registered with this identifier (compared
  // without regard to case), possibly none.
  virtual std::vector<std::filesystem::path> applicationsWithBundleIdentifier(std::string_view bundleID) const = 0;
};

// Linux: the .app bundles found in the installed-application folders (not
// inside other packages, not in hidden folders, not links) and directly in
// ~/.Trash. The folders are walked once, at the first question, and every
// answer comes from that walk: make one for each search, so a search asking
// about many identifiers costs one walk and never sees a stale list.
class FolderAppRegistry : public AppRegistry {
 public:
  explicit FolderAppRegistry(const std::filesystem::path& home);
  FolderAppRegistry(std::vector<std::filesystem::path> folders, std::filesystem::path trash);

  std::vector<InstalledApp> installedApps() const override;
  std::vector<std::filesystem::path> applicationsWithBundleIdentifier(std::string_view bundleID) const override;

 private:
  struct Walk {
    std::vector<InstalledApp> installed;
    std::vector<InstalledApp> trashed;  // directly in the Trash
  };
  const Walk& walk() const;

  std::vector<std::filesystem::path> folders_;
  std::filesystem::path trash_;
  mutable std::once_flag walked_;
  mutable Walk walk_;
};

}  // namespace tidemark
