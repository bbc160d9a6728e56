#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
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
class ResultSelection {
 public:
  using Path = std::filesystem::path;
  // Looked up once per item for every derived value, so ordered by bytes;
  // as compact as the items' own paths.
  using Urls = std::set<ItemPath, ItemPathLess>;

  const std::vector<CategoryResult>& results() const { return found_.results; }
  const std::vector<ScannedCategory>& categories() const { return found_.categories; }
  const UnreadableFolders& unreadableFolders() const { return found_.unreadable; }
  const Urls& selection() const { return selection_; }

  // Replaces the findings; the selection stays as it is until changed.
  void setFindings(ScanFindings found);
  // Selects every item of the safe categories, and only those; each true
  // when the selection changed.
  bool selectRecommended();
  bool clearSelection();

  bool isSelected(const Path& url) const { return selection_.contains(url); }
  bool isSelected(const ItemPath& url) const { return selection_.contains(url); }
  bool isFullySelected(const CategoryResult& result) const;
  int selectedCount(const CategoryResult& result) const;
  // Each true when the selection changed.
  bool setCategorySelected(const CategoryResult& result, bool on);
  bool setItemSelected(const CleanupItem& item, bool on);

  // The categories point into results(), valid until it changes.
  std::vector<const CategoryResult*> resultsOf(RiskLevel risk) const;
  // The categories of `risk` (per `rules`, the scan's) the results screen
  // lists, in catalogue order: those that found something and those left
  // alone while a program runs. They point into categories().
  std::vector<const ScannedCategory*> listedCategories(RiskLevel risk, const std::vector<CategoryRule>& rules) const;
  std::int64_t totalBytes() const;
  std::int64_t selectedBytes() const;
  bool deletesPermanently() const;
  // The selected items as the cleanup of each one's category.
  std::vector<CleanupTask> cleanupTasks() const;

 private:
  bool replaceSelection(Urls value);

  ScanFindings found_;
  Urls selection_;
};

}  // namespace tidemark
