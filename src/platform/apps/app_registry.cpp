// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/app_registry.h"

#include "platform/apps/bundle_info.h"
#include "platform/apps/package_kind.h"
#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {
// Bundle identifiers are ASCII (letters, digits, "-" and "."), so ASCII case
// folding is the whole of it.
std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// `folded` must already be in lower case, since only the app's own identifier is folded here.
// Links never match, so a linked app is not returned a second time under the link's path.
bool isRegisteredAs(const InstalledApp& app, const std::string& folded) {
  return !app.isLink && app.bundleID && foldCase(*app.bundleID) == folded;
}
}  // namespace

// The order here is the order of the results. The Trash is left out and walked separately, which
// keeps trashed apps out of installedApps().
std::vector<fs::path> installedApplicationFolders(const fs::path& home) {
  return {"/Applications",          standardized(home) / "Applications", "/System/Applications", "/Library/Printers",
          "/Library/Image Capture", "/Library/Application Support"};
}

// Lists links as well as real bundles, marked by isLink. A link is listed by its name alone,
// whatever it points to, and the walk does not enter it.
std::vector<InstalledApp> findInstalledApps(const std::vector<fs::path>& folders) {
  std::vector<InstalledApp> apps;
  for (const fs::path& folder : folders) {
    // Made anew for each folder, so a missing or failing one ends its own walk and the next still
    // runs.
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      const std::string name = path.filename().string();
      std::error_code kindError;
      const bool isLink = it->is_symlink(kindError);
      const bool isFolder = !isLink && it->is_directory(kindError);
      // Has to happen before the next increment, which would otherwise enter the folder.
      // "/Applications/.old/Foo.app" is therefore never reached.
      if (isFolder && (name.starts_with('.') || hasPackageExtension(name))) it.disable_recursion_pending();
      if ((isFolder || isLink) && !name.starts_with('.') && lowercaseExtension(path) == "app") {
        apps.push_back({path, bundleIdentifier(path), isLink});
      }
    }
  }
  return apps;
}

FolderAppRegistry::FolderAppRegistry(const fs::path& home)
    : FolderAppRegistry(installedApplicationFolders(home), standardized(home) / ".Trash") {}

FolderAppRegistry::FolderAppRegistry(std::vector<fs::path> folders, fs::path trash)
    : folders_(std::move(folders)), trash_(std::move(trash)) {}

// The first query walks the disk and later ones reuse its result, so an app added afterwards stays
// unknown to this object. call_once makes threads that ask at the same time wait for that one
// walk. The reference is valid as long as the registry.
const FolderAppRegistry::Walk& FolderAppRegistry::walk() const {
  std::call_once(walked_, [this] {
    walk_.installed = findInstalledApps(folders_);
    // Apps in the Trash stay registered until the Trash is emptied; only its top counts.
    std::error_code ec;
    for (fs::directory_iterator it(trash_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kindError;
      if (it->is_directory(kindError) && !it->is_symlink(kindError) && lowercaseExtension(it->path()) == "app") {
        walk_.trashed.push_back({it->path(), bundleIdentifier(it->path()), false});
      }
    }
  });
  return walk_;
}

std::vector<InstalledApp> FolderAppRegistry::installedApps() const { return walk().installed; }

std::vector<fs::path> FolderAppRegistry::applicationsWithBundleIdentifier(std::string_view bundleID) const {
  // Folded once here rather than for each app compared.
  const std::string wanted = foldCase(bundleID);
  std::vector<fs::path> apps;
  // Installed apps come before trashed ones, each list in the order the walk met them. Both come
  // from the same walk.
  for (const auto* list : {&walk().installed, &walk().trashed}) {
    for (const InstalledApp& app : *list) {
      if (isRegisteredAs(app, wanted)) apps.push_back(app.path);
    }
  }
  return apps;
}

}  // namespace tidemark
