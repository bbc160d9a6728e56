// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleaner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "finder_stand_in.h"
#include "rules/home_layout.h"
#include "support/child_process.h"
#include "support/frozen_folder.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::FinderStandIn;
using test::TempDir;
using Kind = CleanupFailure::Kind;
using Found = std::optional<ItemIdentity>;

constexpr const char* kCancelled = "0:350: execution error: Finder got an error: User canceled. (-128)";
// The number in brackets decides the kind: -128 in kCancelled gives cancelled, -1743 here gives
// automationDenied. Either one ends the Finder route for the items still waiting.
constexpr const char* kDenied = "0:350: execution error: Not authorized to send Apple events to Finder. (-1743)";

// The entries as the tests spell them: each identity checked against what
// lies at its trashed path now, then left out.
std::vector<CleanupLogEntry> checkedIdentities(std::vector<CleanupLogEntry> entries) {
  // Call this while the items still lie in the Trash, because identityAt() reads the disk at that
  // moment. An entry without a trashed path has nothing to compare and is only stripped.
  for (CleanupLogEntry& entry : entries) {
    if (entry.trashedPath) {
      EXPECT_EQ(entry.trashedIdentity, identityAt(*entry.trashedPath)) << *entry.trashedPath;
    }
    // Cleared so that the entries compare equal to expected lists written with just the two paths
    // and the size.
    entry.trashedIdentity.reset();
  }
  return entries;
}

class CleanerTest : public ::testing::Test {
 protected:
  CleanerTest() { cleaner.ownBundleID = "app.tidemark.Tidemark"; }

  // The size is what the task claims, not what the file holds, and the reports repeat it: a test
  // that leaves it out expects 4096 in the log. The scope is stored twice, in the item and in the
  // task; one test makes the two differ to see which one counts.
  CleanupTask task(const fs::path& url, CleanupAction action = CleanupAction::moveToTrash,
                   CleanupScope scope = CleanupScope::standard(), std::int64_t size = 4096) const {
    return {{url, url.filename().string(), size, std::nullopt, scope}, action, scope};
  }
  // Creates the bundle on the disk at once, so a test that locks the Applications folder must call
  // this first.
  CleanupTask appTask(const std::string& name) const {
    const fs::path app = home / "Applications" / (name + ".app");
    test::makeBundle(app, {{"CFBundleIdentifier", "com.example." + name}});
    return task(app, CleanupAction::moveToTrash, CleanupScope::application(), 8192);
  }
  CleanupTask leftoverTask(const std::string& relative) const {
    test::makeFile(home / relative);
    return task(home / relative, CleanupAction::moveToTrash, CleanupScope::appLeftover("com.example.tool"));
  }

  // The task as found: with the identity of what is at its path now.
  static CleanupTask asFound(CleanupTask task) {
    // The identity is taken at the moment of the call, so a test has to call this before it
    // removes or swaps the object.
    task.item.identity = identityAt(task.item.url);
    EXPECT_TRUE(task.item.identity) << task.item.url;
    return task;
  }

  // The direct Trash move refuses these items as the system does for items it may not touch.
  void refuseDirectTrash(std::error_code error = std::make_error_code(std::errc::permission_denied)) {
    // Moves nothing and returns no trashed path, only the error, so the item stays where it is. It
    // stays in place for later clean() calls until another mover is assigned.
    cleaner.trashMover = [error](const fs::path&, const fs::path&, const Found&) { return TrashOutcome{{}, error}; };
  }
  FinderStandIn& finder(const std::string& body) {
    standIn_ = std::make_unique<FinderStandIn>(home.path(), body);
    cleaner.osascriptPath = standIn_->path();
    return *standIn_;
  }

  TempDir home;
  // Must stay below home, whose path initialises it: members are built in the order they are
  // declared.
  Cleaner cleaner{home.path()};

 private:
  std::unique_ptr<FinderStandIn> standIn_;
};

TEST_F(CleanerTest, EmptyTaskListGivesEmptyReport) {
  const CleanupReport report = cleaner.clean({});
  EXPECT_TRUE(report.trashed.empty());
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(report.deletedBytes, 0);
  EXPECT_FALSE(report.trashEmptied);
  EXPECT_FALSE(report.restoredCount);
}

TEST_F(CleanerTest, TrashesItemsAndLogsWhereTheyWent) {
  test::makeFile(home / "Library/Caches/a/data", 8192);
  test::makeFile(home / "Downloads/b.zip");
  // Occupies the name, so the second item cannot keep it: b.zip arrives as "b 2.zip", with the
  // number before the extension, and this file has to survive.
  test::makeFile(home / ".Trash/b.zip");
  const CleanupReport report =
      cleaner.clean({task(home / "Library/Caches/a", CleanupAction::moveToTrash, CleanupScope::standard(), 8192),
                     task(home / "Downloads/b.zip")});
  ASSERT_TRUE(report.failures.empty());
  const std::vector<CleanupLogEntry> expected{
      {(home / "Library/Caches/a").string(), (home / ".Trash/a").string(), 8192},
      {(home / "Downloads/b.zip").string(), (home / ".Trash/b 2.zip").string(), 4096},
  };
  EXPECT_EQ(checkedIdentities(report.trashed), expected);
  EXPECT_TRUE(fs::exists(home / ".Trash/a/data"));
  EXPECT_TRUE(fs::exists(home / ".Trash/b.zip"));
}

