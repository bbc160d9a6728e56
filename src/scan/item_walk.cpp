// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/item_walk.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "scan/allocated_size.h"
#include "scan/work_pool.h"

namespace tidemark {

namespace {

using Found = std::vector<std::pair<WalkPosition, CleanupItem>>;

// The given pool, or one of the calling thread alone.
template <typename Work>
auto withPool(WorkPool* pool, const Work& work) {
  if (pool != nullptr) return work(*pool);
  // This pool lives only until the call returns, so work must be finished with its threads by then
  // and may not hand back anything that refers to them.
  WorkPool callerOnly(1);
  return work(callerOnly);
}

}  // namespace

std::vector<CleanupItem> pickItems(const std::filesystem::path& root, std::stop_token stop, WorkPool* pool,
                                   const ItemPicker& pick, UnreadableFolderLog* unreadable,
                                   const std::vector<std::filesystem::path>& fenced) {
  Found found;
  const auto visit = [&pick](const WalkEntry& entry, Found& mine) {
    // Items go into the list handed to this call, not into the shared one, and carry their
    // position because the order is rebuilt from it later.
    if (auto item = pick(entry)) mine.emplace_back(entry.position(), std::move(*item));
    return WalkAction::proceed;
  };
  // Nothing here locks found, so two merges must not run at once.
  const auto merge = [&found](Found& mine) { std::move(mine.begin(), mine.end(), std::back_inserter(found)); };
  withPool(pool, [&](WorkPool& threads) {
    threads.forEach(1, [&](std::size_t) {
      const WalkOptions options{
          .skipHidden = true, .skipPackageContents = true, .unreadable = unreadable, .fenced = fenced};
      walkTreeGathering<Found>(root, options, stop, threads, visit, merge);
    });
    return 0;
  });
  // Lists are merged in whatever order the threads finish. Sorting by position brings back the
  // order of a plain walk, so the result does not depend on the number of threads.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CleanupItem> items;
  items.reserve(found.size());
  for (auto& [position, item] : found) items.push_back(std::move(item));
  return items;
}

void measureItems(std::vector<CleanupItem>& items, std::stop_token stop, WorkPool* pool,
                  UnreadableFolderLog* unreadable) {
  std::vector<std::size_t> unmeasured;
  std::vector<std::filesystem::path> urls;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Sizes already known are kept. The two lists grow together, so urls[k] belongs to
    // items[unmeasured[k]]: with sizes 5, -1, -1 unmeasured is 1, 2 and sizes[0] goes to items[1].
    if (items[i].size != kNotMeasured) continue;
    unmeasured.push_back(i);
    urls.push_back(items[i].url);
  }
  const auto sizes = withPool(pool, [&](WorkPool& threads) { return allocatedSizes(urls, stop, threads, unreadable); });
  for (std::size_t k = 0; k < unmeasured.size(); ++k) items[unmeasured[k]].size = sizes[k];
}

}  // namespace tidemark
