// SPDX-License-Identifier: GPL-3.0-or-later
// Linux has no Full Disk Access gate: the probe reports access unless a
// protected folder of the home exists and cannot be listed.
#include <gtest/gtest.h>

#include "platform/fs/disk_space.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

TEST(FullDiskAccessProbe, GrantedUnlessAProtectedFolderIsUnreadable) {
  test::TempDir dir;
  // The child that gives up root must still reach the home.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path home = dir / "home";
  fs::create_directories(home);
  EXPECT_TRUE(probeFullDiskAccess(home)) << "a home without the folders hides nothing";

  fs::create_directories(home / "Library/Containers/com.example.app");
  test::writeText(home / "Library/Group Containers", "not a folder");
  for (const auto& folder : {home, home / "Library", home / "Library/Containers"}) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  EXPECT_TRUE(test::runUnprivileged([&] { return probeFullDiskAccess(home); }));

  fs::permissions(home / "Library/Containers", fs::perms::none);
  EXPECT_TRUE(test::runUnprivileged([&] { return !probeFullDiskAccess(home); }));
  fs::permissions(home / "Library/Containers", fs::perms::owner_all);
}

}  // namespace
}  // namespace tidemark
