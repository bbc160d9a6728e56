// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/cleanup_item.h"
#include "scan/unreadable_folders.h"

namespace tidemark {

// A category as a scan left it: its place in the rules, its entry in the
// results when it offers items, what it left out because another user owns
// it (never offered), and the programs whose running made it look at
// nothing.
struct ScannedCategory {
  std::size_t rule = 0;
  std::optional<std::size_t> result;
  std::vector<CleanupItem> notOwned;
  std::vector<std::string> runningPrograms;
};

// What a finished scan found.
struct ScanFindings {
  // The categories that offer items, in catalogue order.
  std::vector<CategoryResult> results;
  // Every category with one of the above, in catalogue order. Each rule has
  // its own entry, so rules that share an id never show each other's items.
  std::vector<ScannedCategory> categories;
  // The folders it could not read (some by name, all counted).
  UnreadableFolders unreadable;
};

}  // namespace tidemark
