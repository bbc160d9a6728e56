// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/result_selection.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace tidemark {

// Holds a scan's findings together with what is selected in them. Selected items found by the scan
// are flags in ticks_, which runs parallel to the results and carries running counts and byte
// sums; selected paths the findings lack wait in others_. Calls given a category or item first
// look for its place by address and fall back to its path, so copies work as well. Setters return
// whether anything changed, and totals come from the sums without visiting items.
ResultSelection::ResultSelection() : found_(std::make_shared<const ScanFindings>()) {}

std::shared_ptr<const ScanFindings> ResultSelection::setFindings(ScanFindings found) {
  // Taken before the exchange, because selection() reads the paths through the old findings.
  const Urls kept = hasSelection() ? selection() : Urls{};
  // The old findings are returned rather than dropped here, so the caller decides when to let go
  // of them.
  std::shared_ptr<const ScanFindings> replaced =
      std::exchange(found_, std::make_shared<const ScanFindings>(std::move(found)));
  byPath_.clear();
  others_.clear();
  ticks_.clear();
  ticks_.reserve(found_->results.size());
  for (const CategoryResult& result : found_->results) {
    // Flags, count and selected bytes start at zero; the total is summed once. Items of 10 and 30
    // bytes give {0, 0}, 0, 0, 40.
    ticks_.push_back({std::vector<std::uint8_t>(result.items.size(), 0), 0, 0, totalSize(result.items)});
  }
  // Sorts the kept paths anew: one that is in the new findings becomes a tick, one that vanished
  // goes to others_ and can return with a later scan.
  select(kept);
  return replaced;
}

void ResultSelection::select(const Urls& urls) {
  for (const Path& url : urls) {
    if (const auto place = placeOf(url)) {
      setTick(*place, true);
    } else {
      others_.insert(url);
    }
  }
}

ResultSelection::Urls ResultSelection::selection() const {
  Urls out = others_;
  for (std::size_t r = 0; r < ticks_.size(); ++r) {
    const auto& items = found_->results[r].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (ticks_[r].on[i]) out.insert(items[i].url);
    }
  }
  return out;
}

bool ResultSelection::hasSelection() const {
  return !others_.empty() || std::any_of(ticks_.begin(), ticks_.end(), [](const Ticks& t) { return t.count > 0; });
}

bool ResultSelection::selectRecommended() {
  bool changed = !others_.empty();
  others_.clear();
  for (std::size_t r = 0; r < ticks_.size(); ++r) {
    // The |= evaluates its right side even when changed is already true, so no category is
    // skipped. Categories of other risks are unticked.
    changed |= setAllTicks(r, found_->results[r].rule.risk == RiskLevel::safe);
  }
  return changed;
}

bool ResultSelection::clearSelection() {
  bool changed = !others_.empty();
  others_.clear();
  for (std::size_t r = 0; r < ticks_.size(); ++r) changed |= setAllTicks(r, false);
  return changed;
}

bool ResultSelection::setAllTicks(std::size_t result, bool on) {
  Ticks& ticks = ticks_[result];
  // The count alone tells whether there is work: with 3 items and 3 ticked, ticking all returns
  // false. An empty category never changes.
  const std::size_t wanted = on ? ticks.on.size() : 0;
  if (ticks.count == wanted) return false;
  std::fill(ticks.on.begin(), ticks.on.end(), on ? 1 : 0);
  ticks.count = wanted;
  ticks.bytes = on ? ticks.totalBytes : 0;
  return true;
}

bool ResultSelection::setTick(Place place, bool on) {
  Ticks& ticks = ticks_[place.result];
  // Leaving early on an unchanged flag keeps the item from being counted twice in count and bytes.
  if (static_cast<bool>(ticks.on[place.item]) == on) return false;
  ticks.on[place.item] = on ? 1 : 0;
  const std::int64_t size = itemAt(place).size;
  if (on) {
    ++ticks.count;
    ticks.bytes += size;
  } else {
    --ticks.count;
    ticks.bytes -= size;
  }
  return true;
}

// By address: a category of the findings is one of its elements.
std::optional<std::size_t> ResultSelection::placeOf(const CategoryResult& result) const {
  const auto& results = found_->results;
  // std::less orders pointers into unrelated arrays too, which the plain operator does not
  // guarantee; the category may well be a copy from elsewhere.
  const std::less<const CategoryResult*> before;
  if (results.empty() || before(&result, results.data()) || !before(&result, results.data() + results.size())) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(&result - results.data());
}

std::optional<ResultSelection::Place> ResultSelection::placeOf(const CleanupItem& item) const {
  const std::less<const CleanupItem*> before;
  for (std::size_t r = 0; r < found_->results.size(); ++r) {
    const auto& items = found_->results[r].items;
    if (!items.empty() && !before(&item, items.data()) && before(&item, items.data() + items.size())) {
      return Place{r, static_cast<std::size_t>(&item - items.data())};
    }
  }
  // An item outside the results' own storage, such as a copy, is looked up by its path.
  return placeOf(item.url);
}

// A scan finds each path once, so one path is one item.
std::optional<ResultSelection::Place> ResultSelection::placeOf(const Path& url) const {
  // The index is built on the first lookup after setFindings() cleared it, so findings never asked
  // by path don't pay for it.
  if (byPath_.empty()) {
    for (std::size_t r = 0; r < found_->results.size(); ++r) {
      const auto& items = found_->results[r].items;
      for (std::size_t i = 0; i < items.size(); ++i) byPath_.emplace(items[i].url.native(), Place{r, i});
    }
  }
  const auto found = byPath_.find(url.native());
  if (found == byPath_.end()) return std::nullopt;
  return found->second;
}

