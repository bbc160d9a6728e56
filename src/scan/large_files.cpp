// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/large_files.h"

#include "scan/item_detail.h"
#include "scan/item_walk.h"

namespace tidemark {

// Turns a walk below the root into items for big files, by handing pickItems a picker that refuses
// whatever is not a regular file or is below the threshold. A file exactly at the threshold is
// kept.
std::vector<CleanupItem> largeFiles(const std::filesystem::path& root, std::int64_t threshold,
                                    const std::filesystem::path& home, std::stop_token stop, WorkPool* pool,
                                    UnreadableFolderLog* unreadable, const std::vector<std::filesystem::path>& fenced) {
  const auto pick = [&](const WalkEntry& entry) -> std::optional<CleanupItem> {
    if (!entry.isRegularFile()) return std::nullopt;
    const std::int64_t size = entry.allocatedBytes();
    if (size < threshold) return std::nullopt;
    std::filesystem::path url = entry.path();
    // Built before the return statement, which moves url away. Refused entries never get this far,
    // so no path or detail is made for them.
    std::string detail = fileDetail(url, home, entry.modificationTime());
    return CleanupItem{std::move(url), std::string(entry.name()), size, std::move(detail), CleanupScope::standard()};
  };
  return pickItems(root, std::move(stop), pool, pick, unreadable, fenced);
}

}  // namespace tidemark
