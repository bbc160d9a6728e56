// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/scan_findings.h"
#include "platform/fs/paths.h"
#include "rules/category_rule.h"
#include "rules/cleanup_item.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// What the last scan found, the items the user selected of it, and what
// follows from the two. Plain values: the model tells its observers of a
// change.
//
// A category may hold a hundred thousand items, and the window asks for its
// totals on every tick: each found item has a tick of its own, and each
// category keeps its count and bytes as ticks change, so nothing derived
// walks the items or compares paths. A category or item passed by reference
// is found by its place in the findings; any other by its path.
class ResultSelection {
 public:
  // How much of a category is selected.
  enum class Share { none, some, all };
  // What cleaning the selection does with it: what goes to the Trash and
  // what is deleted for good, each with whether any item does it (an item
  // may have no bytes).
  struct Removal {
    std::int64_t movedBytes = 0;
    std::int64_t deletedBytes = 0;
    bool moves = false;
    bool deletes = false;
  };

  using Path = std::filesystem::path;
  // The selection as paths, ordered by bytes.
  using Urls = std::set<Path, BytewisePathLess>;

  ResultSelection();

  const std::vector<CategoryResult>& results() const { return found_->results; }
  const std::vector<ScannedCategory>& categories() const { return found_->categories; }
  const UnreadableFolders& unreadableFolders() const { return found_->unreadable; }
  // Made afresh from the ticks on each call.
  Urls selection() const;
  bool hasSelection() const;

  // Replaces the findings; the selected paths stay selected until changed.
  // Returns the findings replaced, for the caller to let go of where
  // freeing them costs nobody a wait.
  std::shared_ptr<const ScanFindings> setFindings(ScanFindings found);
  // Selects every item of the safe categories, and only those; each true
  // when the selection changed.
  bool selectRecommended();
  bool clearSelection();

  bool isSelected(const Path& url) const;
  // The item at `index` of `result`.
  bool isSelected(const CategoryResult& result, std::size_t index) const;
  bool isFullySelected(const CategoryResult& result) const;
  int selectedCount(const CategoryResult& result) const;
  Share selectedShare(const CategoryResult& result) const;
  std::int64_t selectedBytes(const CategoryResult& result) const;
  std::int64_t totalBytes(const CategoryResult& result) const;
  // Each true when the selection changed.
  bool setCategorySelected(const CategoryResult& result, bool on);
  bool setItemSelected(const CleanupItem& item, bool on);

  // `result` as it is now, kept whatever the findings become: a share of
  // the findings when it is one of them, else a copy.
  std::shared_ptr<const CategoryResult> held(const CategoryResult& result) const;

  // The categories point into results(), valid until it changes.
  std::vector<const CategoryResult*> resultsOf(RiskLevel risk) const;
  // The categories of `risk` (per `rules`, the scan's) the results screen
  // lists, in catalogue order: those that found something and those left
  // alone while a program runs. They point into categories().
  std::vector<const ScannedCategory*> listedCategories(RiskLevel risk, const std::vector<CategoryRule>& rules) const;
  std::int64_t totalBytes() const;
  std::int64_t selectedBytes() const;
  bool deletesPermanently() const;
  Removal removal() const;
  // The selected items as the cleanup of each one's category.
  std::vector<CleanupTask> cleanupTasks() const;

 private:
  // The ticks of one category of the findings, and their sums.
  struct Ticks {
    std::vector<std::uint8_t> on;
    std::size_t count = 0;
    std::int64_t bytes = 0;
    std::int64_t totalBytes = 0;
  };
  // An item of the findings: its category's index and its own.
  struct Place {
    std::size_t result = 0;
    std::size_t item = 0;
  };

  std::optional<std::size_t> placeOf(const CategoryResult& result) const;
  std::optional<Place> placeOf(const CleanupItem& item) const;
  std::optional<Place> placeOf(const Path& url) const;
  const CleanupItem& itemAt(Place place) const { return found_->results[place.result].items[place.item]; }
  bool setTick(Place place, bool on);
  bool setAllTicks(std::size_t result, bool on);
  // Ticks everything in `urls`, in the findings or not.
  void select(const Urls& urls);

  // Shared with the views that hold one of its categories; never changed.
  std::shared_ptr<const ScanFindings> found_;
  std::vector<Ticks> ticks_;
  // Selected items that are not among the findings.
  Urls others_;
  // The findings' items by path, made when first asked; the keys view the
  // items' own paths.
  mutable std::unordered_map<std::string_view, Place> byPath_;
};

}  // namespace tidemark
