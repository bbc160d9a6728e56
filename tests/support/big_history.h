// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A history of many large cleanups in a Linux home, as the cleanups of a big
// home leave it: the test of the history at a million items and its
// benchmark share it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tidemark::test {

// The tests' size: ten cleanups of 100,000 items, a million in all; a tenth
// of that where AddressSanitizer makes every allocation many times dearer,
// so that a sanitized run stays minutes, not an hour, on a small machine.
inline constexpr int kBigHistoryCleanups = 10;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kBigHistoryItemsEach = 10'000;
#else
inline constexpr int kBigHistoryItemsEach = 100'000;
#endif
// Every this many items one is made in the Trash.
inline constexpr int kBigHistoryInTrashEvery = 1000;

struct BigHistory {
  std::vector<std::int64_t> ids;  // of the cleanups, oldest first
  // Of each cleanup, the original places of the items made in the Trash.
  std::vector<std::vector<std::string>> inTrash;
  std::int64_t bytesInTrash = 0;
  std::size_t recorded = 0;  // items recorded in all
};

// Records `cleanups` cleanups of `itemsEach` items each in `historyFile`
// through appendToHistory, each item a 4 KB cache entry (a go-build object)
// moved to the FreeDesktop Trash of `home`, with its identity, info file and
// trash directory. Every `inTrashEvery`th item is made there (an empty file
// and its info file, as the move leaves them); the others are records only:
// nothing lies at their place, as after the Trash was emptied by other means.
BigHistory makeBigHistory(const std::filesystem::path& home, const std::filesystem::path& historyFile, int cleanups,
                          int itemsEach, int inTrashEvery);

}  // namespace tidemark::test
