// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-ups of a cleanup over the history: which trashed items are
// still in the Trash, and putting them back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "history_fixture.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::report;
using test::TempDir;
using test::trashTask;
using TrashFollowUp = test::HistoryTest;

// A name need not be UTF-8: the history keeps it exactly, so the item is
// put back, and a look-alike named like its readable form is left alone.
TEST_F(TrashFollowUp, PathsThatAreNotUtf8AreKeptExactlyAndPutBack) {
  const std::string latin1 = "caf\xE9";
  const std::string replaced = "caf\xEF\xBF\xBD";
  test::makeFile(home / "Downloads" / latin1);
  test::makeFile(home / "Downloads/good");
  const Cleaner cleaner(home.path());
  const CleanupReport r = cleaner.clean({trashTask(home / "Downloads" / latin1), trashTask(home / "Downloads/good")});
  ASSERT_EQ(r.trashed.size(), 2u);
  test::makeFile(home / ".Trash" / replaced);
  ASSERT_TRUE(appendToHistory(r, file));

  const std::vector<CleanupReport> loaded = loadHistory(file);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].trashed, r.trashed);
  const std::vector<CleanupLogEntry> still = findItemsStillInTrash(loaded, home.path());
  ASSERT_EQ(still.size(), 2u);
  const RestoreOutcome outcome = cleaner.restore(still);
  EXPECT_EQ(outcome.restoredCount, 2);
  EXPECT_TRUE(outcome.failures.empty());
  EXPECT_TRUE(fs::exists(home / "Downloads" / latin1));
  EXPECT_TRUE(fs::exists(home / ".Trash" / replaced));
}

// An entry naming a place below a folder or link in the Trash is never
// taken for the item of that name directly in the Trash, in either layout.
TEST_F(TrashFollowUp, AnEntryBelowALinkInTheTrashIsNeverTheItemOfItsName) {
  for (const TrashKind kind : {TrashKind::homeFolder, TrashKind::freedesktop}) {
    TempDir dir;
    const fs::path place = dir / "Downloads/Foo.app";
    test::makeFile(place / "Contents/blob");
    Cleaner cleaner(dir.path(), kind);
    cleaner.historyFile = dir / "history.json";
    const CleanupReport r = cleaner.clean({trashTask(place)});
    ASSERT_EQ(r.trashed.size(), 1u);
    const fs::path items = fs::path(*r.trashed[0].trashedPath).parent_path();
    test::makeLink(items / "link", items);
    CleanupLogEntry forged = r.trashed[0];
    forged.originalPath = (dir / "Library/Caches/forged").string();
    forged.trashedPath = (items / "link/Foo.app").string();
    const CleanupReport forgedReport = report(2, {forged});

    EXPECT_TRUE(findItemsStillInTrash({forgedReport}, dir.path(), kind).empty());
    EXPECT_EQ(cleaner.restore({forged}).restoredCount, 0);
    EXPECT_TRUE(cleaner.removeFromTrash({forged}).removed.empty());
    EXPECT_TRUE(fs::exists(items / "Foo.app/Contents/blob"));
    EXPECT_FALSE(fs::exists(dir / "Library/Caches/forged"));
  }
}

// A file system mounted again (another loop device, another disk slot) has
// another device number: an entry recorded before is still deleted.
TEST_F(TrashFollowUp, ARecordedEntryIsDeletedWhateverDeviceNumberItsMountHasNow) {
  for (const TrashKind kind : {TrashKind::homeFolder, TrashKind::freedesktop}) {
    TempDir dir;
    test::makeFile(dir / "Downloads/folder/blob");
    Cleaner cleaner(dir.path(), kind);
    cleaner.historyFile = dir / "history.json";
    CleanupReport r = cleaner.clean({trashTask(dir / "Downloads/folder")});
    ASSERT_EQ(r.trashed.size(), 1u);
    r.trashed[0].trashedIdentity->device ^= 0x5;
    const TrashRemoval removal = cleaner.removeFromTrash(r.trashed);
    EXPECT_EQ(removal.removed.size(), 1u) << (removal.failures.empty() ? "" : removal.failures[0].reason);
    EXPECT_FALSE(fs::exists(*r.trashed[0].trashedPath));
  }
}

