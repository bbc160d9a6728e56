// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/remove_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/fs/file_problem.h"
#include "support/deep_tree.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"
#include "support/unprivileged.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Why = LeftAlone::Why;

// Removes `item` through its parent folder, as the Trash removes its entries.
RemovalOutcome removeThroughParent(const fs::path& item) {
  const int fd = ::open(item.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  RemovalOutcome outcome = removeEntryAt(fd, item.filename().string(), std::nullopt);
  ::close(fd);
  return outcome;
}

// Read without building a path per entry, which costs much at great depth; -1 when missing.
std::ptrdiff_t entriesIn(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return -1;
  std::ptrdiff_t count = -2;  // "." and ".."
  while (::readdir(dir) != nullptr) ++count;
  ::closedir(dir);
  return count;
}

// Makes `folder` (its parent exists) with `count` empty files, through a
// descriptor: the folder may lie far deeper than paths are cheap to resolve.
void fillFolder(const fs::path& folder, int count) {
  fs::create_directory(folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < count; ++i)
    ::close(::openat(fd, ("f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  ::close(fd);
}

// Gives `top` and everything below it, links themselves, to the account `uid`.
void giveTo(const fs::path& top, uid_t uid) {
  ASSERT_EQ(::lchown(top.c_str(), uid, uid), 0);
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), uid, uid), 0) << entry.path();
  }
}

TEST(RemoveItem, RemovesNestedFolderButNeverFollowsLinksInside) {
  TempDir dir;
  test::writeText(dir / "outside/keep.txt", "keep");
  test::writeText(dir / "victim/a/b/c/deep.txt", "x");
  test::writeText(dir / "victim/.hidden", "x");
  test::makeLink(dir / "victim/linkToFolder", dir / "outside");
  test::makeLink(dir / "victim/a/linkToFile", dir / "outside/keep.txt");
  test::makeLink(dir / "victim/a/b/dangling", dir / "nowhere");

  EXPECT_FALSE(removeItem(dir / "victim"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "victim")));
  EXPECT_EQ(test::readText(dir / "outside/keep.txt"), "keep");
}

