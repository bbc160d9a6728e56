// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/item_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// Found by name in a held folder, the device number (which belongs to the
// mount) is left out; the rest of the judgement is the same.
TEST(ItemIdentity, AnObjectChangedSinceIsStillItButALaterOneOnItsInodeIsNot) {
  // The device, inode and change time noted when the item was moved; each case below is judged
  // against these numbers.
  const ItemIdentity recorded{8, 42, 1000};
  struct Case {
    const char* what;
    ItemState now;
    bool still;
    bool stillFoundByName;
  };
  // An equal change time (1000) settles it without a birth time. Otherwise the object must have
  // been born no later than 1000: 900 and 1000 pass, 3000 does not, and an unknown birth counts as
  // a different object. By name, device 9 is accepted in place of 8, but the other rules still
  // hold.
  const Case cases[] = {
      {"untouched", {{8, 42, 1000}, 0, std::nullopt}, true, true},
      {"changed, born before the move", {{8, 42, 5000}, 0, 900}, true, true},
      {"changed, born at the move", {{8, 42, 5000}, 0, 1000}, true, true},
      {"reused inode, born after the move", {{8, 42, 5000}, 0, 3000}, false, false},
      {"changed, birth unknown", {{8, 42, 5000}, 0, std::nullopt}, false, false},
      {"other inode", {{8, 43, 1000}, 0, 900}, false, false},
      {"other device", {{9, 42, 1000}, 0, 900}, false, true},
      {"other device, later object", {{9, 42, 5000}, 0, 3000}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isStillItem(recorded, c.now), c.still) << c.what;
    EXPECT_EQ(isStillItemFoundByName(recorded, c.now), c.stillFoundByName) << c.what;
  }
}

TEST(ItemIdentity, ReadsWhatTheNameLeadsToWithoutFollowingLinks) {
  test::TempDir dir;
  test::writeText(dir / "file", "x");
  test::makeLink(dir / "link", dir / "file");
  const auto file = stateAt(AT_FDCWD, (dir / "file").c_str());
  const auto link = stateAt(AT_FDCWD, (dir / "link").c_str());
  ASSERT_TRUE(file && link);
  // The link has an object of its own; if it were followed, both states would describe the file.
  EXPECT_FALSE(link->identity.isSameObject(file->identity));
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "file").c_str(), &st), 0);
  EXPECT_EQ(file->identity.device, st.st_dev);
  EXPECT_EQ(file->identity.inode, st.st_ino);
  EXPECT_EQ(file->owner, st.st_uid);
  // Writing changes the change time, never the birth.
  test::writeText(dir / "file", "changed");
  const auto later = stateAt(AT_FDCWD, (dir / "file").c_str());
  ASSERT_TRUE(later);
  // The rewrite may have moved the change time, in which case the birth time has to show that it
  // is the same file.
  EXPECT_TRUE(isStillItem(file->identity, *later));
  // A missing name gives an empty result, not a state filled with zeros.
  EXPECT_FALSE(stateAt(AT_FDCWD, (dir / "missing").c_str()));
}

}  // namespace
}  // namespace tidemark
