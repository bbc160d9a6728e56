#pragma once

#include <vector>

#include "cli/cli_arguments.h"
#include "rules/cleanup_item.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

// A category as the scan's output shows it: what it found, and what it left
// out because another user owns it ("not yours"), which is listed as skipped
// rather than silently dropped.
struct ShownCategory {
  const CategoryRule* rule = nullptr;
  const CategoryResult* found = nullptr;   // null when it found only items not yours
  const CategoryResult* notYours = nullptr;  // null when there are none
};

// The categories with found or not-yours items, in the order they were scanned.
std::vector<ShownCategory> shownCategories(const AppModel& model);

// The not-yours items of the categories a cleanup acts on: those named with
// --category, or the recommended ones.
std::vector<CleanupItem> skippedByClean(const AppModel& model, const CliArguments& args);

}  // namespace tidemark::cli
