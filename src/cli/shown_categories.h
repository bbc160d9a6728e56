// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "cli/cli_arguments.h"
#include "model/app_model.h"
#include "rules/cleanup_item.h"

namespace tidemark::cli {

// A category as the scan's output shows it: what it found, what it left out
// because another user owns it ("not yours"), which is listed as skipped
// rather than silently dropped, and the programs it waited for.
struct ShownCategory {
  const CategoryRule* rule = nullptr;
  const CategoryResult* found = nullptr;  // null when it offers nothing
  const AppModel::ScannedCategory* scanned = nullptr;

  const std::vector<CleanupItem>& notYours() const { return scanned->notOwned; }
  bool isLeftAlone() const { return !scanned->runningPrograms.empty(); }
};

// The categories with found or not-yours items, or left alone, in the order
// they were scanned; each rule with its own result, whatever its id.
std::vector<ShownCategory> shownCategories(const AppModel& model);

// What a cleanup leaves out of the categories it acts on (those named with
// --category, or the recommended ones): the items of another user, and the
// categories left alone while their programs run.
struct LeftOut {
  std::vector<CleanupItem> notYours;
  std::vector<ShownCategory> leftAlone;
};
LeftOut leftOutByClean(const AppModel& model, const CliArguments& args);

}  // namespace tidemark::cli
