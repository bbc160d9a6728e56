// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleanup_index.h"

#include <algorithm>

#include "clean/history.h"

namespace tidemark {

namespace {

// Pairs a hash of each entry with its cleanup's id, from the history or a Trash search, and looks
// ids up by binary search. Builders and lookup must all hash through this function, which zeroes
// the device in its own copy, or equal entries would not match. Sorting has to follow the last
// insertion.
std::size_t hashWithoutDevice(CleanupLogEntry entry) {
  if (entry.trashedIdentity) entry.trashedIdentity->device = 0;
  return hashValue(entry);
}

}  // namespace

CleanupIndex CleanupIndex::of(const std::filesystem::path& historyFile) {
  CleanupIndex index;
  for (const RecordedCleanup& recorded : readHistory(historyFile).all()) {
    // A report without an id is indexed under 0, so a lookup then gives 0, not nullopt.
    const std::int64_t id = recorded.report.id.value_or(0);
    readTrashedEntries(recorded, [&](CleanupLogEntry& entry) {
      if (entry.trashedPath) index.byHash_.emplace_back(hashWithoutDevice(std::move(entry)), id);
      return true;
    });
  }
  index.sort();
  return index;
}

CleanupIndex CleanupIndex::of(const std::vector<CleanupInTrash>& cleanups) {
  CleanupIndex index;
  for (const CleanupInTrash& cleanup : cleanups) {
    for (const CleanupLogEntry& entry : cleanup.entries)
      index.byHash_.emplace_back(hashWithoutDevice(entry), cleanup.id);
  }
  index.sort();
  return index;
}

void CleanupIndex::sort() {
  // The newest report first among equal hashes, as a search of the Trash
  // gives an entry named twice to the newest.
  std::sort(byHash_.begin(), byHash_.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second > b.second; });
}

std::optional<std::int64_t> CleanupIndex::cleanupOf(const CleanupLogEntry& entry) const {
  if (!entry.trashedPath) return std::nullopt;
  const std::size_t hash = hashWithoutDevice(entry);
  // With (5, 9), (5, 3), (8, 4) stored, hash 5 lands on (5, 9) and gives 9; hash 6 lands on (8,
  // 4), which differs, and gives nothing.
  const auto found = std::lower_bound(byHash_.begin(), byHash_.end(), hash,
                                      [](const auto& element, std::size_t value) { return element.first < value; });
  if (found == byHash_.end() || found->first != hash) return std::nullopt;
  return found->second;
}

}  // namespace tidemark