TEST_F(CleanerTest, SafetyGateRefusesWithoutTouchingTheDisk) {
  // A second temporary folder gives a path that is not under the cleaner's home at all.
  TempDir outside;
  test::makeFile(outside / "x");
  test::makeFile(home / "Documents/report.pdf");
  test::makeFile(home / "Library/Keychains/login.keychain-db");
  test::makeFile(home / "Library/Caches/target");
  // Both the link and its target lie in a cache folder, so it is being a link that gets this path
  // refused.
  test::makeLink(home / "Library/Caches/link", home / "Library/Caches/target");
  test::makeBundle(home / "Apps/Other.app", {{"CFBundleIdentifier", "com.example.other"}});
  test::makeBundle(home / "Applications/Stocks.app", {{"CFBundleIdentifier", "com.apple.stocks"}});
  // Differs from the fixture's ownBundleID only in upper and lower case, which must not let the
  // program trash itself.
  test::makeBundle(home / "Applications/Self.app", {{"CFBundleIdentifier", "APP.tidemark.tidemark"}});
  test::makeFile(home / "Library/Preferences/com.example.other.plist");
  fs::create_directories(home / ".Trash");

  // The order matters: index i ties together the path, its task and its failure in the checks
  // below.
  const std::vector<fs::path> refused{
      home / "Documents",
      outside / "x",
      home / "Library/Keychains/login.keychain-db",
      home / "Library/Caches/link",
      home / ".Trash",
      home / "Apps/Other.app",
      home / "Applications/Stocks.app",
      home / "Applications/Self.app",
      home / "Library/Preferences/com.example.other.plist",
  };
  // The Trash folder itself is the one item asked to be deleted for good; the rest ask for a move.
  // Other.app lies in Apps and not in Applications, and the preferences file belongs to
  // com.example.other while its task's scope names com.example.tool.
  std::vector<CleanupTask> tasks{
      task(refused[0]),
      task(refused[1]),
      task(refused[2]),
      task(refused[3]),
      task(refused[4], CleanupAction::deletePermanently),
      task(refused[5], CleanupAction::moveToTrash, CleanupScope::application()),
      task(refused[6], CleanupAction::moveToTrash, CleanupScope::application()),
      task(refused[7], CleanupAction::moveToTrash, CleanupScope::application()),
      task(refused[8], CleanupAction::moveToTrash, CleanupScope::appLeftover("com.example.tool")),
  };
  // The cleaner applies the task's scope, not the item's own.
  tasks[8].item.scope = CleanupScope::appLeftover("com.example.other");
  // Refusal has to come before the mover is called, so this must stay false. The wrapper still
  // does the real move, so an item that slips through would also be missing from its place.
  bool touched = false;
  cleaner.trashMover = [&touched](const fs::path& item, const fs::path& trashHome, const Found& found) {
    touched = true;
    return trashItem(item, trashHome, found);
  };

  const CleanupReport report = cleaner.clean(tasks);
  EXPECT_FALSE(touched);
  EXPECT_TRUE(report.trashed.empty());
  ASSERT_EQ(report.failures.size(), refused.size());
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_EQ(report.failures[i], (CleanupFailure{refused[i].string(), "protected", Kind::protected_})) << i;
    // symlink_status does not follow links, so for the link entry it is the link itself that must
    // still be there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(refused[i]))) << refused[i];
  }
  EXPECT_TRUE(fs::is_empty(home / ".Trash"));
}

TEST_F(CleanerTest, PermanentDeleteOnlyInsideTheTrash) {
  test::makeFile(home / "Library/Caches/x");
  test::makeFile(home / ".Trash/a/inner", 8192);
  // Deleting the trashed folder must remove this link without following it. Library/Caches/x,
  // checked below, would be lost otherwise; the same file is also the target of the refused first
  // task.
  test::makeLink(home / ".Trash/a/link", home / "Library/Caches");
  const CleanupReport report = cleaner.clean({
      task(home / "Library/Caches/x", CleanupAction::deletePermanently),
      task(home / ".Trash/a", CleanupAction::deletePermanently, CleanupScope::standard(), 12288),
      task(home / ".Trash/gone", CleanupAction::deletePermanently),
  });
  // This is the size the task states for the folder, 12288, and not the 8192 of the file inside.
  // The refused and the missing item add nothing.
  EXPECT_EQ(report.deletedBytes, 12288);
  EXPECT_FALSE(fs::exists(home / ".Trash/a"));
  EXPECT_TRUE(fs::exists(home / "Library/Caches/x"));
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0],
            (CleanupFailure{(home / "Library/Caches/x").string(), "not in Trash", Kind::protected_}));
  // A missing item inside the Trash is of kind other, while an existing one outside it is
  // protected_: the two failures must not be confused.
  EXPECT_EQ(report.failures[1],
            (CleanupFailure{(home / ".Trash/gone").string(), "already gone since the scan", Kind::other}));
}

