// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaner on a home with the FreeDesktop Trash: what goes there, and the
// follow-ups that find, put back and delete the very entries it made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "freedesktop_fixture.h"
#include "platform/trash/directory_sizes.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::namesIn;
using test::trashTask;
using test::writeText;

using FreedesktopFollowUp = test::FreedesktopHistoryTest;

TEST_F(FreedesktopFollowUp, TheHistoryNamesTheEntryAndRestoreTakesItsInfoFileAway) {
  makeFile(home / ".cache/pip/wheel");
  makeFile(home / "Downloads/setup.deb");
  // The entries returned are read back from the written history and looked up in the Trash, so
  // every follow-up below works from what was recorded and not from the cleaner's own report.
  const std::vector<CleanupLogEntry> still =
      cleanAndRecord({trashTask(home / ".cache/pip"), trashTask(home / "Downloads/setup.deb")});
  ASSERT_EQ(still.size(), 2u);
  EXPECT_EQ(still[0].trashedPath, (trash / "files/pip").string());
  EXPECT_EQ(namesIn(trash / "info"), (std::set<std::string>{"pip.trashinfo", "setup.deb.trashinfo"}));
  // A line of this file ends with the folder's name, so the space before and the newline after
  // make the search match the whole name. Only folders have a line there; setup.deb, a plain file,
  // gets none.
  EXPECT_NE(test::readText(trash / "directorysizes").find(" pip\n"), std::string::npos);
  // The macOS Trash is neither made nor looked at.
  EXPECT_FALSE(fs::exists(home / ".Trash"));
  // The same history searched with the default kind of Trash finds nothing: a recorded path under
  // .local/share/Trash does not count as an entry of the other kind.
  EXPECT_TRUE(findItemsStillInTrash(loadHistory(file), home.path()).empty());

  const RestoreOutcome outcome = cleaner().restore(still);
  EXPECT_EQ(outcome.restoredCount, 2);
  EXPECT_TRUE(fs::exists(home / ".cache/pip/wheel"));
  EXPECT_TRUE(fs::exists(home / "Downloads/setup.deb"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
  EXPECT_TRUE(fs::is_empty(trash / "files"));
  EXPECT_EQ(test::readText(trash / "directorysizes"), "");
}

// Another program may have made "directorysizes" readable to all: a
// rewrite keeps its mode, as it keeps the other lines.
TEST_F(FreedesktopFollowUp, TheFileOfSizesKeepsItsModeThroughRestoreAndRemoval) {
  makeFile(home / ".cache/pip/wheel");
  makeFile(home / ".cache/npm/index");
  makeFile(home / ".cache/yarn/index");
  const std::vector<CleanupLogEntry> still =
      cleanAndRecord({trashTask(home / ".cache/pip"), trashTask(home / ".cache/npm"), trashTask(home / ".cache/yarn")});
  ASSERT_EQ(still.size(), 3u);
  // The mode is set after the cleanup because the cleanup itself writes this file. From here on
  // only the restore and the removal can change it.
  ASSERT_EQ(::chmod((trash / "directorysizes").c_str(), 0644), 0);
  EXPECT_EQ(cleaner().restore({still[0]}).restoredCount, 1);
  EXPECT_EQ(fs::status(trash / "directorysizes").permissions(), fs::perms(0644));
  // Restore and removal are separate ways to drop a line, so each is followed by its own check of
  // the mode. The third folder, yarn, is never touched and proves that the rewrites carry other
  // lines over.
  EXPECT_EQ(cleaner().removeFromTrash({still[1]}).removed.size(), 1u);
  EXPECT_EQ(fs::status(trash / "directorysizes").permissions(), fs::perms(0644));
  EXPECT_EQ(test::readText(trash / "directorysizes").find(" pip\n"), std::string::npos);
  EXPECT_NE(test::readText(trash / "directorysizes").find(" yarn\n"), std::string::npos);
}

// Tells whether a file was replaced: one written anew and renamed into place has another inode. A
// link is not followed, and 0 stands for a path that cannot be looked at.
ino_t inodeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Putting back or deleting many entries rewrites "directorysizes" once, at
// the end, and not once per entry (a file of 200,000 lines made that about
// 40 entries a second); each info file still goes as soon as its entry has
// gone. Another program's line stays.
TEST_F(FreedesktopFollowUp, ManyEntriesGoWithOneRewriteOfTheFileOfSizes) {
  for (const bool removing : {false, true}) {
    SCOPED_TRACE(removing ? "removal" : "restore");
    for (const char* name : {"a", "b", "c"}) makeFile(home / ".cache" / name / "file");
    const std::vector<CleanupLogEntry> still =
        cleanAndRecord({trashTask(home / ".cache/a"), trashTask(home / ".cache/b"), trashTask(home / ".cache/c")});
    ASSERT_EQ(still.size(), 3u);
    // The added line has no entry in the Trash, as if another program had left it. The inode is
    // read only after this write, since the write must not count as a rewrite by the cleaner.
    writeText(trash / "directorysizes", test::readText(trash / "directorysizes") + "4096 1765000000 theirs\n");
    const ino_t before = inodeOf(trash / "directorysizes");
    std::set<ino_t> seen;
    {
      // The block ends the watch before the clearing up below deletes files of its own. The bound
      // inside catches info files left for the end: with two of three entries gone, files holds 1
      // name and info may hold 2, but 3 would fail.
      const test::AfterEachUnlink watch([&] {
        seen.insert(inodeOf(trash / "directorysizes"));
        // At most the info file of the entry just gone is still there.
        EXPECT_LE(namesIn(trash / "info").size(), namesIn(trash / "files").size() + 1);
      });
      if (removing) {
        EXPECT_EQ(cleaner().removeFromTrash(still).removed.size(), 3u);
      } else {
        EXPECT_EQ(cleaner().restore(still).restoredCount, 3);
      }
    }
    // Equality checks two things at once: the watch ran at least once, as an empty set would fail,
    // and at each of those moments the file was still the one from before, neither replaced nor
    // missing.
    EXPECT_EQ(seen, std::set<ino_t>{before});
    EXPECT_TRUE(fs::is_empty(trash / "info"));
    EXPECT_EQ(test::readText(trash / "directorysizes"), "4096 1765000000 theirs\n");
    // The second pass uses the same names, so what the restore put back must go, and so must the
    // file with the foreign line, which would otherwise be there twice.
    fs::remove_all(home / ".cache");
    fs::remove(trash / "directorysizes");
  }
}

// A cleanup that deletes an entry and then trashes a folder of the same
// name: the new entry keeps the line of sizes it was given.
TEST_F(FreedesktopFollowUp, AnEntryThatTakesAForgottenNameKeepsItsLineOfSizes) {
  makeFile(home / "old/pip/wheel");
  makeFile(home / ".cache/pip/wheel", 8192);
  ASSERT_EQ(cleanAndRecord({trashTask(home / "old/pip")}).size(), 1u);
  // Starts as an ordinary Trash task for the entry itself, then has its action changed, so the
  // cleaner deletes the entry where it lies.
  CleanupTask purge = trashTask(trash / "files/pip");
  purge.action = CleanupAction::deletePermanently;
  // The order matters: the deletion frees the name "pip" and the second task takes it within the
  // same cleanup. If the old name's line were dropped only at the end, by name alone, the new
  // entry's line would go with it.
  const CleanupReport report = cleaner().clean({purge, trashTask(home / ".cache/pip")});
  EXPECT_TRUE(report.failures.empty()) << report.failures.front().reason;
  ASSERT_EQ(report.trashed.size(), 1u);
  EXPECT_EQ(report.trashed[0].trashedPath, (trash / "files/pip").string());
  const std::string sizes = test::readText(trash / "directorysizes");
  // The parser is given one line, without its newline. If there is no newline, find returns npos
  // and substr passes on the whole text.
  const std::optional<DirectorySize> line = parseDirectorySize(sizes.substr(0, sizes.find('\n')));
  ASSERT_TRUE(line) << sizes;
  EXPECT_EQ(line->name, "pip");
  // The task claims 4096 bytes but the folder holds a file of 8192, so a size copied from the task
  // would fail here. It is a lower bound because the folder itself may add to the sum.
  EXPECT_GE(line->bytes, 8192);
}

TEST_F(FreedesktopFollowUp, RestoreNeverReplacesAndKeepsTheEntryWhole) {
  makeFile(home / "Downloads/setup.deb");
  const std::vector<CleanupLogEntry> still = cleanAndRecord({trashTask(home / "Downloads/setup.deb")});
  // A new file takes the original path while the old one lies in the Trash. The restore must
  // report this as a failure and leave both the entry and its info file, so that it can be tried
  // again later.
  writeText(home / "Downloads/setup.deb", "new");
  const RestoreOutcome outcome = cleaner().restore(still);
  EXPECT_EQ(outcome.restoredCount, 0);
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0].reason, "something else is in its place");
  EXPECT_EQ(test::readText(home / "Downloads/setup.deb"), "new");
  EXPECT_TRUE(fs::exists(trash / "files/setup.deb"));
  EXPECT_TRUE(fs::exists(trash / "info/setup.deb.trashinfo"));
}

