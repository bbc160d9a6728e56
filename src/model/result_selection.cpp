#include "model/result_selection.h"

#include <algorithm>

namespace tidemark {

void ResultSelection::setFindings(ScanFindings found) { found_ = std::move(found); }

bool ResultSelection::selectRecommended() {
  Urls selected;
  for (const auto& result : found_.results) {
    if (result.rule.risk != RiskLevel::safe) continue;
    for (const auto& item : result.items) selected.insert(item.url);
  }
  return replaceSelection(std::move(selected));
}

bool ResultSelection::clearSelection() { return replaceSelection({}); }

bool ResultSelection::replaceSelection(Urls value) {
  if (selection_ == value) return false;
  selection_ = std::move(value);
  return true;
}

bool ResultSelection::isFullySelected(const CategoryResult& result) const {
  return std::all_of(result.items.begin(), result.items.end(),
                     [this](const CleanupItem& item) { return isSelected(item.url); });
}

int ResultSelection::selectedCount(const CategoryResult& result) const {
  return static_cast<int>(std::count_if(result.items.begin(), result.items.end(),
                                        [this](const CleanupItem& item) { return isSelected(item.url); }));
}

bool ResultSelection::setCategorySelected(const CategoryResult& result, bool on) {
  // Changed in place: a category may hold thousands of items, and copying
  // the selection for each change would cost more than the change itself.
  bool changed = false;
  for (const auto& item : result.items) changed |= setItemSelected(item, on);
  return changed;
}

bool ResultSelection::setItemSelected(const CleanupItem& item, bool on) {
  return on ? selection_.insert(item.url).second : selection_.erase(item.url) > 0;
}

// Pointers into the results, not copies: a category may hold thousands of
// items, and the results screen only reads them while it is built.
std::vector<const CategoryResult*> ResultSelection::resultsOf(RiskLevel risk) const {
  std::vector<const CategoryResult*> out;
  for (const CategoryResult& r : found_.results) {
    if (r.rule.risk == risk) out.push_back(&r);
  }
  return out;
}

std::vector<const ScannedCategory*> ResultSelection::listedCategories(RiskLevel risk,
                                                                      const std::vector<CategoryRule>& rules) const {
  std::vector<const ScannedCategory*> out;
  for (const ScannedCategory& category : found_.categories) {
    const bool shown = category.result || !category.runningPrograms.empty();
    if (shown && rules[category.rule].risk == risk) out.push_back(&category);
  }
  return out;
}

std::int64_t ResultSelection::totalBytes() const {
  std::int64_t total = 0;
  for (const auto& result : found_.results) total += totalSize(result.items);
  return total;
}

std::int64_t ResultSelection::selectedBytes() const {
  std::int64_t total = 0;
  for (const auto& result : found_.results) {
    for (const auto& item : result.items) {
      if (isSelected(item.url)) total += item.size;
    }
  }
  return total;
}

bool ResultSelection::deletesPermanently() const {
  for (const auto& result : found_.results) {
    if (result.rule.action != CleanupAction::deletePermanently) continue;
    for (const auto& item : result.items) {
      if (isSelected(item.url)) return true;
    }
  }
  return false;
}

std::vector<CleanupTask> ResultSelection::cleanupTasks() const {
  std::vector<CleanupTask> tasks;
  for (const auto& result : found_.results) {
    for (const auto& item : result.items) {
      if (isSelected(item.url)) tasks.push_back({item, result.rule.action, item.scope});
    }
  }
  return tasks;
}

}  // namespace tidemark