// Another cleanup (or the user) took the items away after the scan: each is
// said to be gone, never refused as protected, on a macOS home and on a
// Linux one, whose safety rules cannot place a missing item on a file system.
TEST_F(CleanerTest, AnItemGoneSinceTheScanIsSaidToBeGone) {
  for (const bool linux : {false, true}) {
    TempDir other;
    Cleaner gone(other.path(), linux ? TrashKind::freedesktop : TrashKind::homeFolder);
    // Only the Linux round needs its rules set by hand; the macOS round keeps those the cleaner
    // was built with.
    if (linux) gone.safety = HomeLayout::linuxDesktop(other.path()).currentSafety(other.path());
    const fs::path trashed = linux ? other / ".local/share/Trash/files/old.log" : other / ".Trash/old.log";
    const fs::path folder = other / ".cache/app";
    test::makeFile(folder / "blob");
    test::makeFile(other / "Downloads/a.iso");
    test::makeFile(trashed);
    // The second task carries no identity and the other two do, so the answer must be the same
    // whether or not there is something to compare.
    std::vector<CleanupTask> tasks{asFound(task(folder)), task(other / "Downloads/a.iso"),
                                   asFound(task(trashed, CleanupAction::deletePermanently))};
    // Comes after the identities were taken, so the tasks describe objects that did exist. The
    // parent folders stay.
    for (const CleanupTask& each : tasks) fs::remove_all(each.item.url);

    const CleanupReport report = gone.clean(tasks);
    EXPECT_TRUE(report.trashed.empty());
    ASSERT_EQ(report.failures.size(), tasks.size()) << linux;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const CleanupFailure said{tasks[i].item.url.string(), "already gone since the scan", Kind::other};
      EXPECT_EQ(report.failures[i], said) << linux << " " << report.failures[i].reason;
    }
  }
}

// The Trash was emptied of a scanned item before the cleanup, which then
// moves another file of that name into the Trash: that file is not the one
// to delete for good.
TEST_F(CleanerTest, PermanentDeleteTakesOnlyTheObjectFoundAtItsName) {
  test::writeText(home / ".Trash/blob.log", "scanned");
  test::makeFile(home / ".Trash/old.log");
  // Remembers the object now called blob.log; the lines below remove it and set up a different
  // file to take its name in the Trash.
  const CleanupTask scanned = asFound(task(home / ".Trash/blob.log", CleanupAction::deletePermanently));
  const CleanupTask untouched = asFound(task(home / ".Trash/old.log", CleanupAction::deletePermanently));
  fs::remove(home / ".Trash/blob.log");
  test::writeText(home / "Library/Logs/blob.log", "fresh");

  // The move comes first in the list. It finds the name blob.log free in the Trash and takes it,
  // so the scanned task then meets a file with another identity and fails with "changed since the
  // scan".
  const CleanupReport report = cleaner.clean({asFound(task(home / "Library/Logs/blob.log")), scanned, untouched});
  ASSERT_EQ(report.trashed.size(), 1u);
  EXPECT_EQ(report.trashed[0].trashedPath, (home / ".Trash/blob.log").string());
  const std::vector<CleanupFailure> failures{{scanned.item.url.string(), "changed since the scan", Kind::other}};
  EXPECT_EQ(report.failures, failures);
  // Only old.log was deleted, so the sum is its stated size of 4096; the kept blob.log adds
  // nothing.
  EXPECT_EQ(report.deletedBytes, untouched.item.size);
  EXPECT_EQ(test::readText(home / ".Trash/blob.log"), "fresh");
  EXPECT_FALSE(fs::exists(home / ".Trash/old.log"));
}

// A found item may have changed since (a folder does whenever its contents
// do) and still goes to the Trash; another object that took its name stays,
// on the direct route and on the Finder's.
TEST_F(CleanerTest, TrashMoveTakesOnlyTheObjectFoundAtItsName) {
  test::makeFile(home / "Library/Caches/grown/a");
  test::makeFile(home / "Library/Caches/swapped/a");
  const CleanupTask grown = asFound(task(home / "Library/Caches/grown"));
  const CleanupTask swapped = asFound(task(home / "Library/Caches/swapped"));
  const CleanupTask app = asFound(appTask("Editor"));
  // Changes the folder's contents and its modification time but not which folder it is, so the
  // move must still go through.
  test::makeFile(home / "Library/Caches/grown/b");
  // Renaming keeps the original alive under another name, so the new folder made at the old path
  // cannot be given its inode number and pass for it. The app below is swapped in the same way.
  fs::rename(home / "Library/Caches/swapped", home / "Library/Caches/reviewed");
  test::makeFile(home / "Library/Caches/swapped/big", 3 << 20);
  fs::rename(app.item.url, home / "Applications/Reviewed.app");
  test::makeBundle(app.item.url, {{"CFBundleIdentifier", "com.example.Editor"}});
  FinderStandIn& standIn = finder(FinderStandIn::trashAndPrint());
  // Refuses the app with a permission error, which would normally send it to the Finder. The other
  // items take the real direct move.
  cleaner.trashMover = [](const fs::path& item, const fs::path& in, const Found& found) {
    if (item.extension() == ".app") return TrashOutcome{{}, std::make_error_code(std::errc::permission_denied)};
    return trashItem(item, in, found);
  };

  const CleanupReport report = cleaner.clean({grown, swapped, app});
  ASSERT_EQ(report.trashed.size(), 1u);
  EXPECT_EQ(report.trashed[0].originalPath, grown.item.url.string());
  EXPECT_TRUE(fs::exists(home / ".Trash/grown/b"));
  const std::vector<CleanupFailure> failures{{swapped.item.url.string(), "changed since the scan", Kind::other},
                                             {app.item.url.string(), "changed since the scan", Kind::other}};
  EXPECT_EQ(report.failures, failures);
  EXPECT_TRUE(fs::exists(home / "Library/Caches/swapped/big"));
  EXPECT_TRUE(fs::exists(app.item.url));
  // The script gets a path and no identity, so the check has to be made before it is started. The
  // app was the only candidate for the Finder, hence no run at all.
  EXPECT_FALSE(standIn.wasRun());
}

