// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/unreadable_folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "scan/scanner.h"
#include "scan/tree_walk.h"
#include "scan/work_pool.h"
#include "support/read_override.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::makeUnreadableFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(UnreadableFolderLog, CountsEachFolderOnceAndKeepsTheFirstFewByName) {
  UnreadableFolderLog log(2);
  // Three different folders among five calls: c and a fill the two places for names, b is counted
  // without being named, and the repeats of c and a change nothing.
  for (const char* folder : {"/h/c", "/h/a", "/h/c", "/h/b", "/h/a"}) log.add(folder);
  const UnreadableFolders folders = log.folders();
  EXPECT_EQ(folders.count, 3U);
  EXPECT_THAT(folders.paths, ElementsAre("/h/a", "/h/c"));  // the first two met, sorted
}

// EMFILE belongs to the failures, since a folder that could not be opened for lack of descriptors
// is still there and went unread. ENOENT, ENOTDIR and ELOOP say that the path no longer leads to a
// folder, so there is nothing to report.
TEST(UnreadableFolderLog, OnlyFailuresToReadCountNotFoldersThatWentAway) {
  const struct {
    int error;
    bool unreadable;
  } cases[] = {{EACCES, true},  {EPERM, true},    {EIO, true},   {EMFILE, true},
               {ENOENT, false}, {ENOTDIR, false}, {ELOOP, false}};
  for (const auto& c : cases) {
    // A new log for each case; with a shared one, "/h/x" would stay counted after the first
    // failure.
    UnreadableFolderLog log;
    log.addFailure("/h/x", c.error);
    EXPECT_EQ(log.folders().count, c.unreadable ? 1U : 0U) << c.error;
  }
}

// A home whose walks meet folders they cannot read, even as root.
class UnreadableScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files inside the locked folders come first, because nothing can be created in those
    // folders once their permissions are taken away.
    makeFile(home / "Downloads/big.iso");
    makeFile(home / "Downloads/locked/inside.iso");
    makeFile(home / "Library/Caches/app/readable");
    makeFile(home / "Library/Caches/app/sealed/inside");
    makeFile(home / "Projects/locked-root/x");
    if (!makeUnreadableFolder(home / "Downloads/locked") || !makeUnreadableFolder(home / "Library/Caches/app/sealed") ||
        !makeUnreadableFolder(home / "Projects/locked-root")) {
      // Skipping in SetUp also keeps the test body from running, so no test goes on with folders
      // that can in fact be read.
      GTEST_SKIP() << "permission bits do not stop this process from reading";
    }
  }

  // Runs one rule over the fixture and returns only what the log collected; the items found are
  // dropped. The log has to be in place before scanRule, as the walks write to it.
  UnreadableFolders scan(const CategoryRule& rule, unsigned threads = 1, std::vector<fs::path> guarded = {}) const {
    Scanner scanner{home.path(), {}, true, nullptr};
    scanner.threads = threads;
    scanner.layout.safety.guardedMounts = std::move(guarded);
    scanner.unreadable = std::make_shared<UnreadableFolderLog>();
    scanner.scanRule(rule);
    return scanner.unreadable->folders();
  }

  // Members are destroyed in reverse order, so the home is also removed before this one ends.
  test::WithoutReadOverride withoutOverride;  // first: the fixture is made under it
  test::TempDir home;
};

CategoryRule ruleOf(ScanStrategy strategy, std::vector<std::string> paths) {
  CategoryRule rule;
  rule.id = "test";
  rule.strategy = strategy;
  rule.paths = std::move(paths);
  rule.extensions = std::vector<std::string>{"iso"};
  // With no minimum size, the small files of the fixture are not ruled out by their size.
  rule.minimumSizeMB = 0;
  return rule;
}

