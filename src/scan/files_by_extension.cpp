// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/files_by_extension.h"

#include <algorithm>
#include <set>
#include <string>

#include "format/text_case.h"
#include "scan/item_detail.h"
#include "scan/item_walk.h"

namespace tidemark {

namespace {

// The name's extension, lower-cased: the text after its last point, none for
// a name whose only point leads it. ICU only for the rare non-ASCII one.
std::string lowerExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  const bool ascii = std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return c < 0x80; });
  if (!ascii) return lowercased(ext);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

}  // namespace

std::vector<CleanupItem> filesByExtension(const std::filesystem::path& root, const CategoryRule& rule,
                                          const std::filesystem::path& home, std::stop_token stop, WorkPool* pool,
                                          UnreadableFolderLog* unreadable,
                                          const std::vector<std::filesystem::path>& fenced) {
  std::set<std::string> extensions;
  for (const std::string& ext : rule.extensions.value_or(std::vector<std::string>{}))
    extensions.insert(lowercased(ext));
  if (extensions.empty()) return {};
  const auto pick = [&](const WalkEntry& entry) -> std::optional<CleanupItem> {
    if (!entry.isRegularFile() && !entry.isPackage()) return std::nullopt;
    if (!extensions.contains(lowerExtension(entry.name()))) return std::nullopt;
    std::filesystem::path url = entry.path();
    // A package counts as one document: everything inside it is its size, measured after the walk.
    const std::int64_t size = entry.isRegularFile() ? entry.allocatedBytes() : kNotMeasured;
    std::string detail = fileDetail(url, home, entry.modificationTime());
    return CleanupItem{std::move(url), std::string(entry.name()), size, std::move(detail), CleanupScope::standard()};
  };
  auto items = pickItems(root, stop, pool, pick, unreadable, fenced);
  measureItems(items, std::move(stop), pool, unreadable);
  return items;
}

}  // namespace tidemark
