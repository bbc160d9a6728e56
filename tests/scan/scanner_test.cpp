// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "format/date_text.h"
#include "platform/trash/freedesktop_trash.h"
#include "scan/item_detail.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::makeLink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Runs Scanner over small temporary homes and checks what becomes an item, how it is measured and
// in which order it is returned. Each test lays out files, builds a rule for one strategy and
// compares names first, since the later checks index into the result. Most tests need only the
// items from scan. Those on foreign owners and running programs call scanRule, which also reports
// what was held back and why.
std::vector<std::string> namesOf(const std::vector<CleanupItem>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

// Leaves the excluded names and the running-app setting unset, so a test can first see the
// defaults and then change one of them.
CategoryRule childrenRule(std::vector<std::string> paths) {
  CategoryRule rule;
  rule.id = "caches";
  rule.strategy = ScanStrategy::directoryChildren;
  rule.paths = std::move(paths);
  return rule;
}

TEST(ExpandRulePath, HomeRelativeAndAbsolute) {
  const fs::path home = "/home/u";
  EXPECT_EQ(expandRulePath("~", home), home);
  EXPECT_EQ(expandRulePath("~/Library/Caches", home), "/home/u/Library/Caches");
  EXPECT_EQ(expandRulePath("/Library/Caches", home), "/Library/Caches");
  // A tilde stands for the home only when alone or followed by a slash. Another user's home is not
  // looked up, and the text stays as it is.
  EXPECT_EQ(expandRulePath("~other/x", home), "~other/x");
}

class ScannerTest : public ::testing::Test {
 protected:
  fs::path caches() const { return home.path() / "Library/Caches"; }
  // com.example.editor counts as running in every test of this fixture. There is no app registry,
  // so a rule for orphaned app data does not belong here.
  Scanner scanner() const { return Scanner{home.path(), {"com.example.editor"}, true, nullptr}; }
  test::TempDir home;
};

TEST_F(ScannerTest, ChildrenAreMeasuredDatedAndSortedBySize) {
  // Made in another order than the expected one, so the result shows sorting by size.
  makeFile(caches() / "small/a", 4096);
  makeFile(caches() / "big/a", 3 * 4096);
  makeFile(caches() / "big/.hidden", 4096);
  makeFile(caches() / "file.db", 2 * 4096);
  const auto items = scanner().scan(childrenRule({"~/Library/Caches"}));
  ASSERT_THAT(namesOf(items), ElementsAre("big", "file.db", "small"));
  // The three blocks of a and the one of .hidden: hidden files count towards a folder's size.
  EXPECT_EQ(items[0].size, 4 * 4096);
  EXPECT_EQ(items[0].url, caches() / "big");
  // The date is that of the child itself, not of the newest file inside it.
  EXPECT_EQ(items[0].detail, formatMediumDate(*modificationTime(caches() / "big")));
  EXPECT_EQ(items[0].scope, CleanupScope::standard());
  // What was found, so a cleanup takes this very folder and nothing put in its place.
  EXPECT_EQ(items[0].identity, identityAt(caches() / "big"));
}

TEST_F(ScannerTest, IgnoredAndExcludedNames) {
  // These names differ partly in case alone, so the test needs a file system that tells case
  // apart.
  for (const char* name : {".DS_Store", ".localized", ".ds_store", "cache", "CACHE", "Cache", "Cachet"}) {
    makeFile(caches() / name, 4096);
  }
  CategoryRule rule = childrenRule({"~/Library/Caches"});
  // The two built-in names are ignored by exact spelling only, so .ds_store stays.
  EXPECT_THAT(namesOf(scanner().scan(rule)), UnorderedElementsAre(".ds_store", "cache", "CACHE", "Cache", "Cachet"));
  rule.excludeNames = {{"Cache"}};
  // An excluded name matches in any case but only as a whole: Cache removes cache and CACHE and
  // leaves Cachet.
  EXPECT_THAT(namesOf(scanner().scan(rule)), UnorderedElementsAre(".ds_store", "Cachet"));
}

TEST_F(ScannerTest, RunningAppsAreSkippedOnlyWhenTheRuleSaysSo) {
  // The first name matches the running app apart from case, the second extends it by a further
  // piece, and the third merely begins with the same letters.
  for (const char* name : {"com.example.Editor", "com.example.editor.agent", "com.example.editorial"}) {
    makeFile(caches() / name / "data", 4096);
  }
  CategoryRule rule = childrenRule({"~/Library/Caches"});
  // An unset value behaves like false: nothing is skipped until the rule asks for it.
  EXPECT_EQ(scanner().scan(rule).size(), 3u);
  rule.skipRunningApps = false;
  EXPECT_EQ(scanner().scan(rule).size(), 3u);
  rule.skipRunningApps = true;
  EXPECT_THAT(namesOf(scanner().scan(rule)), ElementsAre("com.example.editorial"));
}

TEST_F(ScannerTest, EmptyLinkedAndForeignChildrenAreDropped) {
  fs::create_directories(caches() / "empty-folder");
  // Files of zero size, even in deeper folders, leave the child with nothing to free, so it is
  // dropped like an empty folder.
  makeFile(caches() / "empty-files/a", 0);
  makeFile(caches() / "empty-files/deeper/b", 0);
  makeFile(home / "Movies/big.mov", 16 * 4096);
  makeLink(caches() / "link-to-movies", "../../Movies");
  makeFile(caches() / "kept/x", 4096);
  // The link stays inside a kept child, but its large target must not be counted. The size below
  // is that of x alone.
  makeLink(caches() / "kept/movie-link", "../../../Movies/big.mov");
  if (::geteuid() == 0) {
    makeFile(caches() / "foreign/x", 4096);
    // Giving files away needs root, hence the condition. Only the folder changes hands, not the
    // file in it, so ownership is judged by the child itself.
    ASSERT_EQ(::lchown((caches() / "foreign").c_str(), 65534, 65534), 0);
  }
  const auto items = scanner().scan(childrenRule({"~/Library/Caches"}));
  ASSERT_THAT(namesOf(items), ElementsAre("kept"));
  EXPECT_EQ(items[0].size, 4096);

  // Another user's child is told apart, measured, never among the items;
  // empty ones stay out there too.
  if (::geteuid() != 0) return;
  makeFile(caches() / "foreign-empty/y", 0);
  ASSERT_EQ(::lchown((caches() / "foreign-empty").c_str(), 65534, 65534), 0);
  // scanRule is needed here because scan returns only the items and would not show what was set
  // apart.
  const RuleScan found = scanner().scanRule(childrenRule({"~/Library/Caches"}));
  EXPECT_THAT(namesOf(found.items), ElementsAre("kept"));
  ASSERT_THAT(namesOf(found.notOwned), ElementsAre("foreign"));
  EXPECT_EQ(found.notOwned[0].size, 4096);
}

TEST_F(ScannerTest, RootsThatYieldNothing) {
  makeFile(home / "Documents/report.txt", 4096);
  makeFile(home / "Library/file", 4096);
  // Children of the home itself are one level deep and never removable.
  EXPECT_THAT(scanner().scan(childrenRule({"~"})), IsEmpty());
  // A missing folder and a path that is a file both give an empty result rather than an error.
  EXPECT_THAT(scanner().scan(childrenRule({"~/missing", "~/Library/file"})), IsEmpty());
  // Outside the home nothing passes the safety rules.
  test::TempDir elsewhere;
  makeFile(elsewhere / "Caches/x/y", 4096);
  EXPECT_THAT(scanner().scan(childrenRule({(elsewhere / "Caches").string()})), IsEmpty());
}

TEST_F(ScannerTest, EqualSizesKeepTheOrderFound) {
  // Made first but listed in the second path. Between equal sizes the order of the rule's paths
  // decides, so first comes before second.
  makeFile(home / "Library/Logs/second", 4096);
  makeFile(caches() / "first", 4096);
  makeFile(caches() / "bigger", 8192);
  const auto items = scanner().scan(childrenRule({"~/Library/Caches", "~/Library/Logs"}));
  EXPECT_THAT(namesOf(items), ElementsAre("bigger", "first", "second"));
}

TEST_F(ScannerTest, StopRequestEndsTheScan) {
  makeFile(caches() / "a", 4096);
  // The stop is requested before the scan begins, so even a child that would qualify is not
  // reported.
  std::stop_source source;
  source.request_stop();
  EXPECT_THAT(scanner().scan(childrenRule({"~/Library/Caches"}), source.get_token()), IsEmpty());
}

TEST_F(ScannerTest, LargeFilesAreCappedAtTheHundredLargest) {
  // File i takes i + 1 blocks, so all sizes differ and the hundred largest are exactly 149.bin
  // down to 50.bin.
  for (int i = 0; i < 150; ++i) makeFile(home / "Downloads/f" / (std::to_string(i) + ".bin"), 4096 * (i + 1));
  CategoryRule large;
  large.strategy = ScanStrategy::largeFiles;
  large.paths = {"~/Downloads"};
  large.minimumSizeMB = 0;
  const auto items = scanner().scan(large);
  ASSERT_EQ(items.size(), 100u);
  EXPECT_EQ(items.front().name, "149.bin");
  EXPECT_EQ(items.back().name, "50.bin");

  CategoryRule byExtension = large;
  byExtension.strategy = ScanStrategy::filesByExtension;
  byExtension.extensions = {{"BIN"}};
  // The cap belongs to the large-file strategy alone: the same folder gives all 150 files here.
  // BIN also matches .bin, so extensions compare without regard to case.
  EXPECT_EQ(scanner().scan(byExtension).size(), 150u);
}

}  // namespace
}  // namespace tidemark