// An item reaches the Finder when two things hold: its scope is an app or a leftover, and the
// direct move failed for lack of permission. The first half breaks the scope condition, the second
// half the error condition.
TEST_F(CleanerTest, FileManagerErrorsBecomeFailuresAndStandardItemsNeverReachTheFinder) {
  test::makeFile(home / "Library/Caches/denied");
  FinderStandIn& standIn = finder(FinderStandIn::trashAndPrint());
  refuseDirectTrash();
  const CleanupReport denied = cleaner.clean({task(home / "Library/Caches/denied")});
  EXPECT_FALSE(standIn.wasRun());
  ASSERT_EQ(denied.failures.size(), 1u);
  EXPECT_EQ(denied.failures[0].reason, std::make_error_code(std::errc::permission_denied).message());
  EXPECT_EQ(denied.failures[0].kind, Kind::notPermitted);

  // Any other error is "other", for app items too (they go to the Finder only on a permission error).
  refuseDirectTrash(std::make_error_code(std::errc::cross_device_link));
  const CleanupTask app = appTask("Editor");
  const CleanupReport otherError = cleaner.clean({app});
  EXPECT_FALSE(standIn.wasRun());
  ASSERT_EQ(otherError.failures.size(), 1u);
  EXPECT_EQ(otherError.failures[0],
            (CleanupFailure{app.item.url.string(), std::make_error_code(std::errc::cross_device_link).message(),
                            Kind::other}));
}

TEST_F(CleanerTest, RealPermissionRefusalSendsAppItemsToTheFinder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may rename out of a read-only folder";
  const CleanupTask app = appTask("Locked");
  ::chmod((home / "Applications").c_str(), 0555);
  // Answers with a cancel, so the cancelled kind below can only have come by way of the script.
  FinderStandIn& standIn = finder(FinderStandIn::fail(kCancelled));
  // The folder's permissions are put back right after this call and before the ASSERT, which could
  // leave the test early with a folder that cannot be emptied.
  const CleanupReport report = cleaner.clean({app});
  ::chmod((home / "Applications").c_str(), 0755);
  EXPECT_TRUE(standIn.wasRun());
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].kind, Kind::cancelled);
}

TEST_F(CleanerTest, FinderRouteSendsScriptOnStdinAndPathsAsArguments) {
  test::makeFile(home / "Library/Caches/direct");
  const CleanupTask app = appTask("Editor");
  const CleanupTask leftover = leftoverTask("Library/Application Support/com.example.tool/data");
  FinderStandIn& standIn = finder(FinderStandIn::trashAndPrint());
  // Refuses the app and the leftover with "operation not permitted" where other tests use
  // "permission denied"; both count as a permission error. The plain cache file is moved directly.
  cleaner.trashMover = [](const fs::path& item, const fs::path& trashHome, const Found& found) {
    if (item.extension() == ".app" || item.filename() == "data")
      return TrashOutcome{{}, std::make_error_code(std::errc::operation_not_permitted)};
    return trashItem(item, trashHome, found);
  };

  const CleanupReport report = cleaner.clean({app, task(home / "Library/Caches/direct"), leftover});
  EXPECT_TRUE(report.failures.empty());
  // Direct results first, then the Finder's in the order the tasks were kept.
  const std::vector<CleanupLogEntry> expected{
      {(home / "Library/Caches/direct").string(), (home / ".Trash/direct").string(), 4096},
      {app.item.url.string(), (home / ".Trash/Editor.app/").string(), 8192},
      {leftover.item.url.string(), (home / ".Trash/data").string(), 4096},
  };
  // The bundle's logged path ends in a slash and the file's does not; the identity check reads the
  // disk through both forms.
  EXPECT_EQ(checkedIdentities(report.trashed), expected);
  EXPECT_EQ(standIn.receivedScript(), finderTrashScript);
  // Each run shows as two lines: "-", which makes osascript read the script from standard input,
  // and then one path. Two items therefore mean two runs. As paths are arguments and not part of
  // the script text, quotes in a name need no escaping.
  EXPECT_EQ(standIn.receivedArguments(), "-\n" + app.item.url.string() + "\n-\n" + leftover.item.url.string() + "\n");
}

