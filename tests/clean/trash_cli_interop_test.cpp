// SPDX-License-Identifier: GPL-3.0-or-later
// The FreeDesktop Trash shared with other programs, checked against Debian's
// trash-cli: what this program trashes, trash-list lists and trash-restore
// puts back; what trash-put trashes, the follow-ups never touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "freedesktop_fixture.h"
#include "platform/process/process.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::namesIn;
using test::trashTask;

// Each test drives the trash-cli tools on the same Trash the cleaner uses. The base class supplies
// the home, the history file and the cleaner.
class TrashCliInterop : public test::FreedesktopHistoryTest {
 protected:
  // A skip in SetUp keeps the test body from running. The base's SetUp is not called, so the base
  // must be ready once constructed.
  void SetUp() override {
    if (!test::hasTrashCli()) GTEST_SKIP() << "trash-cli is not installed";
  }

  // The folder matters: trash-put resolves its relative argument there, and trash-restore offers
  // what was trashed from there or below. The input answers trash-restore's question, so "0\n"
  // picks the first entry offered.
  ProcessOutput trashCli(const std::string& tool, std::vector<std::string> arguments, const fs::path& folder,
                         std::string_view input = "") const {
    return test::runTrashCli(home.path(), tool, std::move(arguments), folder, input);
  }
  // trash-list prints the deletion time, a space and the original path for an entry, which is why
  // some tests look for the path between a space and a newline.
  std::string trashList() const { return trashCli("trash-list", {}, home.path()).standardOutput; }
};