TEST_F(FreedesktopFollowUp, RemovalDeletesTheEntryItsInfoAndItsSizesEvenWhenReadOnly) {
  makeFile(home / "go/pkg/mod/example.com/v1/a.go");
  makeFile(home / "Downloads/keep.deb");
  const std::vector<CleanupLogEntry> still =
      cleanAndRecord({trashTask(home / "go/pkg/mod"), trashTask(home / "Downloads/keep.deb")});
  // Deleting a name needs write permission on the folder that holds it: this mode blocks a.go, and
  // the next one blocks v1. The removal has to make the folders writable first, unless it runs as
  // root.
  ASSERT_EQ(::chmod((trash / "files/mod/example.com/v1").c_str(), 0555), 0);
  ASSERT_EQ(::chmod((trash / "files/mod/example.com").c_str(), 0555), 0);
  const TrashRemoval removal = cleaner().removeFromTrash({still[0]});
  EXPECT_TRUE(removal.failures.empty()) << removal.failures.front().reason;
  ASSERT_EQ(removal.removed.size(), 1u);
  EXPECT_EQ(namesIn(trash / "files"), (std::set<std::string>{"keep.deb"}));
  EXPECT_EQ(namesIn(trash / "info"), (std::set<std::string>{"keep.deb.trashinfo"}));
  // The removed folder had the only line; keep.deb is a plain file and has none, so the text is
  // empty although an entry remains.
  EXPECT_EQ(test::readText(trash / "directorysizes"), "");
}

