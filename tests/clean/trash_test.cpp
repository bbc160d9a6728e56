/*
 * Checks trashItem and moveWithoutReplacing against real files in temporary folders. trashItem is
 * given an item and a home, moves the item into that home's .Trash under a free name, and returns
 * either the new path or a system error. moveWithoutReplacing returns just an error code, where no
 * error means the move was made. Both are held to one rule: a refused move leaves the item where
 * it was, and nothing already at the destination is replaced.
 */
#include "platform/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(TrashItem, CreatesPrivateTrashAndMovesItemInside) {
  TempDir home;
  test::writeText(home / "Library/Caches/a.txt", "a");
  const TrashOutcome outcome = trashItem(home / "Library/Caches/a.txt", home.path());
  ASSERT_TRUE(outcome.succeeded()) << outcome.error.message();
  EXPECT_EQ(outcome.trashedPath, home / ".Trash/a.txt");
  EXPECT_EQ(test::readText(home / ".Trash/a.txt"), "a");
  EXPECT_FALSE(fs::exists(home / "Library/Caches/a.txt"));
  struct stat st {};
  ASSERT_EQ(::stat((home / ".Trash").c_str(), &st), 0);
  // The mask also keeps the set-id and sticky bits, so the mode must be exactly owner-only.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(TrashItem, TakenNamesGetNumbersBeforeTheExtension) {
  struct Case {
    const char* name;
    const char* second;
    const char* third;
  };
  // The number goes before the extension; the leading dot of .hidden starts no extension, so its
  // number goes at the end.
  const Case cases[] = {
      {"Report.pdf", "Report 2.pdf", "Report 3.pdf"},
      {"Foo.app", "Foo 2.app", "Foo 3.app"},
      {".hidden", ".hidden 2", ".hidden 3"},
      {"plain", "plain 2", "plain 3"},
  };
  for (const Case& c : cases) {
    TempDir home;
    const std::string expected[] = {c.name, c.second, c.third};
    for (int i = 0; i < 3; ++i) {
      // The same name comes from three folders, x0 to x2. The content is the index, so "1" must
      // end up in "Report 2.pdf".
      const fs::path item = home / ("Library/x" + std::to_string(i)) / c.name;
      test::writeText(item, std::to_string(i));
      const TrashOutcome outcome = trashItem(item, home.path());
      ASSERT_TRUE(outcome.succeeded()) << c.name;
      EXPECT_EQ(outcome.trashedPath, home / ".Trash" / expected[i]);
    }
    // Nothing was replaced: each copy kept its own content.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(test::readText(home / ".Trash" / expected[i]), std::to_string(i)) << c.name;
  }
}

TEST(TrashItem, FolderMovesWithItsContentAndTrailingSlashIsIgnored) {
  TempDir home;
  test::makeBundle(home / "Applications/Foo.app", {{"CFBundleIdentifier", "com.example.foo"}});
  // std::filesystem gives an empty filename() for a path ending in a slash, so the name must be
  // taken without it.
  const TrashOutcome outcome = trashItem(home.path() / "Applications/Foo.app/", home.path());
  ASSERT_TRUE(outcome.succeeded()) << outcome.error.message();
  EXPECT_EQ(outcome.trashedPath, home / ".Trash/Foo.app");
  EXPECT_TRUE(fs::exists(home / ".Trash/Foo.app/Contents/Info.plist"));
}

TEST(TrashItem, FailuresCarryTheSystemError) {
  TempDir home;
  EXPECT_EQ(trashItem(home / "Library/missing", home.path()).error, std::errc::no_such_file_or_directory);
  // fs::remove reports no error when nothing is there, so this works whether or not the folder
  // exists yet.
  fs::remove(home / ".Trash");
  test::writeText(home / ".Trash", "a file where the Trash should be");
  test::writeText(home / "Library/a", "a");
  const TrashOutcome blocked = trashItem(home / "Library/a", home.path());
  EXPECT_EQ(blocked.error, std::errc::not_a_directory);
  EXPECT_TRUE(blocked.trashedPath.empty());
  EXPECT_TRUE(fs::exists(home / "Library/a"));
}

TEST(TrashItem, ItemOnAnotherVolumeFailsWithCrossDeviceError) {
  TempDir home;
  const fs::path shm = "/dev/shm";
  struct stat homeStat {}, shmStat {};
  if (::stat(shm.c_str(), &shmStat) != 0 || ::stat(home.path().c_str(), &homeStat) != 0 ||
      shmStat.st_dev == homeStat.st_dev || ::access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second writable volume";
  }
  // The item lies outside the temporary home, so the test removes it itself at the end. The
  // process id keeps simultaneous runs apart.
  const fs::path item = shm / ("tidemark-trash-test-" + std::to_string(::getpid()));
  test::writeText(item, "elsewhere");
  const TrashOutcome outcome = trashItem(item, home.path());
  EXPECT_EQ(outcome.error, std::errc::cross_device_link);
  EXPECT_FALSE(outcome.error.message().empty());
  EXPECT_TRUE(fs::exists(item));
  fs::remove(item);
}

TEST(MoveWithoutReplacing, RefusesEveryOccupiedPlace) {
  TempDir dir;
  test::writeText(dir / "from/file", "new");
  fs::create_directories(dir / "fromFolder/inner");
  test::writeText(dir / "taken/file", "old");
  fs::create_directories(dir / "taken/emptyFolder");
  test::makeLink(dir / "taken/danglingLink", dir / "nowhere");

  // A plain rename(2) would replace the file and the empty folder.
  EXPECT_EQ(moveWithoutReplacing(dir / "from/file", dir / "taken/file"), std::errc::file_exists);
  EXPECT_EQ(moveWithoutReplacing(dir / "fromFolder", dir / "taken/emptyFolder"), std::errc::file_exists);
  // A check that follows links would find nothing here, yet the link itself takes the name.
  EXPECT_EQ(moveWithoutReplacing(dir / "from/file", dir / "taken/danglingLink"), std::errc::file_exists);
  EXPECT_EQ(test::readText(dir / "taken/file"), "old");
  EXPECT_TRUE(fs::exists(dir / "fromFolder/inner"));

  // This move depends on the refused ones having left from/file in place.
  EXPECT_FALSE(moveWithoutReplacing(dir / "from/file", dir / "taken/free"));
  EXPECT_EQ(test::readText(dir / "taken/free"), "new");
}

}  // namespace
}  // namespace tidemark
