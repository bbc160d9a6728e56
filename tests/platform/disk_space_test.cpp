// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/disk_space.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "support/disk_image.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// ext4 keeps 5 % of its blocks for root by default: `df` counts them
// neither as used nor as available, and so must the figures shown.
TEST(CurrentDiskSpace, LeavesRootsReservedBlocksOutAsDfDoes) {
  const fs::path root = fs::path(::testing::TempDir()) / "disk_space_test";
  fs::remove_all(root);
  test::DiskImage image(root / "disk.img");
  if (!image.made() || !image.mount(root / "mnt")) GTEST_SKIP() << "cannot mount an ext4 image here";
  struct statvfs vfs {};
  ASSERT_EQ(::statvfs((root / "mnt").c_str(), &vfs), 0);
  ASSERT_GT(vfs.f_bfree, vfs.f_bavail) << "the image reserves no blocks";
  const auto unit = static_cast<std::int64_t>(vfs.f_frsize);
  const auto dfUsed = static_cast<std::int64_t>(vfs.f_blocks - vfs.f_bfree) * unit;
  const auto dfAvailable = static_cast<std::int64_t>(vfs.f_bavail) * unit;

  const auto disk = currentDiskSpace(root / "mnt");
  image.unmount();
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->available, dfAvailable);
  EXPECT_EQ(disk->total - disk->available, dfUsed);
  EXPECT_EQ(disk->total, dfUsed + dfAvailable);
}

TEST(CurrentDiskSpace, AbsentForAMissingFolder) {
  EXPECT_FALSE(currentDiskSpace(fs::path(::testing::TempDir()) / "no such folder" / "below"));
}

}  // namespace
}  // namespace tidemark
