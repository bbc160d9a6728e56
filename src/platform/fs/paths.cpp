// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/paths.h"

#include <algorithm>
#include <cctype>

namespace tidemark {

std::filesystem::path standardized(const std::filesystem::path& path) {
  // Normalising keeps a final slash, so "/a/./b/" becomes "/a/b/" and the loop below then cuts it
  // to "/a/b"; a lone "/" stays.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? std::filesystem::path(".") : std::filesystem::path(text);
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  return !relativePath(path, folder).empty();
}

std::string relativePath(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::string p = standardized(path).string();
  // The added slash keeps "/a/bc" from counting as inside "/a/b". For "/a/b/c" the prefix "/a/b/"
  // is 5 characters long, which leaves "c".
  const std::string f = standardized(folder).string() + '/';
  if (p.size() <= f.size() || p.compare(0, f.size(), f) != 0) return {};
  return p.substr(f.size());
}

std::string lowercaseExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // A name ending in a point has the extension ".", which becomes empty here.
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace tidemark