TEST_F(UnreadableScan, EachStrategyNotesTheFoldersItCouldNotRead) {
  const auto folder = [&](const char* relative) { return home / relative; };
  EXPECT_THAT(scan(ruleOf(ScanStrategy::largeFiles, {"~/Downloads"})).paths, ElementsAre(folder("Downloads/locked")));
  // The whole home is walked by four threads, which may meet the three folders in any order; the
  // log sorts its names, so the expected order is fixed.
  EXPECT_THAT(
      scan(ruleOf(ScanStrategy::filesByExtension, {"~"}), 4).paths,
      ElementsAre(folder("Downloads/locked"), folder("Library/Caches/app/sealed"), folder("Projects/locked-root")));
  // A child measured whole, and a root that cannot be listed.
  EXPECT_THAT(scan(ruleOf(ScanStrategy::directoryChildren, {"~/Library/Caches", "~/Projects/locked-root"})).paths,
              ElementsAre(folder("Library/Caches/app/sealed"), folder("Projects/locked-root")));
  // A device backup measured whole.
  const fs::path backups = home / "Library/Application Support/MobileSync/Backup";
  makeFile(backups / "0000/sealed/file");
  // Asserted, because with a readable folder the check below would fail for a reason that has
  // nothing to do with the strategy.
  ASSERT_TRUE(makeUnreadableFolder(backups / "0000/sealed"));
  EXPECT_THAT(scan(ruleOf(ScanStrategy::iOSBackups, {"~/Library/Application Support/MobileSync/Backup"})).paths,
              ElementsAre(backups / "0000/sealed"));
}

// A guarded mount (sshfs, a bind mount) may be slow or far away: the walks
// that look for files never go into it, so they never meet what lies there.
TEST_F(UnreadableScan, WalksNeverEnterGuardedMounts) {
  // Two of the three locked folders lie in or at a guarded mount. Only Library/Caches/app/sealed
  // is left to be met, even though the walk starts at the home above them.
  const std::vector<fs::path> guarded = {home / "Downloads", home / "Projects/locked-root"};
  EXPECT_THAT(scan(ruleOf(ScanStrategy::filesByExtension, {"~"}), 4, guarded).paths,
              ElementsAre(home / "Library/Caches/app/sealed"));
  // Here the root of the rule is itself guarded, so the walk does not begin and Downloads/locked
  // is not noted.
  EXPECT_THAT(scan(ruleOf(ScanStrategy::largeFiles, {"~/Downloads"}), 1, guarded).paths, IsEmpty());
}

TEST_F(UnreadableScan, MissingRootsAndFilesAreNotUnreadable) {
  makeFile(home / "Downloads/file");
  // One root does not exist and the other is a file. Downloads/locked stays unmentioned because
  // the walk starts at the file beside it, not at Downloads.
  EXPECT_THAT(scan(ruleOf(ScanStrategy::largeFiles, {"~/Missing", "~/Downloads/file"})).paths, IsEmpty());
  EXPECT_THAT(scan(ruleOf(ScanStrategy::directoryChildren, {"~/Missing"})).paths, IsEmpty());
}

TEST_F(UnreadableScan, SharedWalkNotesEachFolderOnceFromEveryThread) {
  // Forty separate branches give the threads work to divide, each with one unreadable folder at
  // its end.
  for (int i = 0; i < 40; ++i) {
    const fs::path folder = home / ("Wide/d" + std::to_string(i));
    makeFile(folder / "sub/file");
    makeUnreadableFolder(folder / "sub");
  }
  UnreadableFolderLog log(10);
  WorkPool pool(4);
  // A single job starts the shared walk and passes on the same pool, so the walk has to spread its
  // work from inside a job that is already running there.
  pool.forEach(1, [&](std::size_t) {
    walkTreeShared(home / "Wide", {.unreadable = &log}, {}, pool, [] {
      return WalkShare{[](const WalkEntry&) { return WalkAction::proceed; }, {}};
    });
  });
  const UnreadableFolders folders = log.folders();
  // The count covers all 40 folders, while the log keeps just the 10 names it was made for. A
  // folder noted by two threads would push the count above 40.
  EXPECT_EQ(folders.count, 40U);
  EXPECT_EQ(folders.paths.size(), 10U);
}

}  // namespace
}  // namespace tidemark
