#include "scan/files_by_extension.h"

#include <algorithm>
#include <set>
#include <string>

#include "format/text_case.h"
#include "scan/allocated_size.h"
#include "scan/item_detail.h"
#include "scan/tree_walk.h"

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
                                          const std::filesystem::path& home, std::stop_token stop) {
  std::vector<CleanupItem> items;
  std::set<std::string> extensions;
  for (const std::string& ext : rule.extensions.value_or(std::vector<std::string>{})) extensions.insert(lowercased(ext));
  if (extensions.empty()) return items;
  walkTree(root, {.skipHidden = true, .skipPackageContents = true}, stop, [&](const WalkEntry& entry) {
    if (!entry.isRegularFile() && !entry.isPackage()) return WalkAction::proceed;
    if (!extensions.contains(lowerExtension(entry.name()))) return WalkAction::proceed;
    std::filesystem::path url = entry.path();
    // A package counts as one document: everything inside it is its size.
    const std::int64_t size = entry.isRegularFile() ? entry.allocatedBytes() : allocatedSize(url, stop);
    std::string detail = fileDetail(url, home, entry.modificationTime());
    items.push_back({std::move(url), std::string(entry.name()), size, std::move(detail), CleanupScope::standard()});
    return WalkAction::proceed;
  });
  return items;
}

}  // namespace tidemark
