/*
 * Joins the model's scan results to its rules by category id, keeping found items apart from those
 * not owned by the user. One function prepares the categories for display, the other gathers the
 * items a cleanup passes over.
 */
#include "cli/shown_categories.h"

#include <algorithm>

#include "model/app_model.h"

namespace tidemark::cli {

namespace {
// The pointer leads into `results`, so it holds only as long as that vector is neither changed nor
// destroyed.
const CategoryResult* resultOf(const std::vector<CategoryResult>& results, const std::string& id) {
  const auto found = std::ranges::find(results, id, &CategoryResult::id);
  return found == results.end() ? nullptr : &*found;
}
}  // namespace

std::vector<ShownCategory> shownCategories(const AppModel& model) {
  std::vector<ShownCategory> shown;
  for (const auto& rule : model.rules()) {
    const ShownCategory category{&rule, resultOf(model.results(), rule.id), resultOf(model.notOwned(), rule.id)};
    if (category.found != nullptr || category.notYours != nullptr) shown.push_back(category);
  }
  return shown;
}

std::vector<CleanupItem> skippedByClean(const AppModel& model, const CliArguments& args) {
  std::vector<CleanupItem> skipped;
  for (const auto& result : model.notOwned()) {
    // With --recommended the risk alone decides, and the named categories are not looked at.
    const bool acted = args.recommended ? result.rule.risk == RiskLevel::safe
                                        : std::ranges::find(args.categories, result.rule.id) != args.categories.end();
    if (acted) skipped.insert(skipped.end(), result.items.begin(), result.items.end());
  }
  return skipped;
}

}  // namespace tidemark::cli
