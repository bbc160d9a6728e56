// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "clean/cleaner.h"
#include "cli/cleanup_choice.h"
#include "cli/shown_categories.h"
#include "rules/category_rule.h"
#include "rules/cleanup_report.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

// Plain-text output of each command, for people at a terminal.
void printCatalogue(const std::vector<CategoryRule>& rules, std::ostream& out);
// With `withItems`, every item below its category.
void printScan(const AppModel& model, bool withItems, std::ostream& out);
// What a clean would do, and what it leaves out.
void printPlan(const AppModel& model, const LeftOut& leftOut, std::ostream& out);
// What a clean did; `restoreCommand`, when its moves can be put back, is the
// command that does it.
void printReport(const CleanupReport& report, const LeftOut& leftOut, const std::optional<std::string>& restoreCommand,
                 std::ostream& out);
// `hint` writes a command to suggest, "tidemark-cli <words>" with the options
// the user gave that it needs.
using HintCommand = std::function<std::string(std::string_view words)>;
void printTrash(const std::vector<ListedCleanup>& cleanups, const HintCommand& hint, std::ostream& out);
// The same, printed cleanup by cleanup as a search finds them, so that the
// items of all cleanups are never held at once; finish() prints the totals.
class TrashListing {
 public:
  TrashListing(HintCommand hint, std::ostream& out) : hint_(std::move(hint)), out_(out) {}
  void add(const ListedCleanup& cleanup);
  void finish();

 private:
  HintCommand hint_;
  std::ostream& out_;
  std::size_t cleanups_ = 0;
  std::size_t items_ = 0;
  std::size_t away_ = 0;
  std::int64_t bytes_ = 0;
};
// What `trash --remove` would delete, without --yes.
void printRemovalPlan(const std::vector<ListedCleanup>& cleanups, std::ostream& out);
void printRemoval(const TrashRemoval& removal, std::ostream& out);
// Why a restore had nothing to put back: the cleanup `id` left nothing in the
// Trash, or (without an id) the history has no cleanups.
void printNothingToRestore(std::optional<std::int64_t> id, std::ostream& out);
void printRestore(const RestoreOutcome& outcome, std::ostream& out);

// "1 item", "2 items".
std::string itemCount(std::size_t n);

}  // namespace tidemark::cli
