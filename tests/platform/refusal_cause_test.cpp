// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/refusal_cause.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// Puts items into states that stop their removal and checks which cause refusalCause names: a
// read-only mount, the immutable flag, or a sticky folder where item and folder belong to someone
// else. An ordinary or missing item gives unknown. The states are real ones, so a test is skipped
// where the run may not set them up. setFlags replaces the whole set of inode flags and returns
// false when the file cannot be opened or the flags are refused.
bool setFlags(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

TEST(RefusalCause, AnOrdinaryItemHasNoKnownCause) {
  test::TempDir dir;
  test::makeFile(dir / "a/item");
  EXPECT_EQ(refusalCause(dir / "a/item"), RefusalCause::unknown);
  EXPECT_EQ(refusalCause(dir / "missing/item"), RefusalCause::unknown);
}

TEST(RefusalCause, AReadOnlyFileSystem) {
  test::TempDir dir;
  test::MountedTmpfs tmpfs(dir / "volume");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  test::makeFile(dir / "volume/item");
  // The remount comes after the item is made, since nothing can be created once the volume is
  // read-only.
  ASSERT_EQ(::mount(nullptr, (dir / "volume").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  EXPECT_EQ(refusalCause(dir / "volume/item"), RefusalCause::readOnlyFileSystem);
}

TEST(RefusalCause, ALockedItem) {
  test::TempDir dir;
  test::makeFile(dir / "item");
  if (!setFlags(dir / "item", FS_IMMUTABLE_FL)) GTEST_SKIP() << "this file system or user cannot lock files";
  EXPECT_EQ(refusalCause(dir / "item"), RefusalCause::locked);
  // The flag must go again, or the temporary folder could not be deleted.
  setFlags(dir / "item", 0);
}

TEST(RefusalCause, AnotherUsersItemInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the item away";
  test::TempDir dir;
  test::makeFile(dir / "shared/item");
  // In a sticky folder only the owner of the item, the owner of the folder or a privileged user
  // may remove an entry, so both are given away below.
  fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown((dir / "shared/item").c_str(), 54321, 54321), 0);
  ASSERT_EQ(::chown((dir / "shared").c_str(), 54321, 54321), 0);
  EXPECT_EQ(refusalCause(dir / "shared/item"), RefusalCause::otherOwner);
}

}  // namespace
}  // namespace tidemark
