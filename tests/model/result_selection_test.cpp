// SPDX-License-Identifier: GPL-3.0-or-later
// The selection over a scan's findings: its totals follow every tick
// whichever way an item or category is named (by reference, by a copy, by
// path, or not among the findings at all), the paths selected stay
// selected across new findings, and a held category outlives them.
#include "model/result_selection.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tidemark {
namespace {

using Urls = ResultSelection::Urls;

CategoryResult category(const std::string& id, RiskLevel risk, CleanupAction action,
                        std::vector<std::pair<std::string, std::int64_t>> items) {
  CategoryResult result;
  result.rule.id = id;
  result.rule.risk = risk;
  result.rule.action = action;
  for (auto& [path, size] : items) result.items.push_back({path, path, size, std::nullopt, {}});
  return result;
}

// A safe category moved to the Trash, one deleted for good to review.
ScanFindings findings() {
  ScanFindings found;
  found.results.push_back(
      category("caches", RiskLevel::safe, CleanupAction::moveToTrash, {{"/h/c/a", 10}, {"/h/c/b", 20}}));
  found.results.push_back(category("logs", RiskLevel::review, CleanupAction::deletePermanently,
                                   {{"/h/l/x", 100}, {"/h/l/y", 200}, {"/h/l/z", 400}}));
  return found;
}

struct Figures {
  Urls selection;
  std::int64_t selectedBytes;
  int caches, logs;
  bool cachesFull, deletesPermanently;
  std::size_t tasks;
  bool operator==(const Figures&) const = default;
};

Figures figures(const ResultSelection& s) {
  const auto& r = s.results();
  return {s.selection(),           s.selectedBytes(),      s.selectedCount(r[0]),  s.selectedCount(r[1]),
          s.isFullySelected(r[0]), s.deletesPermanently(), s.cleanupTasks().size()};
}

TEST(ResultSelection, TotalsFollowTicksByReferenceCopyOrPath) {
  ResultSelection s;
  s.setFindings(findings());
  EXPECT_EQ(s.totalBytes(), 730);
  EXPECT_EQ(s.totalBytes(s.results()[1]), 700);
  EXPECT_FALSE(s.hasSelection());

  EXPECT_TRUE(s.selectRecommended());
  EXPECT_FALSE(s.selectRecommended()) << "unchanged";
  EXPECT_EQ(figures(s), (Figures{{"/h/c/a", "/h/c/b"}, 30, 2, 0, true, false, 2}));

  // The same item by reference, then by a copy: one tick.
  EXPECT_TRUE(s.setItemSelected(s.results()[1].items[1], true));
  const CleanupItem copy = s.results()[1].items[1];
  EXPECT_FALSE(s.setItemSelected(copy, true));
  EXPECT_TRUE(s.isSelected("/h/l/y"));
  EXPECT_TRUE(s.isSelected(s.results()[1], 1));
  EXPECT_FALSE(s.isSelected(s.results()[1], 0));
  EXPECT_EQ(figures(s), (Figures{{"/h/c/a", "/h/c/b", "/h/l/y"}, 230, 2, 1, true, true, 3}));

  EXPECT_TRUE(s.setItemSelected(copy, false));
  EXPECT_TRUE(s.setItemSelected(s.results()[0].items[0], false));
  EXPECT_EQ(figures(s), (Figures{{"/h/c/b"}, 20, 1, 0, false, false, 1}));
  // A category's share and bytes, by reference or by a copy.
  const CategoryResult caches = s.results()[0];
  for (const CategoryResult* c : {&s.results()[0], &caches}) {
    EXPECT_EQ(s.selectedShare(*c), ResultSelection::Share::some);
    EXPECT_EQ(s.selectedBytes(*c), 20);
  }
  EXPECT_EQ(s.selectedShare(s.results()[1]), ResultSelection::Share::none);

  // A copy of a category counts as the category itself.
  const CategoryResult logs = s.results()[1];
  EXPECT_TRUE(s.setCategorySelected(logs, true));
  EXPECT_FALSE(s.setCategorySelected(s.results()[1], true));
  EXPECT_EQ(s.selectedCount(logs), 3);
  EXPECT_EQ(figures(s), (Figures{{"/h/c/b", "/h/l/x", "/h/l/y", "/h/l/z"}, 720, 1, 3, false, true, 4}));
  const ResultSelection::Removal both = s.removal();
  EXPECT_EQ(std::tuple(both.movedBytes, both.deletedBytes, both.moves, both.deletes), std::tuple(20, 700, true, true));
  EXPECT_TRUE(s.setItemSelected(s.results()[0].items[1], false));
  const ResultSelection::Removal deletes = s.removal();
  EXPECT_EQ(std::tuple(deletes.movedBytes, deletes.deletedBytes, deletes.moves, deletes.deletes),
            std::tuple(0, 700, false, true));
  EXPECT_TRUE(s.setItemSelected(s.results()[0].items[1], true));

  EXPECT_TRUE(s.clearSelection());
  EXPECT_FALSE(s.clearSelection());
  EXPECT_EQ(figures(s), (Figures{{}, 0, 0, 0, false, false, 0}));
}

// Items no scan found are selected by path: they count in their own
// category and in the selection, never in the findings' bytes or tasks.
TEST(ResultSelection, ItemsOutsideTheFindingsAreKeptByPath) {
  ResultSelection s;
  s.setFindings(findings());
  const CategoryResult elsewhere =
      category("other", RiskLevel::safe, CleanupAction::moveToTrash, {{"/h/o/1", 5}, {"/h/c/a", 10}});
  EXPECT_TRUE(s.isFullySelected(CategoryResult{}));
  EXPECT_TRUE(s.setCategorySelected(elsewhere, true));
  EXPECT_TRUE(s.isFullySelected(elsewhere));
  EXPECT_TRUE(s.isSelected(elsewhere, 0));
  EXPECT_TRUE(s.isSelected(s.results()[0], 0)) << "the same path among the findings";
  EXPECT_TRUE(s.hasSelection());
  EXPECT_EQ(figures(s), (Figures{{"/h/c/a", "/h/o/1"}, 10, 1, 0, false, false, 1}));

  EXPECT_TRUE(s.setCategorySelected(elsewhere, false));
  EXPECT_FALSE(s.hasSelection());
  EXPECT_TRUE(s.setItemSelected(elsewhere.items[0], true));
  EXPECT_TRUE(s.selectRecommended()) << "replaces what was outside";
  EXPECT_FALSE(s.isSelected("/h/o/1"));
}

TEST(ResultSelection, SelectedPathsOutliveTheFindingsAndHeldCategoriesStayAsTheyWere) {
  ResultSelection s;
  s.setFindings(findings());
  s.setItemSelected(s.results()[1].items[2], true);
  const std::shared_ptr<const CategoryResult> held = s.held(s.results()[1]);
  EXPECT_EQ(held.get(), &s.results()[1]) << "shared, not copied";

  ScanFindings next;
  next.results.push_back(
      category("logs", RiskLevel::review, CleanupAction::moveToTrash, {{"/h/l/z", 1}, {"/h/l/w", 2}}));
  s.setFindings(std::move(next));
  EXPECT_EQ(s.selection(), (Urls{"/h/l/z"}));
  EXPECT_EQ(s.selectedBytes(), 1);
  EXPECT_TRUE(s.isSelected(s.results()[0], 0));

  ASSERT_EQ(held->items.size(), 3u);
  EXPECT_EQ(held->items[2].url, std::filesystem::path("/h/l/z"));
  EXPECT_TRUE(s.isSelected(*held, 2)) << "by path once it is not among the findings";
  EXPECT_EQ(s.selectedCount(*held), 1);
  const CategoryResult copy = *held;
  EXPECT_NE(s.held(copy).get(), &copy) << "a category outside the findings is copied";
}

}  // namespace
}  // namespace tidemark
