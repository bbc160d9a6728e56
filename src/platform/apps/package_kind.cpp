// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/package_kind.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/fs/paths.h"

namespace tidemark {

namespace {
// Entries must be lower case and without the point, since the lookup lower-cases the extension and
// compares whole strings. An entry longer than 13 characters would never match unless kLongest
// grows with it.
constexpr std::array<std::string_view, 26> kPackageExtensions = {
    "app",           "appex",      "bundle",   "framework",   "plugin",     "kext",      "xpc",
    "pkg",           "mpkg",       "prefpane", "qlgenerator", "mdimporter", "saver",     "photoslibrary",
    "imovielibrary", "fcpbundle",  "logicx",   "band",        "rtfd",       "xcodeproj", "xcworkspace",
    "xcarchive",     "playground", "key",      "pages",       "numbers",
};
// Longest entry above; longer extensions cannot match.
constexpr std::size_t kLongest = 13;
}  // namespace

bool hasPackageExtension(std::string_view name) {
  // Same rule as a path's extension: a leading point alone (".app") is no extension.
  const std::size_t dot = name.rfind('.');
  // For "Foo.app" the last point is at 3, leaving "app"; "archive.tar.app" is judged by "app" too,
  // because the search runs from the end.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = name.substr(dot + 1);
  // The upper bound also keeps the lower-casing below inside its 13-byte array; a name ending in a
  // point has an empty extension and stops here.
  if (ext.empty() || ext.size() > kLongest) return false;
  char lower[kLongest];
  std::transform(ext.begin(), ext.end(), lower, [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view key(lower, ext.size());
  return std::find(kPackageExtensions.begin(), kPackageExtensions.end(), key) != kPackageExtensions.end();
}

bool isPackage(const std::filesystem::path& url) {
  struct stat st {};
  // A failed lstat gives false before the name is looked at.
  return ::lstat(url.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         hasPackageExtension(standardized(url).filename().native());
}

}  // namespace tidemark
