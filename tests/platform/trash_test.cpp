// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/fs/file_problem.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Moves real files into the ".Trash" of a temporary home and checks both ends of the move: the
// path reported, and what lies on disk afterwards. A successful move gives the new path and the
// identity of the moved object; a failed one gives an error, and the item stays where it was. A
// taken name is never overwritten but gets a number, shortened first when it would grow too long.
// The last test exercises the underlying move on its own, since the numbering relies on a taken
// name being reported.
TEST(TrashItem, CreatesPrivateTrashAndMovesItemInside) {
  TempDir home;
  test::writeText(home / "Library/Caches/a.txt", "a");
  const TrashOutcome outcome = trashItem(home / "Library/Caches/a.txt", home.path());
  ASSERT_FALSE(outcome.error) << outcome.error.message();
  EXPECT_EQ(outcome.trashedPath, home / ".Trash/a.txt");
  EXPECT_EQ(test::readText(home / ".Trash/a.txt"), "a");
  EXPECT_FALSE(fs::exists(home / "Library/Caches/a.txt"));
  struct stat st {};
  ASSERT_EQ(::stat((home / ".Trash").c_str(), &st), 0);
  // The mask keeps the set-id and sticky bits as well as the permissions, so the mode must be
  // exactly read, write and search for the owner, with nothing for others.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(TrashItem, TakenNamesGetNumbersBeforeTheExtension) {
  struct Case {
    const char* name;
    const char* second;
    const char* third;
  };
  // The number goes before the extension, after a space. The dot that starts ".hidden" begins no
  // extension, so there the number comes last.
  const Case cases[] = {
      {"Report.pdf", "Report 2.pdf", "Report 3.pdf"},
      {"Foo.app", "Foo 2.app", "Foo 3.app"},
      {".hidden", ".hidden 2", ".hidden 3"},
      {"plain", "plain 2", "plain 3"},
  };
  for (const Case& c : cases) {
    // A new home for each case starts the numbering afresh; the three items share a name but come
    // from different folders.
    TempDir home;
    const std::string expected[] = {c.name, c.second, c.third};
    for (int i = 0; i < 3; ++i) {
      const fs::path item = home / ("Library/x" + std::to_string(i)) / c.name;
      test::writeText(item, std::to_string(i));
      const TrashOutcome outcome = trashItem(item, home.path());
      ASSERT_FALSE(outcome.error) << c.name;
      EXPECT_EQ(outcome.trashedPath, home / ".Trash" / expected[i]);
    }
    // Nothing was replaced: each copy kept its own content.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(test::readText(home / ".Trash" / expected[i]), std::to_string(i)) << c.name;
  }
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(TrashItem, LongTakenNamesAreShortenedOnACharacterBoundaryKeepingTheExtension) {
  const std::string acute = "\xC3\xA9";      // é: two bytes
  const std::string combined = "e\xCC\x81";  // e and a combining accent: one character, three bytes
  struct Case {
    const char* what;
    std::string name;  // 255 bytes
    std::string kept;  // what is left of the stem for " 2" and " 3"
    std::string extension;
  };
  // Every name fills 255 bytes, so a number fits only if the stem shrinks. In the first, " 2" and
  // ".pdf" take 6 bytes and leave 249: 124 two-byte characters make 248, and a 125th would not
  // fit. In the second, 253 bytes hold 84 characters of three bytes; the spare byte must not keep
  // a bare "e" without its accent. Invalid bytes are cut one by one. An extension of 254 bytes is
  // treated as part of the stem, so the number lands at the end.
  const Case cases[] = {
      {"two-byte characters", repeated(acute, 125) + "y.pdf", repeated(acute, 124), ".pdf"},
      {"a character of two code points", repeated(combined, 85), repeated(combined, 84), ""},
      {"bytes that are not UTF-8", std::string(255, '\xFF'), std::string(253, '\xFF'), ""},
      {"an extension too long to keep", "x." + std::string(253, 'e'), "x." + std::string(251, 'e'), ""},
  };
  for (const Case& c : cases) {
    // Guards the table itself: a shorter name would leave room for the number and the shortening
    // would go untested.
    ASSERT_EQ(c.name.size(), 255u) << c.what;
    TempDir home;
    const std::string expected[] = {c.name, c.kept + " 2" + c.extension, c.kept + " 3" + c.extension};
    for (int i = 0; i < 3; ++i) {
      const fs::path item = home / ("Library/x" + std::to_string(i)) / c.name;
      test::writeText(item, std::to_string(i));
      const TrashOutcome outcome = trashItem(item, home.path());
      ASSERT_FALSE(outcome.error) << c.what << ": " << outcome.error.message();
      EXPECT_EQ(outcome.trashedPath, home / ".Trash" / expected[i]) << c.what;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(test::readText(home / ".Trash" / expected[i]), std::to_string(i)) << c.what;
  }
}

TEST(TrashItem, FolderMovesWithItsContentAndTrailingSlashIsIgnored) {
  TempDir home;
  test::makeBundle(home / "Applications/Foo.app", {{"CFBundleIdentifier", "com.example.foo"}});
  // A path ending in a slash has an empty filename() in std::filesystem, so the name "Foo.app" has
  // to be taken after the slash is dropped.
  const TrashOutcome outcome = trashItem(home.path() / "Applications/Foo.app/", home.path());
  ASSERT_FALSE(outcome.error) << outcome.error.message();
  EXPECT_EQ(outcome.trashedPath, home / ".Trash/Foo.app");
  EXPECT_TRUE(fs::exists(home / ".Trash/Foo.app/Contents/Info.plist"));
}

TEST(TrashItem, RecordsWhatLiesInTheTrashAfterTheMove) {
  TempDir home;
  test::writeText(home / "Library/Caches/a.txt", "a");
  // Read before the move, because afterwards nothing is left at this path.
  const auto before = identityAt(home / "Library/Caches/a.txt");
  const TrashOutcome outcome = trashItem(home / "Library/Caches/a.txt", home.path());
  ASSERT_TRUE(outcome.identity);
  EXPECT_EQ(outcome.identity, identityAt(home / ".Trash/a.txt"));
  // The object in the Trash is the very one that was moved, not a copy with the same content.
  EXPECT_TRUE(outcome.identity->isSameObject(*before));
}

TEST(TrashItem, FailuresCarryTheSystemError) {
  TempDir home;
  EXPECT_EQ(trashItem(home / "Library/missing", home.path()).error, std::errc::no_such_file_or_directory);
}

// Only a real folder of this user is the Trash: a link there could lead out of
// the home (into a folder anyone may read), and nothing moves at all.
TEST(TrashItem, RefusesATrashThatIsNoFolderOfThisUser) {
  TempDir home;
  TempDir outside;
  const auto makeLink = [&] { test::makeLink(home / ".Trash", outside.path()); };
  const auto makeFile = [&] { test::writeText(home / ".Trash", "a file where the Trash should be"); };
  const auto makeForeign = [&] {
    fs::create_directories(home / ".Trash");
    ASSERT_EQ(::chown((home / ".Trash").c_str(), 65534, 65534), 0);
  };
  const std::vector<std::pair<std::function<void()>, FileProblem>> cases = {
      {makeLink, FileProblem::trashIsLink},
      {makeFile, FileProblem::trashNotFolder},
      {makeForeign, FileProblem::trashNotOwned},
  };
  for (const auto& [make, problem] : cases) {
    if (problem == FileProblem::trashNotOwned && ::geteuid() != 0) continue;  // changing an owner needs root
    // Clears what the case before left behind. remove_all deletes a link itself and not its
    // target, so the outside folder survives.
    fs::remove_all(home / ".Trash");
    make();
    test::writeText(home / "Library/Logs/Mail/x.log", "log");
    const TrashOutcome outcome = trashItem(home / "Library/Logs/Mail", home.path());
    EXPECT_EQ(outcome.error, problem) << outcome.error.message();
    EXPECT_FALSE(outcome.error.message().empty());
    EXPECT_TRUE(outcome.trashedPath.empty());
    // A refusal must leave the item whole in its old place, and the folder behind the link must
    // stay empty.
    EXPECT_EQ(test::readText(home / "Library/Logs/Mail/x.log"), "log");
    EXPECT_TRUE(fs::is_empty(outside.path()));
  }
}

TEST(TrashItem, ItemOnAnotherVolumeFailsWithCrossDeviceError) {
  TempDir home;
  const fs::path shm = "/dev/shm";
  struct stat homeStat {
  }, shmStat{};
  // The case needs a writable folder on a device other than the home's. Where /dev/shm is missing,
  // read-only or on the same device, a move could not fail in the expected way, so the test is
  // skipped.
  if (::stat(shm.c_str(), &shmStat) != 0 || ::stat(home.path().c_str(), &homeStat) != 0 ||
      shmStat.st_dev == homeStat.st_dev || ::access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second writable volume";
  }
  // The process id keeps test runs going on at the same time from sharing one file.
  const fs::path item = shm / ("tidemark-trash-test-" + std::to_string(::getpid()));
  test::writeText(item, "elsewhere");
  const TrashOutcome outcome = trashItem(item, home.path());
  // A rename cannot cross devices. The error is passed on, with no fallback to copying and
  // deleting, so the item is still there.
  EXPECT_EQ(outcome.error, std::errc::cross_device_link);
  EXPECT_FALSE(outcome.error.message().empty());
  EXPECT_TRUE(fs::exists(item));
  // The item lies outside the temporary home, so the test has to remove it itself.
  fs::remove(item);
}

TEST(MoveWithoutReplacing, RefusesEveryOccupiedPlace) {
  TempDir dir;
  test::writeText(dir / "from/file", "new");
  fs::create_directories(dir / "fromFolder/inner");
  test::writeText(dir / "taken/file", "old");
  fs::create_directories(dir / "taken/emptyFolder");
  // The target is missing, so a check that follows links would call this place free although the
  // name is taken.
  test::makeLink(dir / "taken/danglingLink", dir / "nowhere");

  // A plain rename(2) would replace the file and the empty folder.
  const auto move = [&](const char* from, const char* to) {
    // AT_FDCWD for both folders lets the paths be resolved as rename(2) would resolve them.
    return moveWithoutReplacing(AT_FDCWD, (dir / from).c_str(), AT_FDCWD, (dir / to).c_str());
  };
  EXPECT_EQ(move("from/file", "taken/file"), std::errc::file_exists);
  EXPECT_EQ(move("fromFolder", "taken/emptyFolder"), std::errc::file_exists);
  EXPECT_EQ(move("from/file", "taken/danglingLink"), std::errc::file_exists);
  EXPECT_EQ(test::readText(dir / "taken/file"), "old");
  EXPECT_TRUE(fs::exists(dir / "fromFolder/inner"));

  // An error code that converts to false means success: a free name in the same folder is
  // accepted.
  EXPECT_FALSE(move("from/file", "taken/free"));
  EXPECT_EQ(test::readText(dir / "taken/free"), "new");
}

}  // namespace
}  // namespace tidemark
