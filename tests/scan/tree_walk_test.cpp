// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/tree_walk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/apps/package_kind.h"
#include "platform/fs/remove_item.h"
#include "scan/allocated_size.h"
#include "support/deep_tree.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeDeepChain;
using test::makeFile;
using test::makeLink;
using test::openDescriptors;
using test::TempDir;
using ::testing::UnorderedElementsAre;

// Paths (relative to the root) of every item the walk yields.
std::set<std::string> walked(const fs::path& root, WalkOptions options = {}) {
  // A set drops the order of the walk, so the expectations hold however the file system lists a
  // folder.
  std::set<std::string> seen;
  walkTree(root, options, {}, [&](const WalkEntry& entry) {
    // lexically_relative works on the text of the two paths and never asks the disk, so a link
    // keeps its own place: root/sub/loop becomes "sub/loop", not the folder it points to.
    seen.insert(entry.path().lexically_relative(root).string());
    return WalkAction::proceed;
  });
  return seen;
}

// A small tree in which each item stands for one rule: hidden names, a package with a folder
// inside, a link back up the tree and a link out of it. The tests below list its items by name, so
// an item added here has to be added to their expectations too.
class TreeWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFile(dir / "root/a.txt");
    makeFile(dir / "root/.hidden-file");
    makeFile(dir / "root/.hidden-dir/inside");
    // The extension is in capitals so that the package tests also cover matching without regard to
    // case.
    makeFile(dir / "root/Tool.APP/Contents/exe");
    makeFile(dir / "root/sub/b.txt");
    // Seen from sub, ".." is the root itself, so a walk that followed this link would meet the
    // whole tree again below sub/loop.
    makeLink(dir / "root/sub/loop", "..");
    makeLink(dir / "root/outside", "/usr");
  }
  TempDir dir;
};

// Eleven items are expected. The root itself is not among them; it would show up as ".". Both
// links are listed as items, with nothing below them.
TEST_F(TreeWalk, YieldsEveryItemOnceWithoutFollowingLinks) {
  EXPECT_THAT(walked(dir / "root"), UnorderedElementsAre("a.txt", ".hidden-file", ".hidden-dir", ".hidden-dir/inside",
                                                         "Tool.APP", "Tool.APP/Contents", "Tool.APP/Contents/exe",
                                                         "sub", "sub/b.txt", "sub/loop", "outside"));
}

// The two options act differently: a hidden folder disappears together with its contents, while a
// package is still yielded and only what lies inside it is left out.
TEST_F(TreeWalk, OptionsSkipHiddenItemsAndPackageContents) {
  EXPECT_THAT(walked(dir / "root", {.skipHidden = true, .skipPackageContents = true}),
              UnorderedElementsAre("a.txt", "Tool.APP", "sub", "sub/b.txt", "sub/loop", "outside"));
}

TEST_F(TreeWalk, FencedFoldersAreYieldedButNeverEntered) {
  const fs::path root = dir.path() / "root";
  // The fence on Tool.APP/Contents lets that folder through but not the exe in it; the fence on
  // sub does the same for b.txt and loop. Package contents are not skipped here, so only the fence
  // can hold back exe.
  EXPECT_THAT(walked(root, {.skipHidden = true, .fenced = {root / "sub", root / "Tool.APP/Contents"}}),
              UnorderedElementsAre("a.txt", "Tool.APP", "Tool.APP/Contents", "sub", "outside"));
  // A root at or below a fence is not walked at all.
  EXPECT_THAT(walked(root / "sub", {.fenced = {root / "sub"}}), ::testing::IsEmpty());
  // The trailing slash gives the path an empty last component, and the comparison with the fence
  // has to cope with it.
  EXPECT_THAT(walked(root / "sub/", {.fenced = {root}}), ::testing::IsEmpty());
}