namespace tidemark {
namespace {

// The FreeDesktop Trash, entry by entry, named after what was trashed.
TEST(FreedesktopTrashScan, EachEntryIsAnItemNamedAfterItsOriginal) {
  test::TempDir home;
  const fs::path trash = home / ".local/share/Trash";
  makeFile(home / "Downloads/report.pdf", 2 * 4096);
  makeFile(home / "Projects/build/a", 4 * 4096);
  makeFile(home / "Documents/report.pdf", 8 * 4096);
  // The order decides the names in the Trash. The first report.pdf keeps its name, and the one
  // trashed last is stored as report.2.pdf.
  for (const char* item : {"Downloads/report.pdf", "Projects/build", "Documents/report.pdf"}) {
    ASSERT_FALSE(trashItemFreedesktop(home / item, home.path()).error) << item;
  }
  // Put into the Trash by hand, without a record of where it came from. It is still listed, under
  // its own file name and with no detail.
  makeFile(trash / "files/orphan", 4096);
  CategoryRule rule;
  rule.id = "trash";
  rule.strategy = ScanStrategy::freedesktopTrash;
  rule.action = CleanupAction::deletePermanently;
  const auto items = Scanner{home.path(), {}, true, nullptr}.scan(rule);
  // Sorted by size: 8, 4, 2 and 1 blocks. Both reports show their original name, although one is
  // stored under another.
  ASSERT_THAT(namesOf(items), ElementsAre("report.pdf", "build", "report.pdf", "orphan"));
  // The url is the place in the Trash, while the detail gives the folder it was trashed from.
  EXPECT_EQ(items[0].url, trash / "files/report.2.pdf");
  EXPECT_EQ(items[0].detail, "~/Documents");
  EXPECT_EQ(items[0].size, 8 * 4096);
  EXPECT_EQ(items[0].identity, identityAt(trash / "files/report.2.pdf"));
  EXPECT_EQ(items[1].detail, "~/Projects");
  EXPECT_EQ(items[3].detail, std::nullopt);

  // Left alone while its program runs, it looks at nothing, though its
  // strategy has places of its own, and says which program it waits for.
  rule.skipWhileRunning = std::vector<std::string>{"Nautilus", "thunar"};
  // The running program is given in small letters and still matches Nautilus. The answer uses the
  // rule's spelling and leaves out thunar, which is not running.
  const RuleScan waiting = Scanner{home.path(), {"nautilus"}, true, nullptr}.scanRule(rule);
  EXPECT_THAT(waiting.items, IsEmpty());
  EXPECT_THAT(waiting.runningPrograms, ElementsAre("Nautilus"));
}

}  // namespace
}  // namespace tidemark