TEST_F(CleanerTest, FinderSuccessWithoutOutput) {
  const CleanupTask moved = appTask("Moved");
  const CleanupTask stuck = appTask("Stuck");
  // Reports success for both but only moves the first, as when the Finder says nothing useful.
  finder("[ \"$(basename \"$1\")\" = Moved.app ] && mkdir -p \"$TRASH\" && mv \"$1\" \"$TRASH/\"; exit 0");
  refuseDirectTrash();
  const CleanupReport report = cleaner.clean({moved, stuck});
  const std::vector<CleanupLogEntry> expected{{moved.item.url.string(), std::nullopt, 8192}};
  // The source is gone but no new path was printed, so the move is logged without one. The entries
  // are compared directly here, so the identity has to be empty as well.
  EXPECT_EQ(report.trashed, expected);
  // An exit status of 0 is not enough: the item is still at its old path, so it counts as a
  // failure.
  const std::vector<CleanupFailure> failures{{stuck.item.url.string(), "still exists", Kind::notPermitted}};
  EXPECT_EQ(report.failures, failures);
  EXPECT_TRUE(fs::exists(home / "Applications/Stuck.app"));
}

TEST_F(CleanerTest, CancelOrRefusedAutomationStopsTheRestOfTheFinderList) {
  for (const char* text : {kCancelled, kDenied}) {
    TempDir other;
    // A copy keeps the fixture's settings, such as ownBundleID, while its home is changed so that
    // each round starts from an empty folder.
    Cleaner local = cleaner;
    local.home = other.path();
    test::makeFile(other / "Library/Caches/direct");
    std::vector<CleanupTask> tasks;
    for (const char* name : {"One", "Two", "Three"}) {
      const fs::path app = other / "Applications" / (std::string(name) + ".app");
      test::makeBundle(app, {{"CFBundleIdentifier", std::string("com.example.") + name}});
      tasks.push_back(task(app, CleanupAction::moveToTrash, CleanupScope::application()));
    }
    // Makes the order One, direct, Two, Three, so the app tasks sit at 0, 2 and 3 in the expected
    // failures. The direct item must still be moved even though the Finder route stops.
    tasks.insert(tasks.begin() + 1, task(other / "Library/Caches/direct"));
    FinderStandIn standIn(other.path(), FinderStandIn::fail(text));
    local.osascriptPath = standIn.path();
    local.trashMover = [](const fs::path& item, const fs::path& trashHome, const Found& found) {
      if (item.extension() == ".app") return TrashOutcome{{}, std::make_error_code(std::errc::permission_denied)};
      return trashItem(item, trashHome, found);
    };

    const CleanupReport report = local.clean(tasks);
    ASSERT_EQ(report.trashed.size(), 1u) << text;
    EXPECT_EQ(report.trashed[0].originalPath, (other / "Library/Caches/direct").string());
    // Compares pointers, not characters; this works because text was copied from the same
    // constants in the loop's list.
    const Kind kind = text == kCancelled ? Kind::cancelled : Kind::automationDenied;
    const std::vector<CleanupFailure> failures{
        {tasks[0].item.url.string(), text, kind},
        {tasks[2].item.url.string(), text, kind},
        {tasks[3].item.url.string(), text, kind},
    };
    // Two and Three carry the first item's message and kind although no script was run for them.
    EXPECT_EQ(report.failures, failures);
    // One run only: nothing was tried after the first refusal.
    EXPECT_EQ(standIn.receivedArguments(), "-\n" + tasks[0].item.url.string() + "\n");
  }
}

TEST_F(CleanerTest, OtherFinderErrorsAreRecordedAndTheRestGoesOn) {
  const CleanupTask first = appTask("First");
  const CleanupTask second = appTask("Second");
  const std::string text = "0:350: execution error: Finder got an error: The operation can not be completed. (-5000)";
  // The message is padded with blanks on both sides and expected without them, so the cleaner has
  // to trim what the script prints.
  FinderStandIn& standIn = finder(FinderStandIn::fail("  " + text + "  "));
  refuseDirectTrash();
  const CleanupReport report = cleaner.clean({first, second});
  const std::vector<CleanupFailure> failures{
      {first.item.url.string(), text, Kind::notPermitted},
      {second.item.url.string(), text, Kind::notPermitted},
  };
  EXPECT_EQ(report.failures, failures);
  // Both apps were tried, one run each: unlike a cancel or a denied automation, this error
  // concerns one item and does not stop the list.
  EXPECT_EQ(standIn.receivedArguments(), "-\n" + first.item.url.string() + "\n-\n" + second.item.url.string() + "\n");
}

TEST_F(CleanerTest, OsascriptThatCannotStartFailsAsOther) {
  const CleanupTask app = appTask("Editor");
  // Stays empty, so the osascript path below names a program that does not exist.
  TempDir tools;
  cleaner.osascriptPath = tools / "osascript";
  refuseDirectTrash();
  const CleanupReport report = cleaner.clean({app});
  // The failure reports why the script could not start and not the direct move's permission error
  // before it, so the kind is other and not notPermitted.
  const std::vector<CleanupFailure> failures{
      {app.item.url.string(), std::make_error_code(std::errc::no_such_file_or_directory).message(), Kind::other}};
  EXPECT_EQ(report.failures, failures);
}