TEST_F(TreeWalk, ReportsKindsAndPackages) {
  std::set<std::string> packages, links, files;
  walkTree(dir / "root", {}, {}, [&](const WalkEntry& entry) {
    const std::string name(entry.name());
    if (entry.isPackage()) packages.insert(name);
    if (entry.kind() == EntryKind::symlink) links.insert(name);
    // All three conditions feed one set, so a file with a wrong size or without a modification
    // time shows up as a name missing from the expectation below.
    if (entry.isRegularFile() && entry.allocatedBytes() == 4096 && entry.modificationTime()) files.insert(name);
    return WalkAction::proceed;
  });
  EXPECT_THAT(packages, UnorderedElementsAre("Tool.APP"));
  EXPECT_THAT(links, UnorderedElementsAre("loop", "outside"));
  EXPECT_THAT(files, UnorderedElementsAre("a.txt", ".hidden-file", "inside", "exe", "b.txt"));
}

TEST_F(TreeWalk, VisitorCanSkipAFoldersContents) {
  const auto seen = [&] {
    std::set<std::string> names;
    walkTree(dir / "root", {}, {}, [&](const WalkEntry& entry) {
      names.insert(std::string(entry.name()));
      // The answer is given while sub itself is being visited, so sub is already in the set; what
      // the answer holds back is b.txt and loop.
      return entry.name() == "sub" ? WalkAction::skipContents : WalkAction::proceed;
    });
    return names;
  }();
  EXPECT_TRUE(seen.contains("sub"));
  EXPECT_FALSE(seen.contains("b.txt"));
}

TEST_F(TreeWalk, RootThatIsNotAFolder) {
  int visits = 0;
  // The comma operator counts the visit first and then yields the action. One counter serves all
  // three walks, so the zero at the end covers each of them.
  const auto count = [&](const WalkEntry&) { return ++visits, WalkAction::proceed; };
  EXPECT_FALSE(walkTree(dir / "root/a.txt", {}, {}, count));
  // The link leads to a folder, yet a root that is itself a link is refused just like a plain
  // file.
  EXPECT_FALSE(walkTree(dir / "root/outside", {}, {}, count));
  EXPECT_FALSE(walkTree(dir / "missing", {}, {}, count));
  EXPECT_EQ(visits, 0);
}

TEST_F(TreeWalk, StopsAtTheNextItem) {
  std::stop_source source;
  int visits = 0;
  walkTree(dir / "root", {}, source.get_token(), [&](const WalkEntry&) {
    // The stop is asked for inside the first visit. That visit still finishes, and the walk has to
    // look at the token before it hands out another item, which leaves the count at 1.
    source.request_stop();
    return ++visits, WalkAction::proceed;
  });
  EXPECT_EQ(visits, 1);
}

TEST_F(TreeWalk, OddNamesKeepTheirBytes) {
  // The bytes ff and fe occur nowhere in valid UTF-8, so any conversion of the name on its way
  // through the walk would change it or fail.
  const std::string invalidUtf8 = "bad\xff\xfe name";
  const std::string newline = "two\nlines";
  makeFile(dir / "root/sub" / invalidUtf8);
  makeFile(dir / "root" / newline / "x");
  const auto seen = walked(dir / "root");
  EXPECT_TRUE(seen.contains("sub/" + invalidUtf8));
  EXPECT_TRUE(seen.contains(newline + "/x"));
}

TEST_F(TreeWalk, FolderReplacedByALinkMidWalkIsNotEntered) {
  makeFile(dir / "elsewhere/secret", 64 * 4096);
  makeFile(dir / "root/victim/own", 4096);
  std::int64_t total = 0;
  bool swapped = false;
  walkTree(dir / "root", {}, {}, [&](const WalkEntry& entry) {
    // The swap happens once, at whichever item comes first, so that victim can change from a
    // folder into a link between being listed and being entered.
    if (!swapped) {
      swapped = true;
      fs::rename(dir / "root/victim", dir / "moved-away");
      makeLink(dir / "root/victim", dir / "elsewhere");
    }
    if (entry.isRegularFile()) total += entry.allocatedBytes();
    return WalkAction::proceed;
  });
  // The file behind the link alone takes 64 * 4096 = 262144 bytes. The five files of the fixture
  // and victim/own come to at most 6 * 4096 = 24576, so the limit is reached only by following the
  // link.
  EXPECT_LT(total, 64 * 4096);
}

