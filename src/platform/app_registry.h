#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace tidemark {

// The folders that hold installed applications, in search order: the two
// folders apps may be removed from (/Applications, ~/Applications), then
// /System/Applications, /Library/Printers, /Library/Image Capture and
// /Library/Application Support.
std::vector<std::filesystem::path> installedApplicationFolders(const std::filesystem::path& home);

// The applications the system knows, by bundle identifier.
class AppRegistry {
 public:
  virtual ~AppRegistry() = default;

  // Where installed applications are looked for.
  virtual std::vector<std::filesystem::path> applicationFolders() const = 0;
  // Every application bundle registered with this identifier (compared
  // without regard to case), possibly none.
  virtual std::vector<std::filesystem::path> applicationsWithBundleIdentifier(std::string_view bundleID) const = 0;
};

// Linux: the .app bundles found in the installed-application folders (not
// inside other packages, not in hidden folders) and directly in ~/.Trash.
// Looks afresh on every query, so it never answers from a stale list.
class FolderAppRegistry : public AppRegistry {
 public:
  explicit FolderAppRegistry(const std::filesystem::path& home);
  FolderAppRegistry(std::vector<std::filesystem::path> folders, std::filesystem::path trash);

  std::vector<std::filesystem::path> applicationFolders() const override { return folders_; }
  std::vector<std::filesystem::path> applicationsWithBundleIdentifier(std::string_view bundleID) const override;

 private:
  std::vector<std::filesystem::path> folders_;
  std::filesystem::path trash_;
};

// Calls `visit` with every folder named *.app (any case) below `folder`, not
// entering packages or hidden folders and not following links. Unreadable
// parts are skipped.
void forEachAppBundle(const std::filesystem::path& folder,
                      const std::function<void(const std::filesystem::path&)>& visit);

}  // namespace tidemark
