// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup_item.h"

#include "rules/hash_combine.h"

namespace tidemark {

// Sums item sizes and defines equality and hashing for scopes and items. An item's hash draws on
// the fields its operator== compares, so equal items hash alike.
std::int64_t totalSize(const std::vector<CleanupItem>& items) {
  std::int64_t total = 0;
  for (const auto& item : items) total += item.size;
  return total;
}

// Leaves out `identity`; if it were hashed but not compared here, equal items could get different
// hashes.
bool CleanupItem::operator==(const CleanupItem& other) const {
  return url == other.url && name == other.name && size == other.size && detail == other.detail && scope == other.scope;
}

std::size_t hashValue(const CleanupScope& scope) {
  std::size_t seed = 0;
  hashCombine(seed, static_cast<int>(scope.kind));
  hashCombine(seed, scope.bundleID);
  return seed;
}

std::size_t hashValue(const CleanupItem& item) {
  std::size_t seed = 0;
  // Consistent with path equality, which ignores repeated separators.
  hashCombine(seed, std::filesystem::hash_value(item.url.path()));
  hashCombine(seed, item.name);
  hashCombine(seed, item.size);
  hashCombine(seed, item.detail);
  hashCombine(seed, hashValue(item.scope));
  return seed;
}

}  // namespace tidemark
