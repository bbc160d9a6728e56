// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the random runs of the cleaning road found, kept as fixed cases.
#include <gtest/gtest.h>

#include "clean/cleaner.h"
#include "faithful_finder.h"
#include "support/reference_rules.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
namespace ref = reference;

// Runs a real Cleaner on a small home in a temporary folder, then checks both its report and the
// files left on disk. Each case lays out its files first, cleans a hand-built task list and, where
// needed, feeds the reported trashed entries to a restore or a removal. Cases about the Finder
// route must replace the mover before they clean; the restore case keeps the default one.
class CleaningRoadCases : public ::testing::Test {
 protected:
  CleaningRoadCases() { cleaner.ownBundleID = kOwnID; }

  // Every direct Trash move is refused; the Finder stand-in moves the items.
  void onlyTheFinderMoves() {
    writeFaithfulFinder(root + "/finder", home);
    cleaner.osascriptPath = root + "/finder";
    cleaner.trashMover = [](const fs::path&, const fs::path&, const std::optional<ItemIdentity>&) {
      return TrashOutcome{{}, std::make_error_code(std::errc::permission_denied)};
    };
  }
  static CleanupTask task(const std::string& path, CleanupScope scope = CleanupScope::appLeftover("com.example.app")) {
    return {{path, ref::lastPiece(path), 4096, std::nullopt, scope}, CleanupAction::moveToTrash, scope};
  }

  // Declaration order matters: root is built from dir, home from root and cleaner from home.
  test::TempDir dir;
  std::string root = resolvedPath(dir.path());
  std::string home = root + "/home";
  Cleaner cleaner{home};
};

TEST_F(CleaningRoadCases, FinderPathOfANameWithALineFeedIsNeverTakenForAnotherItem) {
  test::writeText(home + "/.Trash/new", "an older item");
  test::writeText(home + "/Library/Caches/new\n", "cache");
  onlyTheFinderMoves();
  const CleanupReport report = cleaner.clean({task(home + "/Library/Caches/new\n")});
  // Fatal, because trashed[0] is read next.
  ASSERT_EQ(report.trashed.size(), 1u);
  // The Finder printed ".Trash/new" and an empty line: that names the older item.
  EXPECT_EQ(report.trashed[0].trashedPath, std::nullopt);
  // Without a known place in the Trash there is nothing to delete, so none of the task's 4096
  // bytes count as freed.
  EXPECT_EQ(cleaner.removeFromTrash(report.trashed).freedBytes, 0);
  EXPECT_EQ(test::readText(home + "/.Trash/new"), "an older item");
}

TEST_F(CleaningRoadCases, FinderGetsThePlaceTheRulesJudged) {
  test::writeText(root + "/outside/dir/file", "sentinel");
  test::makeLink(home + "/Library/Caches/link", root + "/outside/dir");
  // Both readings of the task path exist, so choosing the wrong one would move the sentinel's
  // folder instead of just failing.
  test::writeText(home + "/Library/Caches/dir/cache", "cache");
  onlyTheFinderMoves();
  // Standardized this is Caches/dir; resolved through the link it is outside/dir.
  const CleanupReport report = cleaner.clean({task(home + "/Library/Caches/link/../dir")});
  ASSERT_EQ(report.trashed.size(), 1u);
  EXPECT_EQ(test::readText(root + "/outside/dir/file"), "sentinel");
  EXPECT_FALSE(fs::exists(home + "/Library/Caches/dir"));
}

TEST_F(CleaningRoadCases, RestorePutsBackAFolderTrashedAfterSomethingInsideIt) {
  test::writeText(home + "/Library/Caches/d/x", "x");
  test::writeText(home + "/Library/Caches/d/y", "y");
  // x leaves first, so d reaches the Trash holding only y. Putting x back first would need a new
  // folder d, which would then occupy the place the trashed d must return to.
  const CleanupReport report = cleaner.clean({task(home + "/Library/Caches/d/x", CleanupScope::standard()),
                                              task(home + "/Library/Caches/d", CleanupScope::standard())});
  ASSERT_EQ(report.trashed.size(), 2u);
  EXPECT_EQ(cleaner.restore(report.trashed).restoredCount, 2);
  EXPECT_EQ(test::readText(home + "/Library/Caches/d/x"), "x");
  EXPECT_EQ(test::readText(home + "/Library/Caches/d/y"), "y");
}

}  // namespace
}  // namespace tidemark