TEST_F(FreedesktopFollowUp, AnEntryAnotherToolTookIsSaidToBeGoneAndItsNameLeftAlone) {
  makeFile(home / "Downloads/a.deb");
  makeFile(home / "Downloads/b.deb");
  const std::vector<CleanupLogEntry> still =
      cleanAndRecord({trashTask(home / "Downloads/a.deb"), trashTask(home / "Downloads/b.deb")});
  // Emptied elsewhere; then another item took the same name.
  fs::remove(trash / "files/a.deb");
  fs::remove(trash / "info/a.deb.trashinfo");
  // The second entry leaves by a rename back to its old place, as a restore by another tool would
  // do it. The file then made under its name has an info file with a different original path.
  fs::rename(trash / "files/b.deb", home / "Downloads/b.deb");
  fs::remove(trash / "info/b.deb.trashinfo");
  makeFile(trash / "files/b.deb");
  writeText(trash / "info/b.deb.trashinfo", "[Trash Info]\nPath=/elsewhere/b.deb\n");
  EXPECT_TRUE(findItemsStillInTrash(loadHistory(file), home.path(), TrashKind::freedesktop).empty());
  // The list was taken before the entries changed, so the removal must check each one again. Going
  // by the name alone would delete the stranger's b.deb.
  const TrashRemoval removal = cleaner().removeFromTrash(still);
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.failures.size(), 2u);
  EXPECT_EQ(removal.failures[0].reason, "not in Trash");
  EXPECT_EQ(removal.failures[1].reason, "not in Trash");
  EXPECT_TRUE(fs::exists(trash / "files/b.deb"));
  EXPECT_TRUE(fs::exists(trash / "info/b.deb.trashinfo"));
}