TEST_F(TrashFollowUp, ItemsStillInTrashNewestFirstEachPlaceOnce) {
  const fs::path trash = home / ".Trash";
  TempDir elsewhere;
  for (const char* name : {"a", "b", "c", "dup"}) test::makeFile(trash / name);
  test::makeFile(elsewhere / ".Trash/x");
  const std::vector<CleanupReport> history{
      report(1, {{"/o/a", (trash / "a").string(), 1}, {"/o/dup-old", (trash / "dup").string(), 2}}),
      report(2, {{"/o/gone", (trash / "gone").string(), 3},
                 {"/o/x", (elsewhere / ".Trash/x").string(), 4},
                 {"/o/none", std::nullopt, 5},
                 {"/o/trash", trash.string(), 6}}),
      report(3, {{"/o/b", (trash / "b").string(), 7},
                 {"/o/dup-new", (trash / "x/../dup").string(), 8},
                 {"/o/c", (trash / "c").string(), 9}}),
  };
  std::vector<std::string> found;
  for (const auto& entry : findItemsStillInTrash(history, home.path())) found.push_back(entry.originalPath);
  EXPECT_EQ(found, (std::vector<std::string>{"/o/b", "/o/dup-new", "/o/c", "/o/a"}));
}

// Identified by what the move left in the Trash: still listed after it
// changed there, never once something else took its name.
TEST_F(TrashFollowUp, ItemsStillInTrashAreTheVeryItemsMoved) {
  test::makeFile(home / "Library/Caches/changed/data");
  test::makeFile(home / "Library/Caches/replaced/data");
  const CleanupReport r =
      Cleaner(home.path())
          .clean({
              {{home / "Library/Caches/changed", "changed", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}},
              {{home / "Library/Caches/replaced", "replaced", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}},
          });
  ASSERT_EQ(r.trashed.size(), 2u);
  test::makeFile(home / ".Trash/changed/written later");
  test::makeFile(home / "Library/other/data");
  fs::remove_all(home / ".Trash/replaced");
  fs::rename(home / "Library/other", home / ".Trash/replaced");

  std::vector<std::string> found;
  for (const auto& entry : findItemsStillInTrash({r}, home.path())) found.push_back(entry.originalPath);
  EXPECT_EQ(found, std::vector<std::string>{(home / "Library/Caches/changed").string()});
  // An entry of an older history, without the identity, still goes by the name.
  CleanupReport old = r;
  for (auto& entry : old.trashed) entry.trashedIdentity.reset();
  EXPECT_EQ(findItemsStillInTrash({old}, home.path()).size(), 2u);
}