TEST(RemoveItem, LinkItselfIsRemovedNotItsTarget) {
  TempDir dir;
  test::writeText(dir / "target/file", "keep");
  test::makeLink(dir / "link", dir / "target");
  EXPECT_FALSE(removeItem(dir.path() / "link/"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
  EXPECT_EQ(test::readText(dir / "target/file"), "keep");
}

TEST(RemoveItem, SingleFileAndErrors) {
  TempDir dir;
  test::makeFile(dir / "file");
  EXPECT_FALSE(removeItem(dir / "file"));
  EXPECT_FALSE(fs::exists(dir / "file"));
  EXPECT_EQ(removeItem(dir / "file"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(removeItem(dir / "missing/file"), std::errc::no_such_file_or_directory);
}

// Far deeper than the descriptors a process may hold: the removal keeps only
// a few open whatever the depth.
TEST(RemoveItem, TreeDeeperThanTheDescriptorLimit) {
  TempDir dir;
  test::makeDeepChain(dir / "deep", 3000);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const std::error_code error = removeItem(dir / "deep");
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_FALSE(error) << error.message();
  EXPECT_FALSE(fs::exists(dir / "deep"));
}

// Counts through a descriptor held from the start: the folder may be moved
// meanwhile, or lie far deeper than paths are cheap to resolve.
std::ptrdiff_t entriesAt(int folderFd) {
  DIR* dir = ::fdopendir(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir == nullptr) return -1;
  std::ptrdiff_t count = -2;
  while (::readdir(dir) != nullptr) ++count;
  ::closedir(dir);
  return count;
}

// Someone takes part of a tree, or all of it, out while it is being deleted,
// between two of its unlinks: what was taken out keeps every file it still
// had, however far above the folder being emptied it was taken, and the rest
// of the tree is still deleted.
TEST(RemoveEntryAt, LeavesAlonePartsMovedOutMidway) {
  constexpr int kFiles = 600;
  struct Case {
    const char* what;
    int depth;          // folders between "a" and the folder being emptied, a file in each
    const char* moved;  // below the tree; empty: the tree itself
  };
  const Case cases[] = {
      {"the folder being emptied", 0, "a/c"},        {"its parent", 0, "a"},
      {"an ancestor 1100 folders up", 1100, "a"},    {"the whole tree", 0, ""},
      {"the whole tree, 1100 folders up", 1100, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    test::makeDeepChain(dir / "tree/a", c.depth);
    std::string chain;
    for (int i = 0; i < c.depth; ++i) chain += "d/";
    const fs::path emptied = dir / "tree/a" / (chain + "c");
    fillFolder(emptied, kFiles);
    fillFolder(dir / "tree/z", kFiles);
    const fs::path moved = *c.moved == '\0' ? dir / "tree" : dir / "tree" / c.moved;
    const fs::path rescued = dir / "rescued";
    const fs::path rescuedEmptied = rescued / emptied.lexically_relative(moved);
    const int emptiedFd = ::open(emptied.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(emptiedFd, 0);
    // Taken out right after the folder being emptied has lost a few files.
    std::ptrdiff_t leftWhenMoved = -1;
    RemovalOutcome outcome;
    {
      const test::AfterEachUnlink moveOnce([&] {
        if (leftWhenMoved < 0 && entriesAt(emptiedFd) <= kFiles - 3) {
          fs::rename(moved, rescued);
          leftWhenMoved = entriesAt(emptiedFd);
        }
      });
      outcome = removeThroughParent(dir / "tree");
    }
    ::close(emptiedFd);

    ASSERT_GT(leftWhenMoved, 0) << c.what;
    EXPECT_EQ(entriesIn(rescuedEmptied), leftWhenMoved) << c.what;
    if (*c.moved == '\0') {
      EXPECT_EQ(outcome.error, FileProblem::itemMovedAway) << c.what;
      EXPECT_TRUE(outcome.leftAlone.empty()) << c.what;
    } else {
      EXPECT_EQ(outcome.error, FileProblem::partMovedAway) << c.what;
      EXPECT_EQ(outcome.leftAlone, (std::vector<LeftAlone>{{c.moved, Why::movedAway}})) << c.what;
      EXPECT_FALSE(fs::exists(dir / "tree/z")) << c.what;
      EXPECT_GE(outcome.removedCount, static_cast<std::uint64_t>(kFiles + 1)) << c.what;
    }
    removeItem(rescued);  // far quicker than the temporary folder's own cleanup at this depth
  }
}

// A file system mounted inside the tree (carried along when a folder above
// it was moved, into the Trash say) is never entered, and is named.
TEST(RemoveEntryAt, NeverEntersAnotherFileSystem) {
  TempDir dir;
  const test::MountedTmpfs mount(dir / "tree/cache/mnt");
  if (!mount.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  test::writeText(dir / "tree/cache/mnt/data", "on another file system");
  const std::int64_t gone = test::makeFile(dir / "tree/cache/loose", 8192) + test::makeFile(dir / "tree/other/file") +
                            test::allocatedBytes(dir / "tree/other");

  const RemovalOutcome outcome = removeThroughParent(dir / "tree");
  EXPECT_EQ(outcome.error, FileProblem::otherFileSystem);
  EXPECT_EQ(outcome.leftAlone, (std::vector<LeftAlone>{{"cache/mnt", Why::otherFileSystem}}));
  EXPECT_EQ(test::readText(dir / "tree/cache/mnt/data"), "on another file system");
  EXPECT_EQ(outcome.removedCount, 3u);
  EXPECT_EQ(outcome.removedBytes, gone);
  EXPECT_FALSE(fs::exists(dir / "tree/other"));
  // Nor is one that is the item itself.
  EXPECT_EQ(removeItem(dir / "tree/cache/mnt"), std::errc::cross_device_link);
  EXPECT_EQ(test::readText(dir / "tree/cache/mnt/data"), "on another file system");
}

// A read-only folder of one's own (Go's module cache is one by design) gets
// its owner's access back and is emptied; a link to one outside is removed
// and what it points to keeps its mode. As root, the tree belongs to the
// account the removal runs as, as an ordinary user meets it.
TEST(RemoveItem, EmptiesReadOnlyFoldersOfItsOwner) {
  TempDir dir;
  test::writeText(dir / "outside/read-only/kept", "kept");
  test::writeText(dir / "tree/r-x/file", "x");
  test::writeText(dir / "tree/none/file", "x");
  test::writeText(dir / "tree/none/r-x/file", "x");
  test::makeLink(dir / "tree/none/link", dir / "outside/read-only");
  if (::geteuid() == 0) giveTo(dir.path(), 65534);
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const char* folder : {"outside/read-only", "tree/r-x", "tree/none/r-x", "tree"}) {
    fs::permissions(dir / folder, readOnly);
  }
  fs::permissions(dir / "tree/none", fs::perms::none);

  EXPECT_TRUE(test::runUnprivileged([&] { return !removeItem(dir / "tree") && !fs::exists(dir / "tree"); }));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_EQ(fs::status(dir / "outside/read-only").permissions(), readOnly);
  EXPECT_EQ(test::readText(dir / "outside/read-only/kept"), "kept");
}

// Another account's folders stay failures, one that may be read but not
// searched too (never taken for one moved away); what went is counted.
TEST(RemoveEntryAt, CountsWhatWentBeforeAnotherAccountsFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another account needs root";
  TempDir dir;
  const std::int64_t gone = test::makeFile(dir / "tree/a", 8192) + test::makeFile(dir / "tree/b");
  test::makeFile(dir / "tree/r-x/x");
  test::makeFile(dir / "tree/r--/y");
  giveTo(dir.path(), 65534);
  const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto search = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const auto& [folder, perms] : {std::pair{"tree/r-x", read | search}, std::pair{"tree/r--", read}}) {
    giveTo(dir / folder, 65533);
    fs::permissions(dir / folder, perms);
  }

  struct Summary {
    int error;
    std::uint64_t count;
    std::int64_t bytes;
    std::size_t leftAlone;
  };
  const std::optional<Summary> summary = test::resultUnprivileged<Summary>([&] {
    const RemovalOutcome outcome = removeThroughParent(dir / "tree");
    return Summary{outcome.error.value(), outcome.removedCount, outcome.removedBytes, outcome.leftAlone.size()};
  });
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->error, EACCES);
  EXPECT_EQ(summary->count, 2u);
  EXPECT_EQ(summary->bytes, gone);
  EXPECT_EQ(summary->leftAlone, 0u);
  EXPECT_TRUE(fs::exists(dir / "tree/r-x/x"));
  EXPECT_TRUE(fs::exists(dir / "tree/r--/y"));
  EXPECT_EQ(fs::status(dir / "tree/r-x").permissions(), read | search);
}

}  // namespace
}  // namespace tidemark
