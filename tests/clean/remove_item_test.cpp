/*
 * Runs removeItem on real files in a temporary folder and checks what is left. An empty error code
 * means success, so EXPECT_FALSE is the check that a removal worked. Links are looked up with
 * symlink_status, since a plain exists follows them and would miss one whose target is gone.
 */
#include "platform/remove_item.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "support/deep_tree.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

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
  // With the trailing slash, path lookup would go through the link to the folder, yet only the
  // link may go.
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
  rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  // Only the soft limit drops, so it can be raised again afterwards. One open descriptor per level
  // would run out long before level 3000.
  tight.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const std::error_code error = removeItem(dir / "deep");
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_FALSE(error) << error.message();
  EXPECT_FALSE(fs::exists(dir / "deep"));
}

}  // namespace
}  // namespace tidemark
