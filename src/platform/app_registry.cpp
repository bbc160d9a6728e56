/*
 * Finds application bundles by walking folders on disk and picks out those that carry a given
 * bundle identifier. A query goes through the registry's folders in order, handing each bundle
 * found to a callback that compares identifiers, then looks at the top level of the Trash. Nothing
 * is kept between queries, so each one pays for a full walk and sees the disk as it is then.
 */
#include "platform/app_registry.h"

#include "platform/bundle_info.h"
#include "platform/package_kind.h"
#include "platform/paths.h"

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
}  // namespace

std::vector<fs::path> installedApplicationFolders(const fs::path& home) {
  return {"/Applications",  standardized(home) / "Applications", "/System/Applications",
          "/Library/Printers", "/Library/Image Capture",         "/Library/Application Support"};
}

void forEachAppBundle(const fs::path& folder, const std::function<void(const fs::path&)>& visit) {
  std::error_code ec;
  // A folder that is missing sets ec instead of throwing, and the loop below does not start.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    std::error_code kindError;
    // is_directory follows links, so a link to a folder has to be ruled out separately.
    if (!it->is_directory(kindError) || it->is_symlink(kindError)) continue;
    // Must come before the next increment, which would otherwise step inside. The bundle itself is
    // still visited.
    if (name.starts_with('.') || hasPackageExtension(name)) it.disable_recursion_pending();
    if (!name.starts_with('.') && lowercaseExtension(path) == "app") visit(path);
  }
}

FolderAppRegistry::FolderAppRegistry(const fs::path& home)
    : FolderAppRegistry(installedApplicationFolders(home), standardized(home) / ".Trash") {}

FolderAppRegistry::FolderAppRegistry(std::vector<fs::path> folders, fs::path trash)
    : folders_(std::move(folders)), trash_(std::move(trash)) {}

std::vector<fs::path> FolderAppRegistry::applicationsWithBundleIdentifier(std::string_view bundleID) const {
  const std::string wanted = foldCase(bundleID);
  std::vector<fs::path> apps;
  // A bundle without a readable identifier matches nothing.
  const auto consider = [&](const fs::path& bundle) {
    const auto identifier = bundleIdentifier(bundle);
    if (identifier && foldCase(*identifier) == wanted) apps.push_back(bundle);
  };
  for (const fs::path& folder : folders_) forEachAppBundle(folder, consider);
  // Apps in the Trash stay registered until the Trash is emptied.
  std::error_code ec;
  // Not recursive: an app within a trashed folder is not found.
  for (fs::directory_iterator it(trash_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    if (it->is_directory(kindError) && !it->is_symlink(kindError) && lowercaseExtension(it->path()) == "app") {
      consider(it->path());
    }
  }
  return apps;
}

}  // namespace tidemark
