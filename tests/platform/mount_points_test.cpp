#include "platform/mount_points.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

TEST(MountPoints, OnlyThoseInsideTheFolderWithEscapesRead) {
  test::TempDir dir;
  test::writeText(dir / "mountinfo",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "30 22 0:40 / /home/u rw - ext4 /dev/sdb1 rw\n"
                  "31 30 0:41 / /home/u/.cache/doc rw - fuse.portal portal rw\n"
                  "32 30 0:42 / /home/u/My\\040Disk\\134x rw - vfat /dev/sdc1 rw\n"
                  "33 22 0:43 / /home/uu/x rw - tmpfs tmpfs rw\n"
                  "broken line\n");
  EXPECT_EQ(mountPointsInside("/home/u", dir / "mountinfo"),
            (std::vector<std::filesystem::path>{"/home/u/.cache/doc", "/home/u/My Disk\\x"}));
  EXPECT_TRUE(mountPointsInside("/home/u", dir / "missing").empty());
}

}  // namespace
}  // namespace tidemark
