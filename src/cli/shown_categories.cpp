// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/shown_categories.h"

#include <algorithm>

namespace tidemark::cli {

// Joins each scanned category of the model with its rule and result, then picks from these what a
// cleanup leaves out. The entries point into the model's own data, so they are usable only while
// the model keeps it unchanged.
std::vector<ShownCategory> shownCategories(const AppModel& model) {
  std::vector<ShownCategory> shown;
  for (const auto& scanned : model.scannedCategories()) {
    // The result is an index that may be absent, so it is tested before the lookup.
    const CategoryResult* found = scanned.result ? &model.results()[*scanned.result] : nullptr;
    shown.push_back({&model.rules()[scanned.rule], found, &scanned});
  }
  return shown;
}

LeftOut leftOutByClean(const AppModel& model, const CliArguments& args) {
  LeftOut leftOut;
  for (const auto& category : shownCategories(model)) {
    const bool acted = args.recommended
                           ? category.rule->risk == RiskLevel::safe
                           : std::ranges::find(args.categories, category.rule->id) != args.categories.end();
    if (!acted) continue;
    // A category can add to both lists: its not-yours items here and itself below.
    leftOut.notYours.insert(leftOut.notYours.end(), category.notYours().begin(), category.notYours().end());
    if (category.isLeftAlone()) leftOut.leftAlone.push_back(category);
  }
  return leftOut;
}

}  // namespace tidemark::cli
