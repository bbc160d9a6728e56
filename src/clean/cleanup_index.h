// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "rules/cleanup_report.h"

namespace tidemark {

struct CleanupInTrash;

// Which recorded cleanup each stored entry belongs to, kept small enough for
// a history of a million items: a hash of each entry, its device aside (the
// same file system may be mounted again), with its cleanup's id.
class CleanupIndex {
 public:
  CleanupIndex() = default;
  // The entries of the history `historyFile` and its overflow that may still
  // be in the Trash.
  static CleanupIndex of(const std::filesystem::path& historyFile);
  // The entries found of `cleanups`, as a search of the Trash found them.
  static CleanupIndex of(const std::vector<CleanupInTrash>& cleanups);

  // The id of the cleanup that recorded `entry` (device aside), if one did.
  std::optional<std::int64_t> cleanupOf(const CleanupLogEntry& entry) const;

 private:
  void sort();

  std::vector<std::pair<std::size_t, std::int64_t>> byHash_;  // sorted
};

}  // namespace tidemark