TEST_F(TrashCliInterop, WhatWeTrashIsListedAndPutBackByTrashCli) {
  makeFile(home / "Downloads/a b%.txt");
  cleanAndRecord({trashTask(home / "Downloads/a b%.txt")});
  const std::string listed = trashList();
  EXPECT_NE(listed.find(" " + (home / "Downloads/a b%.txt").string() + "\n"), std::string::npos) << listed;

  const ProcessOutput restored = trashCli("trash-restore", {}, home / "Downloads", "0\n");
  EXPECT_EQ(restored.exitStatus, 0) << restored.standardError;
  EXPECT_TRUE(fs::exists(home / "Downloads/a b%.txt"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
  // Ours to undo no more, and said so plainly.
  const std::vector<CleanupLogEntry> entries = loadHistory(file)[0].trashed;
  // The entries were read from the history, which still names the item, because stillInTrash() has
  // nothing to give by now. restore must find out itself that the item has left.
  EXPECT_TRUE(stillInTrash().empty());
  const RestoreOutcome again = cleaner().restore(entries);
  ASSERT_EQ(again.failures.size(), 1u);
  EXPECT_EQ(again.failures[0].reason, "not in Trash");
}

TEST_F(TrashCliInterop, NamesOfAnyBytesComeBackExactly) {
  // The names strain the encoding of the Path line: a raw newline would cut it short, and "100%25"
  // must be written as "100%2525", or decoding would yield "100%".
  const std::vector<std::string> names{"a b%.txt", "100%25", "two\nlines", "\xE2\x98\x83 snow", "tab\there"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A folder of its own for each name leaves trash-restore a single entry to offer there, so the
    // answer 0 can only mean this one.
    const fs::path folder = home / ("from" + std::to_string(i));
    makeFile(folder / names[i]);
    ASSERT_TRUE(cleaner().clean({trashTask(folder / names[i])}).failures.empty());
    EXPECT_FALSE(fs::exists(folder / names[i]));
    const ProcessOutput restored = trashCli("trash-restore", {}, folder, "0\n");
    EXPECT_EQ(restored.exitStatus, 0) << restored.standardError;
    EXPECT_TRUE(fs::exists(folder / names[i])) << names[i] << restored.standardOutput << restored.standardError;
  }
  EXPECT_TRUE(fs::is_empty(trash / "files"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
}

// trash-cli reads a path that is not UTF-8 with a replacement character (it
// would put "caf\uFFFD" back): it lists the entry, and the exact bytes come
// back through our own restore.
TEST_F(TrashCliInterop, ANameThatIsNotUtf8IsListedAndComesBackExactly) {
  makeFile(home / "Downloads/caf\xE9");
  cleanAndRecord({trashTask(home / "Downloads/caf\xE9")});
  const std::string info = test::readText(trash / "info/caf\xE9.trashinfo");
  EXPECT_NE(info.find("\nPath=" + (home / "Downloads/caf%E9").string() + "\n"), std::string::npos) << info;
  EXPECT_NE(trashList().find((home / "Downloads/caf\xEF\xBF\xBD").string()), std::string::npos) << trashList();
  EXPECT_EQ(cleaner().restore(stillInTrash()).restoredCount, 1);
  EXPECT_TRUE(fs::exists(home / "Downloads/caf\xE9"));
}

TEST_F(TrashCliInterop, WhatTrashPutTrashedIsLeftAlone) {
  makeFile(home / "theirs/same.txt");
  test::writeText(home / "ours/same.txt", "ours");
  // trash-put has to go first: it takes the name same.txt, so ours, arriving second, becomes
  // same.2.txt.
  ASSERT_EQ(trashCli("trash-put", {"same.txt"}, home / "theirs").exitStatus, 0);
  cleanAndRecord({trashTask(home / "ours/same.txt")});
  EXPECT_EQ(namesIn(trash / "files"), (std::set<std::string>{"same.txt", "same.2.txt"}));
  EXPECT_NE(trashList().find((home / "ours/same.txt").string()), std::string::npos);

  const std::vector<CleanupLogEntry> still = stillInTrash();
  ASSERT_EQ(still.size(), 1u);
  // The entry's recorded place in the Trash decides what is deleted. Going by the original name,
  // same.txt, would hit the other program's file.
  EXPECT_EQ(cleaner().removeFromTrash(still).removed.size(), 1u);
  EXPECT_EQ(namesIn(trash / "files"), (std::set<std::string>{"same.txt"}));
  EXPECT_EQ(namesIn(trash / "info"), (std::set<std::string>{"same.txt.trashinfo"}));
  const std::string listed = trashList();
  EXPECT_NE(listed.find((home / "theirs/same.txt").string()), std::string::npos) << listed;
  EXPECT_EQ(listed.find((home / "ours/same.txt").string()), std::string::npos) << listed;
}

TEST_F(TrashCliInterop, TrashingOneNameAlongsideTrashPutLosesNothing) {
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path theirs = home / ("theirs" + std::to_string(round));
    const fs::path ours = home / ("ours" + std::to_string(round));
    makeFile(theirs / "same.txt");
    makeFile(ours / "same.txt");
    // Both sides compete for one name in the Trash. The thread holds theirs by reference, so
    // join() must come before the round ends and before its result is checked.
    std::thread other([&] { trashCli("trash-put", {"same.txt"}, theirs); });
    EXPECT_TRUE(cleaner().clean({trashTask(ours / "same.txt")}).failures.empty());
    other.join();
    EXPECT_FALSE(fs::exists(theirs / "same.txt"));
    EXPECT_FALSE(fs::exists(ours / "same.txt"));
  }
  // Five rounds of two files make 10 names, all wanting same.txt. Had one move replaced another's
  // file, the count would fall below 10.
  EXPECT_EQ(namesIn(trash / "files").size(), 2u * kRounds);
  EXPECT_EQ(namesIn(trash / "info").size(), 2u * kRounds);
  const std::string listed = trashList();
  for (int round = 0; round < kRounds; ++round) {
    for (const char* side : {"theirs", "ours"}) {
      const fs::path original = home / (side + std::to_string(round)) / "same.txt";
      EXPECT_NE(listed.find(original.string() + "\n"), std::string::npos) << original << listed;
    }
  }
}

// trash-restore takes an entry back while it is being deleted for good: from
// then on it keeps every file it still had, and the removal says it was
// moved away, not that a part of it was left alone.
TEST_F(TrashCliInterop, AnEntryTakenBackWhileItIsDeletedKeepsWhatItStillHad) {
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) makeFile(home / "Downloads/cache" / ("f" + std::to_string(i)), 0);
  const std::vector<CleanupLogEntry> still = cleanAndRecord({trashTask(home / "Downloads/cache")});
  ASSERT_EQ(still.size(), 1u);
  int unlinks = 0;
  // Starts at -1 so that a hook that did not reach its tenth call fails the check below.
  std::ptrdiff_t leftWhenRestored = -1;
  TrashRemoval removal;
  {
    const test::AfterEachUnlink restoreOnce([&] {
      // The restore happens once, right after the tenth unlink: 10 of the 400 files are gone and
      // 390 go back with the folder.
      if (++unlinks != 10) return;
      EXPECT_EQ(trashCli("trash-restore", {}, home / "Downloads", "0\n").exitStatus, 0);
      leftWhenRestored = std::distance(fs::directory_iterator(home / "Downloads/cache"), fs::directory_iterator());
    });
    removal = cleaner().removeFromTrash(still);
  }
  ASSERT_EQ(leftWhenRestored, kFiles - 10);
  // Counted again after the removal has returned: still 390, so nothing more was deleted once the
  // folder had left the Trash.
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "Downloads/cache"), fs::directory_iterator()), kFiles - 10);
  // An interrupted removal counts as neither removed nor left alone: it is a failure plus a record
  // of the 10 files already deleted.
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.failures.size(), 1u);
  EXPECT_EQ(removal.failures[0].reason, "the item was moved elsewhere while it was being deleted");
  EXPECT_TRUE(removal.leftAlone.empty());
  ASSERT_EQ(removal.partlyRemoved.size(), 1u);
  EXPECT_EQ(removal.partlyRemoved[0].removedCount, 10u);
  EXPECT_TRUE(removal.partlyRemoved[0].restMovedAway);
}

TEST_F(TrashCliInterop, AnItemOnAnotherFileSystemIsListedFromItsVolumesTrash) {
  const fs::path top = home / "Downloads";
  test::MountedTmpfs volume(top);
  if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  makeFile(top / "x.iso");
  cleanAndRecord({trashTask(top / "x.iso")});
  // A rename cannot cross file systems, so the item goes to a Trash at the top of its own volume,
  // named after the user id: .Trash-1000 for user 1000.
  EXPECT_TRUE(fs::exists(top / (".Trash-" + std::to_string(::getuid())) / "files/x.iso"));
  const std::string listed = trashList();
  EXPECT_NE(listed.find(" " + (top / "x.iso").string() + "\n"), std::string::npos) << listed;
  const ProcessOutput restored = trashCli("trash-restore", {}, top, "0\n");
  EXPECT_EQ(restored.exitStatus, 0) << restored.standardError;
  EXPECT_TRUE(fs::exists(top / "x.iso"));
}

}  // namespace
}  // namespace tidemark