TEST(TreeWalkChanges, ItemsVanishingMidWalkAreSkipped) {
  TempDir dir;
  for (const char* name : {"a", "b", "c", "d"}) {
    makeFile(dir / "root" / name, 4096);
    makeFile(dir / "root" / (std::string(name) + "-folder") / "inside", 4096);
  }
  std::int64_t total = 0;
  int visits = 0;
  walkTree(dir / "root", {}, {}, [&](const WalkEntry& entry) {
    if (visits++ == 0) {
      // Everything but this first item disappears after the folder was listed.
      for (const auto& child : fs::directory_iterator(dir / "root")) {
        // Only the item being visited survives. Were the vanished ones still counted, the eight
        // files would add up to 8 * 4096 = 32768 bytes.
        if (child.path().filename() != entry.name()) fs::remove_all(child.path());
      }
    }
    if (entry.isRegularFile()) total += entry.allocatedBytes();
    return WalkAction::proceed;
  });
  EXPECT_LE(total, 2 * 4096);  // the first item, and the file inside it when it is a folder
}

TEST(TreeWalkDepth, TwoThousandLevelsWithFewDescriptors) {
  TempDir dir;
  const std::int64_t expected = makeDeepChain(dir / "deep", 2000);
  makeFile(dir / "deep/z-after-the-chain", 4096);
  const int before = openDescriptors();
  int deepest = 0;
  std::int64_t total = 0;
  walkTree(dir / "deep", {}, {}, [&](const WalkEntry& entry) {
    if (entry.isRegularFile()) total += entry.allocatedBytes();
    // Measured inside the visitor, because the walk holds its folders open only while it runs.
    deepest = std::max(deepest, openDescriptors());
    return WalkAction::proceed;
  });
  EXPECT_EQ(total, expected + 4096);
  // One open folder per level would need about 2000 descriptors here, so the walk has to close
  // ancestors on the way down and still find its way back up.
  EXPECT_LT(deepest - before, 64);
  EXPECT_EQ(openDescriptors(), before);
  removeItem(dir / "deep");
}

TEST(TreeWalkDepth, AncestorMovedDuringADeepWalk) {
  TempDir dir;
  makeDeepChain(dir / "deep", 120);
  fs::path level10 = dir / "deep";
  for (int i = 0; i < 10; ++i) level10 /= "d";
  int files = 0;
  bool moved = false;
  walkTree(dir / "deep", {}, {}, [&](const WalkEntry& entry) {
    if (entry.isRegularFile()) ++files;
    // Deep below: move a folder whose descriptor the walk has already closed.
    if (!moved && files == 100) {
      // Set before the rename, because the count stays at 100 while folders are visited after the
      // hundredth file. A second rename would find its source gone and throw.
      moved = true;
      fs::rename(level10, dir / "moved");
    }
    return WalkAction::proceed;
  });
  EXPECT_TRUE(moved);
  EXPECT_EQ(files, 120);  // everything was listed before the move; nothing twice
  // The rename took level 10 and everything below it along, so that part of the chain is removed
  // from its new place.
  removeItem(dir / "moved");
}

TEST(PackageKind, ExtensionsAndFolders) {
  EXPECT_TRUE(hasPackageExtension("Editor.app"));
  EXPECT_TRUE(hasPackageExtension("Report.RTFD"));
  EXPECT_TRUE(hasPackageExtension("a.b.photoslibrary"));
  // A name that is nothing but a dot and an extension counts as a hidden file without extension,
  // and below it "app" has no dot at all. Only the last extension decides, so Editor.app.zip is no
  // package.
  EXPECT_FALSE(hasPackageExtension(".app"));
  EXPECT_FALSE(hasPackageExtension("app"));
  EXPECT_FALSE(hasPackageExtension("Editor.app.zip"));
  EXPECT_FALSE(hasPackageExtension("Editor.apps"));
  TempDir dir;
  fs::create_directories(dir / "Editor.app");
  // The name alone is not enough for isPackage: this file has the extension but is not a folder.
  makeFile(dir / "file.app", 0);
  EXPECT_TRUE(isPackage(dir / "Editor.app"));
  EXPECT_TRUE(isPackage(dir / "Editor.app/"));
  EXPECT_FALSE(isPackage(dir / "file.app"));
}

}  // namespace
}  // namespace tidemark