TEST_F(FreedesktopFollowUp, DeletingFromTheTrashTakesOnlyTrashEntries) {
  makeFile(trash / "files/old.iso");
  writeText(trash / "info/old.iso.trashinfo", "[Trash Info]\nPath=/x/old.iso\n");
  makeFile(home / ".Trash/mac.iso");
  makeFile(home / "Downloads/live.iso");
  // Unlike trashTask, this gives the task the identity the item has now, so a refusal below comes
  // from where the item lies and not from a missing identity.
  const auto purge = [](const fs::path& url) {
    return CleanupTask{
        {url, url.filename().string(), 4096, std::nullopt, {}, identityAt(url)}, CleanupAction::deletePermanently, {}};
  };
  const CleanupReport report = cleaner().clean(
      {purge(trash / "files/old.iso"), purge(home / ".Trash/mac.iso"), purge(home / "Downloads/live.iso")});
  // Only the deleted item counts: 4096 for one of three tasks, where all three would make 12288.
  // Its info file goes too, though no history ever recorded the entry.
  EXPECT_EQ(report.deletedBytes, 4096);
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0].reason, "not in Trash");
  EXPECT_EQ(report.failures[1].reason, "not in Trash");
  EXPECT_TRUE(fs::is_empty(trash / "files"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
  EXPECT_TRUE(fs::exists(home / ".Trash/mac.iso"));
  EXPECT_TRUE(fs::exists(home / "Downloads/live.iso"));
}

// A cleanup killed between a move and its line in the journal: the item is
// found by its identity in whichever trash directory it went to.
TEST_F(FreedesktopFollowUp, AnUnconfirmedMoveIsFoundInTheTrash) {
  makeFile(home / "Downloads/a.deb");
  std::error_code error;
  auto journal = CleanupJournal::start(file, std::chrono::system_clock::now(), error);
  ASSERT_TRUE(journal) << error.message();
  // The journal notes the intention first. The move is then made directly and not through the
  // cleaner, so no line ever says where the item went.
  journal->aboutToMove(home / "Downloads/a.deb", 4096);
  ASSERT_FALSE(trashItemFreedesktop(home / "Downloads/a.deb", home.path()).error);
  journal.reset();  // killed: the journal stays, nobody holds it
  const std::vector<CleanupReport> recovered = recoverAbandonedCleanups(file, home.path(), TrashKind::freedesktop);
  ASSERT_EQ(recovered.size(), 1u);
  ASSERT_EQ(recovered[0].trashed.size(), 1u);
  EXPECT_EQ(recovered[0].trashed[0].trashedPath, (trash / "files/a.deb").string());
}

class FreedesktopVolumeFollowUp : public FreedesktopFollowUp {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests never take the plain folder for
  // a separate file system.
  void SetUp() override {
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  }
  // Members are initialized in the order they are declared, so the path must come before the mount
  // that uses it. Both are destroyed before the temporary home, which belongs to a base class.
  fs::path top = home / "Downloads";
  test::MountedTmpfs volume{top};
};

TEST_F(FreedesktopVolumeFollowUp, AnItemOnAnotherFileSystemComesBackFromItsVolumesTrash) {
  makeFile(top / "x.iso");
  makeFile(top / "y.iso");
  const std::vector<CleanupLogEntry> still = cleanAndRecord({trashTask(top / "x.iso"), trashTask(top / "y.iso")});
  ASSERT_EQ(still.size(), 2u);
  // A rename cannot cross file systems, so an item on a mounted volume goes to a Trash at the top
  // of that volume, named with the user's id.
  const fs::path own = top / (".Trash-" + std::to_string(::getuid()));
  EXPECT_EQ(still[0].trashedPath, (own / "files/x.iso").string());
  const RestoreOutcome restored = cleaner().restore({still[0]});
  EXPECT_EQ(restored.restoredCount, 1);
  EXPECT_TRUE(fs::exists(top / "x.iso"));
  const TrashRemoval removal = cleaner().removeFromTrash({still[1]});
  EXPECT_EQ(removal.removed.size(), 1u);
  EXPECT_TRUE(fs::is_empty(own / "files"));
  EXPECT_TRUE(fs::is_empty(own / "info"));
}

TEST_F(FreedesktopVolumeFollowUp, WhereNoTrashCanBeMadeTheCleanupSaysWhy) {
  // A plain file takes the name the volume's Trash folder would have, so the folder cannot be
  // made.
  writeText(top / (".Trash-" + std::to_string(::getuid())), "not a folder");
  makeFile(top / "x.iso");
  const CleanupReport report = cleaner().clean({trashTask(top / "x.iso")});
  EXPECT_TRUE(report.trashed.empty());
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_NE(report.failures[0].reason.find("no Trash of yours"), std::string::npos) << report.failures[0].reason;
  // The item stays where it was: with no Trash on its volume the cleaner neither deletes it nor
  // moves it to the home's Trash.
  EXPECT_TRUE(fs::exists(top / "x.iso"));
}

}  // namespace
}  // namespace tidemark