TEST_F(CleanerTest, RemoveFromTrashDeletesOnlyListedItemsInsideTheTrash) {
  TempDir outside;
  test::makeFile(outside / "x");
  test::makeFile(home / ".Trash/a", 8192);
  test::makeFile(home / ".Trash/Foo.app/Contents/MacOS/Foo");
  test::makeFile(home / ".Trash/unlisted");
  // The first two entries can be removed and the last four cannot, each for its own reason:
  // already gone, outside the Trash, no recorded path, and a path that begins inside the Trash but
  // climbs out through "..". The checks rely on this order.
  const std::vector<CleanupLogEntry> entries{
      {"/orig/a", (home / ".Trash/a").string(), 8192},
      {"/orig/Foo.app", (home / ".Trash/Foo.app/").string(), 100},
      {"/orig/gone", (home / ".Trash/gone").string(), 1000},
      {"/orig/x", (outside / "x").string(), 4096},
      {"/orig/none", std::nullopt, 4096},
      {"/orig/escape", (home / ".Trash/../Library").string(), 4096},
  };
  const TrashRemoval removal = cleaner.removeFromTrash(entries);
  // Adds up the sizes in the log, so the bundle counts with its logged 100 whatever it really
  // takes up. The 1000 of the missing entry is left out.
  EXPECT_EQ(removal.freedBytes, 8192 + 100);
  EXPECT_EQ(removal.removed, std::vector<CleanupLogEntry>(entries.begin(), entries.begin() + 2));
  // A failure names the trashed path; the entry without one is named by its original path instead.
  const std::vector<CleanupFailure> failures{
      {(home / ".Trash/gone").string(), "not in Trash", Kind::protected_},
      {(outside / "x").string(), "not in Trash", Kind::protected_},
      {"/orig/none", "not in Trash", Kind::protected_},
      {(home / ".Trash/../Library").string(), "not in Trash", Kind::protected_},
  };
  EXPECT_EQ(removal.failures, failures);
  EXPECT_FALSE(fs::exists(home / ".Trash/a"));
  EXPECT_FALSE(fs::exists(home / ".Trash/Foo.app"));
  EXPECT_TRUE(fs::exists(home / ".Trash/unlisted"));
  EXPECT_TRUE(fs::exists(outside / "x"));
}

// Part of a folder that cannot go fails the entry, and what went is counted
// as freed, by the follow-up and by a cleanup of the Trash category alike.
// Only root can make such a folder here: an ordinary user's read-only folder
// of their own is emptied all the same.
TEST_F(CleanerTest, RemovalThatLeavesPartOfAFolderCountsWhatWent) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of one's own that cannot be emptied needs root";
  // Keeps the size makeFile returns, since a partial removal counts what was really deleted and
  // not the size in the log.
  const std::int64_t loose = test::makeFile(home / ".Trash/cache/loose", 8192);
  test::makeFile(home / ".Trash/cache/kept/blob");
  test::makeFile(home / ".Trash/other", 8192);
  // Has to live until the end of the test, because the cleanup in the second half must meet the
  // same obstacle.
  const test::FrozenFolder frozen(home / ".Trash/cache/kept");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";
  const std::vector<CleanupLogEntry> entries{{"/orig/cache", (home / ".Trash/cache").string(), 100000},
                                             {"/orig/other", (home / ".Trash/other").string(), 8192}};
  const TrashRemoval removal = cleaner.removeFromTrash(entries);
  EXPECT_EQ(removal.removed, std::vector<CleanupLogEntry>{entries[1]});
  ASSERT_EQ(removal.failures.size(), 1u);
  const CleanupFailure& failure = removal.failures[0];
  EXPECT_EQ(failure.path, (home / ".Trash/cache").string());
  EXPECT_EQ(failure.kind, Kind::notPermitted);
  // One file went before the obstacle, so the record holds the entry, the bytes of loose, a count
  // of 1 and the same failure that is listed above.
  EXPECT_EQ(removal.partlyRemoved, (std::vector<PartlyRemoved>{{entries[0], loose, 1, failure}}));
  // The whole entry adds its logged 8192 and the partial one only what went. Its logged 100000
  // must not appear, as most of that claim was never freed.
  EXPECT_EQ(removal.freedBytes, 8192 + loose);
  EXPECT_TRUE(fs::exists(home / ".Trash/cache/kept/blob"));

  // The first removal took this file, so it is made again to give the cleanup something to delete
  // before it fails.
  test::makeFile(home / ".Trash/cache/loose", 8192);
  const CleanupReport report =
      cleaner.clean({task(home / ".Trash/cache", CleanupAction::deletePermanently, CleanupScope::standard(), 100000)});
  EXPECT_EQ(report.deletedBytes, loose);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_NE(report.failures[0].reason.find("the rest is still in the Trash"), std::string::npos)
      << report.failures[0].reason;
}