TEST_F(TrashFollowUp, ItemOwnedByAnotherUserIsNotListed) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing an owner needs root";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const fs::path item = home / ".Trash/foreign";
  test::makeFile(item);
  ASSERT_EQ(::lchown(item.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  EXPECT_TRUE(findItemsStillInTrash({report(1, {{"/o/f", item.string(), 1}})}, home.path()).empty());
}

TEST_F(TrashFollowUp, RestorePutsItemsBackIntoRecreatedFolders) {
  test::makeFile(home / "Library/Caches/app/deep/data");
  test::makeFile(home / "Downloads/file.zip");
  Cleaner cleaner(home.path());
  const CleanupReport r = cleaner.clean({
      {{home / "Library/Caches/app/deep", "deep", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}},
      {{home / "Downloads/file.zip", "file.zip", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}},
  });
  ASSERT_EQ(r.trashed.size(), 2u);
  fs::remove_all(home / "Library/Caches/app");
  fs::remove_all(home / "Downloads");

  // What a removal from the Trash had partly deleted comes back as what is left of it.
  std::vector<CleanupLogEntry> entries = r.trashed;
  entries[0].partlyDeleted = true;
  const RestoreOutcome outcome = cleaner.restore(entries);
  EXPECT_EQ(outcome.restoredCount, 2);
  EXPECT_EQ(outcome.incomplete, std::vector<std::string>{(home / "Library/Caches/app/deep").string()});
  EXPECT_TRUE(fs::exists(home / "Library/Caches/app/deep/data"));
  EXPECT_TRUE(fs::exists(home / "Downloads/file.zip"));
  EXPECT_TRUE(fs::is_empty(home / ".Trash"));
  // Every trashed copy is gone now.
  const RestoreOutcome again = cleaner.restore(r.trashed);
  EXPECT_EQ(again.restoredCount, 0);
  EXPECT_EQ(again.failures.size(), 2u);
}

TEST_F(TrashFollowUp, RestoreNeverReplacesWhatTookThePlace) {
  test::writeText(home / ".Trash/report.txt", "trashed");
  test::writeText(home / "Documents/report.txt", "new one");
  test::writeText(home / ".Trash/Project/file", "trashed");
  fs::create_directories(home / "Documents/Project");  // an empty folder would be replaced by a plain rename
  test::writeText(home / ".Trash/free.txt", "trashed");
  const std::vector<CleanupLogEntry> entries{
      {(home / "Documents/report.txt").string(), (home / ".Trash/report.txt").string(), 1},
      {(home / "Documents/Project").string(), (home / ".Trash/Project/").string(), 1},
      {(home / "Documents/none.txt").string(), std::nullopt, 1},
      {(home / "Documents/free.txt").string(), (home / ".Trash/free.txt").string(), 1},
  };
  const RestoreOutcome outcome = Cleaner(home.path()).restore(entries);
  EXPECT_EQ(outcome.restoredCount, 1);
  // Reported newest first, the order they were tried in.
  const std::vector<CleanupFailure> failures{
      {(home / "Documents/none.txt").string(), "its place in the Trash was not recorded", CleanupFailure::Kind::other},
      {(home / "Documents/Project").string(), "something else is in its place", CleanupFailure::Kind::other},
      {(home / "Documents/report.txt").string(), "something else is in its place", CleanupFailure::Kind::other},
  };
  EXPECT_EQ(outcome.failures, failures);
  EXPECT_EQ(test::readText(home / "Documents/report.txt"), "new one");
  EXPECT_EQ(test::readText(home / ".Trash/report.txt"), "trashed");
  EXPECT_TRUE(fs::is_empty(home / "Documents/Project"));
  EXPECT_TRUE(fs::exists(home / ".Trash/Project/file"));
  EXPECT_EQ(test::readText(home / "Documents/free.txt"), "trashed");
}

// The device number belongs to the mount: the same file system mounted
// again (elsewhere, from another slot) still holds what the history names.
TEST_F(TrashFollowUp, ItemsOfAFileSystemMountedAgainAreFoundRestoredAndRemoved) {
  for (const char* name : {"one", "two", "later"}) test::makeFile(home / "Library/Caches" / name / "data");
  const Cleaner cleaner(home.path());
  const CleanupReport r = cleaner.clean({trashTask(home / "Library/Caches/one"), trashTask(home / "Library/Caches/two"),
                                         trashTask(home / "Library/Caches/later")});
  ASSERT_EQ(r.trashed.size(), 3u);
  ASSERT_TRUE(appendToHistory(r, file));
  // The cleanup's items file, as if recorded on the volume mounted with another device number.
  CleanupReport remounted = r;
  for (CleanupLogEntry& entry : remounted.trashed) ++entry.trashedIdentity->device;
  // "later" is recorded as moved before what now lies on its inode was born.
  const std::optional<ItemState> later = stateAt(AT_FDCWD, (home / ".Trash/later").c_str());
  ASSERT_TRUE(later);
  const std::int64_t born = later->birthTime.value_or(later->identity.changeTime);
  remounted.trashed[2].trashedIdentity->changeTime = born - 1'000'000'000;
  ASSERT_FALSE(writeItemsFile(itemsFileOf(file, 1), remounted, 1));

  const std::vector<CleanupReport> loaded = loadHistory(file);
  const std::vector<CleanupLogEntry> found = findItemsStillInTrash(loaded, home.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(cleaner.restore({found[0]}).restoredCount, 1);
  EXPECT_TRUE(fs::exists(home / "Library/Caches/one/data"));
  EXPECT_EQ(cleaner.removeFromTrash({found[1]}).removed.size(), 1u);
  EXPECT_FALSE(fs::exists(home / ".Trash/two"));
  const RestoreOutcome notIt = cleaner.restore({loaded[0].trashed[2]});
  EXPECT_EQ(notIt.restoredCount, 0);
  EXPECT_TRUE(fs::exists(home / ".Trash/later/data"));
}

// Apps may be removed from the application folders, so they may go back
// there: as into the home, never through a link and never over anything, but
// no folder is ever made there, and nothing but an app goes back.
TEST_F(TrashFollowUp, RestorePutsAppsBackIntoTheApplicationFoldersTheyLeft) {
  TempDir apps;  // stands in for /Applications
  TempDir elsewhere;
  Cleaner cleaner(home.path());
  cleaner.appFolders = {apps / "Gone", apps.path()};  // an application folder that is gone
  test::makeLink(apps / "Linked", elsewhere.path());
  test::writeText(apps / "Taken.app/Contents/Info.plist", "new one");
  std::vector<CleanupLogEntry> entries;
  for (const char* original :
       {"Editor.app", "Tools/Old.app", "Gone/Lost.app", "Linked/Via.app", "Taken.app", "notes.txt"}) {
    const std::string name = std::to_string(entries.size()) + ".app";
    test::writeText(home / ".Trash" / name / "Contents/Info.plist", "trashed");
    entries.push_back({(apps / original).string(), (home / ".Trash" / name).string(), 1});
  }
  entries.push_back({(elsewhere / "Other.app").string(), (home / ".Trash/6.app").string(), 1});
  test::writeText(home / ".Trash/6.app/Contents/Info.plist", "trashed");

  const RestoreOutcome outcome = cleaner.restore(entries);
  EXPECT_EQ(outcome.restoredCount, 1);
  EXPECT_EQ(test::readText(apps / "Editor.app/Contents/Info.plist"), "trashed");
  std::map<std::string, std::string> reasons;
  for (const auto& failure : outcome.failures) reasons[failure.path] = failure.reason;
  const std::map<std::string, std::string> expected{
      {(apps / "Tools/Old.app").string(), std::system_category().message(ENOENT)},
      {(apps / "Gone/Lost.app").string(), std::system_category().message(ENOENT)},
      {(apps / "Taken.app").string(), "something else is in its place"},
      {(apps / "notes.txt").string(), "not in home"},
      {(elsewhere / "Other.app").string(), "not in home"},
  };
  EXPECT_EQ(reasons.erase((apps / "Linked/Via.app").string()), 1u) << "a link on the way is never followed";
  EXPECT_EQ(reasons, expected);
  EXPECT_FALSE(fs::exists(apps / "Tools")) << "an application folder's subfolder is not ours to make";
  EXPECT_FALSE(fs::exists(apps / "Gone"));
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_EQ(test::readText(apps / "Taken.app/Contents/Info.plist"), "new one");
  EXPECT_EQ(namesIn(home / ".Trash"), (std::set<std::string>{"1.app", "2.app", "3.app", "4.app", "5.app", "6.app"}));
}

}  // namespace
}  // namespace tidemark