bool ResultSelection::isSelected(const Path& url) const {
  if (const auto place = placeOf(url)) return ticks_[place->result].on[place->item] != 0;
  return others_.contains(url);
}

bool ResultSelection::isSelected(const CategoryResult& result, std::size_t index) const {
  if (const auto r = placeOf(result)) return ticks_[*r].on[index] != 0;
  return isSelected(result.items[index].url);
}

bool ResultSelection::isFullySelected(const CategoryResult& result) const {
  // An empty category counts as fully selected here, since 0 equals 0, while selectedShare() calls
  // it none.
  return static_cast<std::size_t>(selectedCount(result)) == result.items.size();
}

int ResultSelection::selectedCount(const CategoryResult& result) const {
  if (const auto r = placeOf(result)) return static_cast<int>(ticks_[*r].count);
  return static_cast<int>(std::count_if(result.items.begin(), result.items.end(),
                                        [this](const CleanupItem& item) { return isSelected(item.url); }));
}

ResultSelection::Share ResultSelection::selectedShare(const CategoryResult& result) const {
  const auto count = static_cast<std::size_t>(selectedCount(result));
  if (count == 0) return Share::none;
  return count == result.items.size() ? Share::all : Share::some;
}

std::int64_t ResultSelection::selectedBytes(const CategoryResult& result) const {
  if (const auto r = placeOf(result)) return ticks_[*r].bytes;
  std::int64_t bytes = 0;
  for (const CleanupItem& item : result.items) {
    if (isSelected(item.url)) bytes += item.size;
  }
  return bytes;
}

std::int64_t ResultSelection::totalBytes(const CategoryResult& result) const {
  if (const auto r = placeOf(result)) return ticks_[*r].totalBytes;
  return totalSize(result.items);
}

bool ResultSelection::setCategorySelected(const CategoryResult& result, bool on) {
  if (const auto r = placeOf(result)) return setAllTicks(*r, on);
  bool changed = false;
  for (const auto& item : result.items) changed |= setItemSelected(item, on);
  return changed;
}

bool ResultSelection::setItemSelected(const CleanupItem& item, bool on) {
  if (const auto place = placeOf(item)) return setTick(*place, on);
  // A path outside the findings is remembered by itself; the set tells whether it was added or
  // removed.
  return on ? others_.insert(item.url).second : others_.erase(item.url) > 0;
}

std::shared_ptr<const CategoryResult> ResultSelection::held(const CategoryResult& result) const {
  // The pointer names one category but shares ownership of all the findings, so it stays valid
  // after setFindings() replaces them. A foreign category is copied.
  if (const auto r = placeOf(result)) return {found_, &found_->results[*r]};
  return std::make_shared<const CategoryResult>(result);
}

// Pointers into the results, not copies: a category may hold thousands of
// items, and the results screen only reads them while it is built.
std::vector<const CategoryResult*> ResultSelection::resultsOf(RiskLevel risk) const {
  std::vector<const CategoryResult*> out;
  for (const CategoryResult& r : found_->results) {
    if (r.rule.risk == risk) out.push_back(&r);
  }
  return out;
}

std::vector<const ScannedCategory*> ResultSelection::listedCategories(RiskLevel risk,
                                                                      const std::vector<CategoryRule>& rules) const {
  std::vector<const ScannedCategory*> out;
  for (const ScannedCategory& category : found_->categories) {
    // A category without a result is still listed when it names running programs.
    const bool shown = category.result || !category.runningPrograms.empty();
    // category.rule is an index, so rules must be the list the categories were numbered by.
    if (shown && rules[category.rule].risk == risk) out.push_back(&category);
  }
  return out;
}

std::int64_t ResultSelection::totalBytes() const {
  std::int64_t total = 0;
  for (const Ticks& ticks : ticks_) total += ticks.totalBytes;
  return total;
}

std::int64_t ResultSelection::selectedBytes() const {
  std::int64_t total = 0;
  // Paths in others_ add nothing, as no size is kept for them.
  for (const Ticks& ticks : ticks_) total += ticks.bytes;
  return total;
}

bool ResultSelection::deletesPermanently() const {
  for (std::size_t r = 0; r < ticks_.size(); ++r) {
    if (found_->results[r].rule.action == CleanupAction::deletePermanently && ticks_[r].count > 0) return true;
  }
  return false;
}

ResultSelection::Removal ResultSelection::removal() const {
  Removal out;
  for (std::size_t r = 0; r < ticks_.size(); ++r) {
    // Skipping untouched categories keeps moves and deletes false unless something is ticked. With
    // 5 bytes ticked for permanent deletion and 7 in another category, deletedBytes is 5 and
    // movedBytes 7.
    if (ticks_[r].count == 0) continue;
    if (found_->results[r].rule.action == CleanupAction::deletePermanently) {
      out.deletes = true;
      out.deletedBytes += ticks_[r].bytes;
    } else {
      out.moves = true;
      out.movedBytes += ticks_[r].bytes;
    }
  }
  return out;
}

std::vector<CleanupTask> ResultSelection::cleanupTasks() const {
  std::vector<CleanupTask> tasks;
  for (std::size_t r = 0; r < ticks_.size(); ++r) {
    const CategoryResult& result = found_->results[r];
    for (std::size_t i = 0; i < result.items.size(); ++i) {
      // Tasks follow the order of the findings and take their action from the category's rule.
      // Paths in others_ have neither item nor rule, so they yield no task.
      if (ticks_[r].on[i]) tasks.push_back({result.items[i], result.rule.action, result.items[i].scope});
    }
  }
  return tasks;
}

}  // namespace tidemark