// A file system mounted inside a trashed folder (a rename carries it along)
// stays as it is, and the removal names it.
TEST_F(CleanerTest, RemovalLeavesOtherFileSystemsAlone) {
  const test::MountedTmpfs mount(home / ".Trash/cache/mnt");
  if (!mount.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  test::writeText(home / ".Trash/cache/mnt/data", "elsewhere");
  // The one thing next to the mount that may be deleted; its size is the whole of what can be
  // freed here.
  const std::int64_t loose = test::makeFile(home / ".Trash/cache/loose", 8192);
  const CleanupLogEntry entry{"/orig/cache", (home / ".Trash/cache").string(), 100000};
  const TrashRemoval removal = cleaner.removeFromTrash({entry});
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.partlyRemoved.size(), 1u);
  EXPECT_EQ(removal.partlyRemoved[0].removedBytes, loose);
  EXPECT_EQ(removal.freedBytes, loose);
  // Names the mount point itself and the reason, not the files beneath it.
  EXPECT_EQ(removal.leftAlone, (std::vector<LeftAlone>{{home / ".Trash/cache/mnt", LeftAlone::Why::otherFileSystem}}));
  EXPECT_EQ(test::readText(home / ".Trash/cache/mnt/data"), "elsewhere");

  // Put back for the second way of deleting, which must stop at the mount just as the first did.
  test::makeFile(home / ".Trash/cache/loose", 8192);
  const CleanupReport report =
      cleaner.clean({task(home / ".Trash/cache", CleanupAction::deletePermanently, CleanupScope::standard(), 100000)});
  EXPECT_EQ(report.deletedBytes, loose);
  EXPECT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(test::readText(home / ".Trash/cache/mnt/data"), "elsewhere");
}

// A removal running in another process stops as soon as the tree it empties
// is no longer in the Trash, whoever moved it: what left is left as it was.
TEST_F(CleanerTest, RemovalStopsWhenTheTreeLeavesTheTrash) {
  // Enough files that the child is still deleting when it is stopped; with a few, the removal
  // would end before the tree could be moved.
  constexpr int kFiles = 20000;
  // Both moves leave the tree at Library/Caches/big, so the counts below work for either. The
  // second renames the whole Trash onto Library/Caches, which is possible because that folder is
  // empty at this point, and then puts a new, empty Trash in its place.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"tree moved out", [&] { fs::rename(home / ".Trash/big", home / "Library/Caches/big"); }},
      {"Trash replaced",
       [&] {
         fs::rename(home / ".Trash", home / "Library/Caches");
         fs::create_directories(home / ".Trash");
       }},
  };
  // Both ways of deleting in the Trash: the follow-up, and a cleanup of the Trash category.
  const std::vector<CleanupLogEntry> entries{
      {(home / "Library/Caches/big").string(), (home / ".Trash/big").string(), 1}};
  // Each returns true if the cleaner claims the tree was deleted, which would be wrong once it was
  // moved away.
  const std::vector<std::pair<const char*, std::function<bool()>>> removals = {
      {"removal from the Trash", [&] { return !cleaner.removeFromTrash(entries).removed.empty(); }},
      {"cleanup",
       [&] { return cleaner.clean({task(home / ".Trash/big", CleanupAction::deletePermanently)}).failures.empty(); }},
  };
  for (const auto& [removal, reportsDeleted] : removals)
    for (const auto& [move_, move] : moves) {
      const std::string what = std::string(removal) + ", " + move_;
      // Each of the four combinations starts afresh, since the one before leaves its files in
      // Library/Caches.
      fs::remove_all(home / "Library/Caches");
      fs::remove_all(home / ".Trash");
      fs::create_directories(home / "Library/Caches");
      for (int i = 0; i < kFiles; ++i) {
        const fs::path file = home / ".Trash/big" / ("f" + std::to_string(i));
        if (i == 0) fs::create_directories(file.parent_path());
        ::close(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      }
      // Picks a file whose disappearance shows that the child has begun to delete.
      const fs::path first = fs::directory_iterator(home / ".Trash/big")->path();
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child leaves through _exit, so it runs no destructors and does not remove the
      // temporary home the parent still uses. Status 1 means the tree was reported as deleted, 0
      // means it was not.
      if (child == 0) ::_exit(reportsDeleted() ? 1 : 0);
      ASSERT_TRUE(test::runsUntil(child, [&] { return !fs::exists(first); })) << what << ": the removal ended first";
      ::kill(child, SIGSTOP);
      // Done between SIGSTOP and SIGCONT, so the child wakes up in the middle of its work with the
      // tree already elsewhere.
      move();
      const auto left = std::distance(fs::directory_iterator(home / "Library/Caches/big"), fs::directory_iterator());
      ::kill(child, SIGCONT);
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_EQ(WEXITSTATUS(status), 0) << what << ": reported as deleted";
      // At most the batch under way when it was moved goes on.
      const auto kept = std::distance(fs::directory_iterator(home / "Library/Caches/big"), fs::directory_iterator());
      // Allows for up to 299 more deletions after the move: with 15000 files left, at least 14701
      // must remain.
      EXPECT_GT(kept, left - 300) << what;
      // With no files left at the move, the comparison above would pass without proving anything.
      EXPECT_GT(left, 0) << what << ": the removal ended before the move";
    }
}

// A cleanup deleting in the Trash waits while a restore or removal of the
// same Trash runs, here or in another process, and the other way round.
TEST_F(CleanerTest, DeletingInTheTrashTakesTurnsWithTheFollowUps) {
  test::makeFile(home / ".Trash/old/data");
  std::error_code error;
  std::optional<HeldTrash> trash = HeldTrash::open(home.path(), false, error);
  ASSERT_TRUE(trash) << error.message();
  // Takes the lock that restore and removal use, so this test plays the part of a running
  // follow-up.
  std::optional<FileLock> turn = lockTrashFollowUps(*trash, cleaner.historyFile);
  ASSERT_TRUE(turn);
  std::thread cleanup([&] { cleaner.clean({task(home / ".Trash/old", CleanupAction::deletePermanently)}); });
  // Gives the other thread time to reach the deletion; a cleanup that did not wait for the lock
  // would have removed the folder by the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(fs::exists(home / ".Trash/old/data")) << "deleted while a follow-up ran";
  // Must come before join(): the thread waits for this lock, so joining first would never return.
  turn.reset();
  cleanup.join();
  EXPECT_FALSE(fs::exists(home / ".Trash/old"));
}

