// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/mount_points.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

// Feeds a handwritten mountinfo table to mountTable and checks the fields it returns, then checks
// that mountPoints gives the mount points of the same entries in the same order. Lines without the
// lone "-" separator are dropped, and a missing file gives an empty table.
TEST(MountPoints, EveryFieldWithEscapesRead) {
  test::TempDir dir;
  test::writeText(dir / "mountinfo",
                  "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                  "31 30 0:41 / /home/u/.cache/doc rw,nosuid shared:5 master:1 - fuse.portal portal rw\n"
                  "32 30 0:42 /sub\\040dir /home/u/My\\040Disk\\134x rw - vfat /dev/sdc1 rw\n"
                  "broken line\n"
                  "33 22 0:43 / /no/separator rw tmpfs tmpfs rw\n");
  // Escapes are octal: \040 is a space and \134 a backslash. The optional fields before the
  // separator vary in number, here none or two.
  EXPECT_EQ(mountTable(dir / "mountinfo"),
            (std::vector<MountEntry>{{"/", "8:1", "/", "ext4", "/dev/sda1"},
                                     {"/home/u/.cache/doc", "0:41", "/", "fuse.portal", "portal"},
                                     {"/home/u/My Disk\\x", "0:42", "/sub dir", "vfat", "/dev/sdc1"}}));
  EXPECT_EQ(mountPoints(dir / "mountinfo"),
            (std::vector<std::filesystem::path>{"/", "/home/u/.cache/doc", "/home/u/My Disk\\x"}));
  EXPECT_TRUE(mountTable(dir / "missing").empty());
}

}  // namespace
}  // namespace tidemark
