#include "scan/large_files.h"

#include "scan/item_detail.h"
#include "scan/tree_walk.h"

namespace tidemark {

std::vector<CleanupItem> largeFiles(const std::filesystem::path& root, std::int64_t threshold,
                                    const std::filesystem::path& home, std::stop_token stop) {
  std::vector<CleanupItem> items;
  walkTree(root, {.skipHidden = true, .skipPackageContents = true}, std::move(stop), [&](const WalkEntry& entry) {
    if (!entry.isRegularFile()) return WalkAction::proceed;
    const std::int64_t size = entry.allocatedBytes();
    if (size >= threshold) {
      std::filesystem::path url = entry.path();
      std::string detail = fileDetail(url, home, entry.modificationTime());
      items.push_back({std::move(url), std::string(entry.name()), size, std::move(detail), CleanupScope::standard()});
    }
    return WalkAction::proceed;
  });
  return items;
}

}  // namespace tidemark