// Each operation tells how far it is from 0 to the number of its items,
// never going back, the Finder's retries counted when they are done.
TEST_F(CleanerTest, ProgressCountsEveryItemOnceUpToTheTotal) {
  std::vector<std::size_t> told;
  cleaner.progress = [&told](std::size_t done, std::size_t total) {
    // Each of the three operations below is given exactly three items, so one check of the total
    // serves them all.
    EXPECT_EQ(total, 3u);
    told.push_back(done);
  };
  const auto expectFromZeroToThree = [&told] {
    // A failed ASSERT leaves only this lambda, not the test, but it keeps front() and back() from
    // being called on an empty list.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), 0u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 3u);
    // Emptied so that the next operation is again checked from 0.
    told.clear();
  };
  const CleanupTask app = appTask("Locked");
  test::makeFile(home / "Library/Caches/a");
  // Refuses only the app, so the three tasks take three ways: the Finder, the direct move, and the
  // safety gate for Documents.
  cleaner.trashMover = [&](const fs::path& item, const fs::path& in, const Found& found) {
    return item == app.item.url ? TrashOutcome{{}, std::make_error_code(std::errc::permission_denied)}
                                : trashItem(item, in, found);
  };
  finder(FinderStandIn::trashAndPrint());
  // The refused Documents counts as done too: progress has to reach 3 although only two items were
  // moved.
  const CleanupReport report = cleaner.clean({app, task(home / "Library/Caches/a"), task(home / "Documents")});
  EXPECT_EQ(report.trashed.size(), 2u);
  EXPECT_EQ(report.failures.size(), 1u);
  expectFromZeroToThree();

  // The cleanup logged two entries; this file supplies the third, so the total stays at 3 for
  // restore and removal.
  test::makeFile(home / ".Trash/stray");
  std::vector<CleanupLogEntry> entries = report.trashed;
  entries.push_back({(home / "x").string(), (home / ".Trash/stray").string(), 4096});
  EXPECT_EQ(cleaner.restore(entries).restoredCount, 3);
  expectFromZeroToThree();
  // Restoring has just emptied the Trash of these items, so nothing can be removed, yet the failed
  // entries still bring progress to 3.
  EXPECT_TRUE(cleaner.removeFromTrash(entries).removed.empty());
  expectFromZeroToThree();
}

// Pins the script by its length and a few landmarks, so a change to the text needs these numbers
// changed with it. Twelve line breaks and none at the end make thirteen lines.
TEST(FinderTrashScript, IsTheFixedThirteenLines) {
  EXPECT_EQ(finderTrashScript.size(), 491u);
  EXPECT_EQ(std::count(finderTrashScript.begin(), finderTrashScript.end(), '\n'), 12);
  EXPECT_NE(finderTrashScript.back(), '\n');
  EXPECT_TRUE(finderTrashScript.starts_with("on run argv\n    set theItems to {}\n"));
  EXPECT_NE(finderTrashScript.find("\n    set output to \"\"\n"), std::string_view::npos);
}

// "First" is the order in which the numbers are tried, not their place in the text: "(-54) and
// (-128)" is cancelled although -54 stands earlier. A number counts only in brackets, and the
// wording "Operation not permitted" only with its capital letter. What matches nothing, the empty
// message included, is other.
TEST(ClassifyFinderError, FirstMatchingNumberDecides) {
  const std::pair<const char*, Kind> cases[] = {
      {kCancelled, Kind::cancelled},
      {"error (-54) and (-128)", Kind::cancelled},
      {kDenied, Kind::automationDenied},
      {"Finder got an error: (-1744)", Kind::automationDenied},
      {"(-1743) then (-5000)", Kind::automationDenied},
      {"error (-5000)", Kind::notPermitted},
      {"error (-54)", Kind::notPermitted},
      {"rm: Operation not permitted", Kind::notPermitted},
      {"operation not permitted", Kind::other},
      {"-128 without brackets", Kind::other},
      {"", Kind::other},
  };
  for (const auto& [message, kind] : cases) EXPECT_EQ(classifyFinderError(message), kind) << message;
}

// This answer decides whether an app item may go on to the Finder, so errors such as EXDEV or
// EROFS must not count. The code 0, which is no error, must not either.
TEST(IsPermissionError, OnlyAccessRefusals) {
  EXPECT_TRUE(isPermissionError({EPERM, std::system_category()}));
  EXPECT_TRUE(isPermissionError({EACCES, std::system_category()}));
  // The same refusal in the generic category rather than the system one; both must be recognised.
  EXPECT_TRUE(isPermissionError(std::make_error_code(std::errc::permission_denied)));
  for (const int code : {0, ENOENT, EXDEV, EROFS, EEXIST, EBUSY}) {
    EXPECT_FALSE(isPermissionError({code, std::system_category()})) << code;
  }
}

}  // namespace
}  // namespace tidemark
