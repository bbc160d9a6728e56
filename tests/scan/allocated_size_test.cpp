// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/allocated_size.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scan/work_pool.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::makeLink;
using test::runUnprivileged;
using test::TempDir;

// Builds small trees in a temporary folder and compares what allocatedSize and allocatedSizes
// report with the byte counts that makeFile returned while the trees were made. The cases cover
// links, hidden files, folders that cannot be read, a stop request and a mounted file system. The
// last test checks which paths count as owned by the current user.
TEST(AllocatedSize, FileFolderAndLinks) {
  TempDir dir;
  const auto big = makeFile(dir / "big.bin", 64 * 4096);
  const auto tree = makeFile(dir / "tree/a", 4096) + makeFile(dir / "tree/.hidden", 8192) +
                    makeFile(dir / "tree/Some.app/Contents/MacOS/exe", 4096) +
                    makeFile(dir / "tree/sub/deeper/c", 4096);
  makeFile(dir / "tree/empty", 0);
  // The link leads back to the folder that holds tree, so a walk that followed it would come round
  // to tree again.
  makeLink(dir / "tree/loop", "..");
  makeLink(dir / "tree/to-big", "../big.bin");
  makeLink(dir / "tree/dangling", "no-such-target");
  makeLink(dir / "link-to-tree", "tree");

  EXPECT_EQ(allocatedSize(dir / "big.bin"), big);
  EXPECT_EQ(allocatedSize(dir / "tree"), tree);
  EXPECT_EQ(allocatedSize(dir / "tree/Some.app"), 4096);
  EXPECT_EQ(allocatedSize(dir / "link-to-tree"), 0);
  EXPECT_EQ(allocatedSize(dir / "tree/to-big"), 0);
  EXPECT_EQ(allocatedSize(dir / "missing"), 0);
  fs::create_directories(dir / "empty-folder/inner");
  EXPECT_EQ(allocatedSize(dir / "empty-folder"), 0);
}

TEST(AllocatedSize, UnreadableSubfolderIsSkipped) {
  TempDir dir;
  // The execute bits let another user pass through the temporary folder to reach tree by name.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const auto readable = makeFile(dir / "tree/a", 4096) + makeFile(dir / "tree/z/c", 4096);
  makeFile(dir / "tree/locked/b", 4096);
  // Mode bits do not hold root back, so the size is taken inside runUnprivileged, where the empty
  // mode matters.
  fs::permissions(dir / "tree/locked", fs::perms::none);
  EXPECT_TRUE(runUnprivileged([&] { return allocatedSize(dir / "tree") == readable; }));
}

TEST(AllocatedSize, StopRequestReturnsThePartialTotal) {
  TempDir dir;
  for (int i = 0; i < 20; ++i) makeFile(dir / "tree" / std::to_string(i), 4096);
  std::stop_source source;
  // The stop comes before the walk starts, so the result is exactly 0 and not some share of the 20
  // files.
  source.request_stop();
  EXPECT_EQ(allocatedSize(dir / "tree", source.get_token()), 0);
  // A plain file is measured at once; there is nothing to walk.
  EXPECT_EQ(allocatedSize(dir / "tree/0", source.get_token()), 4096);
}

// A file system mounted inside a folder is no part of its size: deleting the
// folder never reaches it. Walked alone and shared among threads alike.
TEST(AllocatedSize, StaysOnTheFileSystemOfTheItem) {
  TempDir dir;
  // Declared after dir, so it is destroyed before the folder that holds its mount point.
  const test::MountedTmpfs mount(dir / "tree/mnt");
  if (!mount.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  makeFile(dir / "tree/mnt/elsewhere", 8192);
  makeFile(dir / "tree/mnt/sub/deeper", 8192);
  std::int64_t own = 0;
  for (const char* name : {"own", "a/1", "b/2", "c/3", "d/4"}) own += makeFile(dir / "tree" / name, 4096);

  EXPECT_EQ(allocatedSize(dir / "tree"), own);
  WorkPool pool(4);
  // The limit belongs to each item asked for: measured from tree the mount adds nothing, measured
  // by itself it gives 8192 + 8192 = 16384.
  EXPECT_EQ(allocatedSizes({dir / "tree", dir / "tree/mnt"}, {}, pool), (std::vector<std::int64_t>{own, 16384}));
}

TEST(Ownership, OwnFilesAndForeignOnes) {
  TempDir dir;
  makeFile(dir / "mine", 0);
  makeLink(dir / "link", "/");
  EXPECT_TRUE(isOwnedByCurrentUser(dir / "mine"));
  EXPECT_TRUE(isOwnedByCurrentUser(dir / "link"));  // the link itself, not "/"
  EXPECT_FALSE(isOwnedByCurrentUser(dir / "missing"));
  // Only root may give a file away; any other user takes "/" as the foreign item instead.
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown((dir / "mine").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(isOwnedByCurrentUser(dir / "mine"));
  } else {
    EXPECT_FALSE(isOwnedByCurrentUser("/"));
  }
}

}  // namespace
}  // namespace tidemark
