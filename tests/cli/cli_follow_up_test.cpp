// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that act on what cleanups moved to the Trash, and the history
// they read, run as the real binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "clean/history.h"
#include "cli_run_fixture.h"
#include "format/byte_count.h"
#include "support/big_history.h"
#include "support/child_process.h"
#include "support/disk_image.h"
#include "support/frozen_folder.h"
#include "support/mounted_tmpfs.h"

namespace tidemark::test {
namespace {

// Runs the built program against a home folder made for the test and checks its exit status, both
// output streams and what is left on disk. The usual path is a clean that moves items to the Trash
// and records them, then trash or restore, which work from that record. Cleanup ids count up from
// 1, so the order of the cleans within a test decides the ids it uses later. Between commands many
// tests alter the Trash or the record, to stand for other programs, older versions, damage or a
// disk that went away.
TEST_F(CliRun, TrashRemoveWithoutYesOnlyShowsWhatItWouldDelete) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  const auto listed = runJson({"trash", "--json"});
  ASSERT_EQ(listed.size(), 1u);
  ASSERT_EQ(listed[0]["items"].size(), 1u);
  // Without --yes the answer is the plain listing, so the whole JSON value can be compared with
  // the one from trash --json.
  EXPECT_EQ(runJson({"trash", "--remove", "-j"}), listed);

  const ProcessOutput text = run({"trash", "--remove"});
  EXPECT_EQ(text.exitStatus, 0) << text.standardError;
  EXPECT_NE(text.standardOutput.find((home() / "Library/Logs/app").string()), std::string::npos) << text.standardOutput;
  // The expected size goes through the same formatter as the program's own text, so the check does
  // not depend on how units are written.
  const std::string size = formatByteCount(listed[0]["items"][0]["size"].get<std::int64_t>());
  EXPECT_NE(text.standardOutput.find("Would delete 1 item for good, " + size + ". Nothing was changed; add --yes"),
            std::string::npos)
      << text.standardOutput;
  EXPECT_EQ(readText(home() / ".Trash/app/today.log"), "log line");
  // An equal listing shows that the record was left alone too, not only the file.
  EXPECT_EQ(runJson({"trash", "--json"}), listed);

  // With -y the answer has another shape: an object with a removed list instead of an array of
  // cleanups.
  EXPECT_EQ(runJson({"trash", "--remove", "-y", "-j"})["removed"].size(), 1u);
  EXPECT_FALSE(fs::exists(home() / ".Trash/app"));
}

TEST_F(CliRun, TrashRemoveDeletesOnlyWhatCleanupsPutThere) {
  // This file lies in the Trash but in no cleanup's record, so the removal has to pass it by.
  writeText(home() / ".Trash/someone-elses.txt", "not ours");
  runJson({"clean", "--rules", rules(), "--recommended", "--yes", "--json"});
  const auto removed = runJson({"trash", "--remove", "--yes", "--json"});
  EXPECT_EQ(removed["removed"].size(), 2u);
  EXPECT_TRUE(removed["failures"].empty());
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
  EXPECT_EQ(readText(home() / ".Trash/someone-elses.txt"), "not ours");
  // The stranger's file is the one entry left, so nothing of the two deleted items stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(home() / ".Trash"), fs::directory_iterator()), 1);
}

TEST_F(CliRun, EveryItemLeftBehindIsCountedAndExitsWithOne) {
  {
    // The inner block ends the life of the frozen folder before the restore half of the test
    // begins.
    const FrozenFolder frozen(home() / "Library/Logs");
    if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";
    const auto report =
        runFailingJson({"clean", "--rules", rules(), "--category", "logs", "--category", "caches", "--yes", "--json"},
                       "could not move or delete 1 item");
    // One item that cannot be moved does not stop the others: both caches are in the Trash
    // although the logs folder failed.
    EXPECT_EQ(report["trashed"].size(), 2u);
    ASSERT_EQ(report["failures"].size(), 1u);
    EXPECT_EQ(report["failures"][0]["path"], (home() / "Library/Logs/app").string());
  }
  // Creates the folder com.example.b anew at the place its trashed namesake came from, so putting
  // that one back would have to overwrite or merge.
  writeText(home() / "Library/Caches/com.example.b/new.txt", "took its place");
  const auto restored = runFailingJson({"restore", "--json"}, "could not put back 1 item");
  // com.example.a comes back and com.example.b is refused. The failure names the original place,
  // while a failed removal names the place in the Trash.
  EXPECT_EQ(restored["restoredCount"], 1);
  ASSERT_EQ(restored["failures"].size(), 1u);
  EXPECT_EQ(restored["failures"][0]["path"], (home() / "Library/Caches/com.example.b").string());
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/new.txt"), "took its place");
}

// Only root can make a folder of one's own that cannot be emptied: an
// ordinary user's read-only folder is emptied all the same.
TEST_F(CliRun, TrashRemoveReportsWhatWasReallyDeleted) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of one's own that cannot be emptied needs root";
  runJson({"clean", "--rules", rules(), "--recommended", "--yes", "--json"});
  // Added after the clean, so that the frozen subfolder has something in it that cannot be
  // deleted.
  writeText(home() / ".Trash/com.example.a/sub/kept.txt", "stays");
  const FrozenFolder frozen(home() / ".Trash/com.example.a/sub");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";
  const std::string partlyDeleted = (home() / ".Trash/com.example.a").string();

  const auto removal = runFailingJson({"trash", "--remove", "--yes", "--json"}, "could not delete 1 item");
  // com.example.b is gone completely. com.example.a shows up under failures and again under
  // partlyRemoved, but not under removed.
  ASSERT_EQ(removal["removed"].size(), 1u);
  EXPECT_EQ(removal["removed"][0]["originalPath"], (home() / "Library/Caches/com.example.b").string());
  ASSERT_EQ(removal["failures"].size(), 1u);
  EXPECT_EQ(removal["failures"][0]["path"], partlyDeleted);
  EXPECT_EQ(removal["failures"][0]["kind"], "notPermitted");
  // Its 8 KB blob went before the frozen folder stopped it.
  ASSERT_EQ(removal["partlyRemoved"].size(), 1u);
  const auto& part = removal["partlyRemoved"][0];
  EXPECT_EQ(part["originalPath"], (home() / "Library/Caches/com.example.a").string());
  EXPECT_EQ(part["removedBytes"], 8192);
  // Only the blob counts; sub, its kept.txt and the folder itself are still there.
  EXPECT_EQ(part["removedCount"], 1);
  // The partial entry carries the same failure object, so a reader of either list learns the
  // reason.
  EXPECT_EQ(part["failure"], removal["failures"][0]);
  // The total adds both kinds: the full size of com.example.b and the 8192 bytes that went from
  // com.example.a.
  EXPECT_EQ(removal["freedBytes"], removal["removed"][0]["size"].get<std::int64_t>() + 8192);
  EXPECT_TRUE(removal["leftAlone"].empty());
  EXPECT_EQ(readText(home() / ".Trash/com.example.a/sub/kept.txt"), "stays");

  // In words: a partial deletion is never "nothing".
  makeFile(home() / ".Trash/com.example.a/more", 4096);
  // The figures are those of this run alone: 4096 bytes for the file just added, without the 8192
  // freed before.
  const ProcessOutput text = run({"trash", "--remove", "--yes"});
  EXPECT_EQ(text.exitStatus, 1);
  EXPECT_NE(text.standardOutput.find("Deleted part of 1 item; " + formatByteCount(4096) + " freed.\n"),
            std::string::npos)
      << text.standardOutput;
  EXPECT_NE(text.standardOutput.find("Partly deleted: " + partlyDeleted + " (" + formatByteCount(4096) +
                                     " in 1 file or folder; the rest is still in the Trash: "),
            std::string::npos)
      << text.standardOutput;
  EXPECT_EQ(text.standardOutput.find("Nothing was deleted."), std::string::npos) << text.standardOutput;

  // In the third run only the frozen part is left, so now the words "Nothing was deleted." are
  // right.
  const ProcessOutput again = run({"trash", "--remove", "--yes"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_NE(again.standardOutput.find("Nothing was deleted.\nCould not delete: " + partlyDeleted), std::string::npos)
      << again.standardOutput;

  // The history remembers it: put back, it is said to come back incomplete.
  const ProcessOutput back = run({"restore"});
  // Coming back incomplete is no failure of the restore, so the status stays 0.
  EXPECT_EQ(back.exitStatus, 0) << back.standardError;
  EXPECT_NE(back.standardOutput.find("Came back incomplete: "), std::string::npos) << back.standardOutput;
}

// A file system mounted in a trashed folder is neither emptied nor kept quiet.
TEST_F(CliRun, TrashRemoveNamesTheFileSystemsItLeftAlone) {
  runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  const fs::path mountPoint = home() / ".Trash/com.example.a/mnt";
  // Mounted only after the clean, so the clean moved a plain folder and the removal is the one to
  // meet the other file system.
  const MountedTmpfs mount(mountPoint);
  if (!mount.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  writeText(mountPoint / "data", "elsewhere");

  // The mount point cannot go, so com.example.a cannot go either and the status is 1.
  const auto removal = runFailingJson({"trash", "--remove", "--yes", "--json"}, "could not delete 1 item");
  // Built with array() and push_back so that the value is certainly an array holding one object;
  // nested braces are easily read as another shape.
  nlohmann::json leftAlone = nlohmann::json::array();
  leftAlone.push_back({{"path", mountPoint.string()}, {"reason", "otherFileSystem"}});
  EXPECT_EQ(removal["leftAlone"], leftAlone);
  EXPECT_EQ(removal["partlyRemoved"].size(), 1u);
  // On this second run com.example.a has nothing more to give, yet the mount is still named.
  const ProcessOutput text = run({"trash", "--remove", "--yes"});
  EXPECT_NE(text.standardOutput.find("Left alone: " + mountPoint.string() + " (on another file system)\n"),
            std::string::npos)
      << text.standardOutput;
  EXPECT_EQ(readText(mountPoint / "data"), "elsewhere");
}

TEST_F(CliRun, CleanupThatCannotBeRecordedWarnsAndExitsOne) {
  // A plain file stands where a folder is needed, so the folder of the history cannot be created
  // below it.
  writeText(home() / ".local/share", "a file where the history's folder belongs");
  const auto report = runFailingJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"},
                                     "could not be recorded in the history");
  // The move itself went through and is reported; the warning and the status of 1 are about the
  // missing record.
  EXPECT_EQ(report["trashed"].size(), 1u);
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());  // the follow-ups do not know it

  // A FIFO in the history's place: the cleanup ends at once and leaves it there.
  fs::remove(home() / ".local/share");
  const fs::path history = historyURL(home());
  fs::create_directories(history.parent_path());
  // Opening a FIFO waits for the other end, so a program that opens its history without checking
  // would hang here. The timeout command ends such a run after 20 seconds.
  ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0);
  const ProcessResult result = runProcess(
      "/usr/bin/timeout",
      {"20", TIDEMARK_CLI, "clean", "--home", home().string(), "--rules", rules(), "--category", "caches", "--yes"},
      "");
  EXPECT_EQ(result.output.exitStatus, 1) << result.output.standardError;  // 124: it waited
  EXPECT_NE(result.output.standardError.find("could not be recorded"), std::string::npos);
  // Still a FIFO: the cleanup did not put a regular file in its place.
  EXPECT_TRUE(fs::is_fifo(history));
}

TEST_F(CliRun, GarbledHistoryIsSaidByTheFollowUpsAndKeptAsideByAClean) {
  const fs::path history = historyURL(home());
  // JSON that breaks off after the first key, so not one cleanup can be read from it.
  const std::string garbled = R"([{"date":)";
  fs::create_directories(history.parent_path());
  writeText(history, garbled);
  // Covers listing, the preview of a removal, a confirmed removal and a restore. Each has to say
  // the same sentence and leave the file as it is.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"trash"}, {"trash", "--remove"}, {"trash", "--remove", "-y"}, {"restore", "--json"}}) {
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 1) << args[0];  // its answer cannot be trusted
    EXPECT_EQ(out.standardError, "tidemark-cli: the history \"" + history.string() +
                                     "\" could not be read in full; cleanups recorded in it that could not be "
                                     "read are not listed\n");
  }
  // The follow-ups leave the damaged file byte for byte. Only the clean below, which has to write
  // a history, moves it aside.
  EXPECT_EQ(readText(history), garbled);

  const ProcessOutput clean = run({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  // Setting the old file aside is a notice and no failure, so the status is 0 although something
  // is printed to the error stream.
  EXPECT_EQ(clean.exitStatus, 0) << clean.standardError;
  // regex_match has to cover the whole error stream, so any further message fails the test. Group
  // 1 is the history's path, group 2 the name it was kept under.
  const std::regex said(
      R"re(tidemark-cli: the history "(.*)" could not be read; it was kept as "(.*)" and a new one was started \(.*\)\n)re");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(clean.standardError, match, said)) << clean.standardError;
  EXPECT_EQ(match[1].str(), history.string());
  EXPECT_EQ(fs::path(match[2].str()).parent_path(), history.parent_path());
  EXPECT_EQ(readText(match[2].str()), garbled);
  const ProcessOutput trash = run({"trash", "--json"});
  EXPECT_EQ(trash.standardError, "");
  // The new history knows only the cleanup just made, with its two caches.
  EXPECT_EQ(nlohmann::json::parse(trash.standardOutput, nullptr, false)[0]["items"].size(), 2u);
}

// A history that cannot be read in full lists what it can; the next cleanup
// sets it aside, named with what it held, gives none of its ids again, and
// --history still follows up on its cleanups, as on a single cleanup's items
// file (itself a history in the form older versions wrote).
TEST_F(CliRun, AHistorySetAsideIsStillFollowedUpWithHistory) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const fs::path history = historyFile();
  // The path of the second cleanup's own items file is taken now, because it is used further down,
  // after the history itself has been replaced.
  const fs::path caches = itemsFile(2);
  const std::string whole = readText(history);
  writeText(history, whole.substr(0, whole.size() - 3));  // torn inside the second cleanup

  const ProcessOutput torn = run({"trash", "-j"});
  EXPECT_EQ(torn.exitStatus, 1);  // its answer cannot be trusted
  EXPECT_NE(torn.standardError.find("could not be read in full"), std::string::npos) << torn.standardError;
  const auto listed = nlohmann::json::parse(torn.standardOutput, nullptr, false);
  // The first cleanup stands whole before the tear and is still listed; the second is lost from
  // this view.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["cleanup"], 1);

  // The earlier caches are in the Trash already, so the third cleanup needs something new to move.
  makeFile(home() / "Library/Caches/com.example.c/blob", 8192);
  const ProcessOutput clean = run({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  EXPECT_EQ(clean.exitStatus, 0) << clean.standardError;
  // Group 1 is the kept file; groups 2 and 3 are the home and history of the suggested command.
  // Both use \S+, so the pattern expects paths without spaces.
  const std::regex said(
      R"re(.* it was kept as "(.*)" and a new one was started \("tidemark-cli trash --home (\S+) --layout macos --history (\S+)" lists what of it is still in the Trash\)\n)re");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(clean.standardError, match, said)) << clean.standardError;
  const fs::path setAside = match[1].str();
  // The suggested command has to name the very file that was kept, or following it would lead
  // nowhere.
  EXPECT_EQ(match[3].str(), setAside.string());
  // The name tells that cleanup 1 still has items in the Trash and that ids up to 2 are taken,
  // although the entry of cleanup 2 was the torn one.
  EXPECT_TRUE(std::regex_match(setAside.filename().string(),
                               std::regex(R"(history\.unreadable-\d{8}-\d{6}-1-cleanup-1-in-trash-ids-to-2\.json)")))
      << setAside;
  const auto newest = runJson({"trash", "-j"});
  ASSERT_EQ(newest.size(), 1u);
  // The new history goes on with 3. Starting again at 1 would let one id mean two cleanups.
  EXPECT_EQ(newest[0]["cleanup"], 3);

  const ProcessOutput aside = run({"trash", "--history", setAside.string(), "-j"});
  // The kept file is as torn as before, so reading it gives the same status and the same listing.
  EXPECT_EQ(aside.exitStatus, 1);
  EXPECT_EQ(nlohmann::json::parse(aside.standardOutput, nullptr, false), listed);
  const ProcessOutput text = run({"trash", "--history", setAside.string()});
  // The hint repeats the home, layout and history, so the command acts on the kept file and not on
  // the new history.
  EXPECT_NE(text.standardOutput.find("\"tidemark-cli restore --home " + home().string() + " --layout macos --history " +
                                     setAside.string() + " --cleanup ID\" puts a cleanup back"),
            std::string::npos)
      << text.standardOutput;
  const ProcessOutput logs = run({"restore", "--history", setAside.string(), "--cleanup", "1", "-j"});
  EXPECT_EQ(nlohmann::json::parse(logs.standardOutput, nullptr, false)["restoredCount"], 1) << logs.standardError;
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  // Cleanup 2 cannot be read from the torn history, but its own items file still brings both
  // caches back.
  EXPECT_EQ(runJson({"restore", "--history", caches.string(), "-j"})["restoredCount"], 2);
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  EXPECT_TRUE(runJson({"trash", "--history", caches.string(), "-j"}).empty());
  // Work on the older files leaves the current history's listing as it was.
  EXPECT_EQ(runJson({"trash", "-j"}), newest);

  const ProcessOutput missing = run({"restore", "--history", (dir / "nothing.json").string()});
  // A file named with --history that does not exist gives status 2, apart from the 1 used for a
  // history that is there but damaged.
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missing.standardError,
            "tidemark-cli: the history \"" + (dir / "nothing.json").string() + "\" is not there\n");
}

// The follow-ups take only the very items a cleanup moved, only from a real
// Trash, and put back only into the home.
TEST_F(CliRun, ALookAlikeInTheTrashIsNeverTakenForATrashedItem) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  // The Trash is emptied by other means, and later an unrelated "app" is thrown away.
  fs::remove_all(home() / ".Trash/app");
  // Same path and name as the recorded item, so a check by path alone would take it for the
  // trashed one.
  writeText(home() / ".Trash/app/notes.txt", "someone else's");

  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
  EXPECT_EQ(outputJson({"restore", "--json"})["restoredCount"], 0);
  EXPECT_FALSE(fs::exists(home() / "Library/Logs/app"));
  // Only the fate of the file matters here, so the result of the run is not looked at.
  run({"trash", "--remove", "--yes"});
  EXPECT_EQ(readText(home() / ".Trash/app/notes.txt"), "someone else's");
}

TEST_F(CliRun, EntriesBelowALinkInTheTrashAreLeftAlone) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  writeText(home() / "Documents/thesis.tex", "years of work");
  // Through this link the recorded path .Trash/Documents/thesis.tex leads to the live document. A
  // removal that followed it would delete the real file, a restore would move it away.
  makeLink(home() / ".Trash/Documents", home() / "Documents");
  writeText(dir / "outside/secret", "not the home's");
  makeLink(home() / ".Trash/elsewhere", dir / "outside");
  // Writes a record that no clean made, with one entry below each link, so that the paths look
  // like plain places in the Trash.
  writeHistory({{{"originalPath", (home() / "Library/Caches/thesis.tex").string()},
                 {"trashedPath", (home() / ".Trash/Documents/thesis.tex").string()},
                 {"size", 4096}},
                {{"originalPath", (home() / "Library/Caches/secret").string()},
                 {"trashedPath", (home() / ".Trash/elsewhere/secret").string()},
                 {"size", 4096}}});

  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
  EXPECT_EQ(outputJson({"restore", "--json"})["restoredCount"], 0);
  run({"trash", "--remove", "--yes"});
  EXPECT_EQ(readText(home() / "Documents/thesis.tex"), "years of work");
  EXPECT_EQ(readText(dir / "outside/secret"), "not the home's");
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/thesis.tex"));
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/secret"));
}

TEST_F(CliRun, RestorePutsBackOnlyIntoTheHomeAndNeverThroughALink) {
  runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  fs::remove_all(home() / "Library/Caches");
  fs::create_directories(dir / "outside");
  // The folder the items came from is now a link out of the home, so putting them back by path
  // would write into outside.
  makeLink(home() / "Library/Caches", dir / "outside");
  EXPECT_EQ(outputJson({"restore", "--json"})["restoredCount"], 0);
  EXPECT_TRUE(fs::is_empty(dir / "outside"));

  // An entry naming a place outside the home is not honoured either.
  editStoredEntries(1, [&](auto& entries) { entries.at(0).originalPath = (dir / "elsewhere/new/place").string(); });
  // The count is 0 for two reasons: the first entry now names a place outside the home, and the
  // other would still have to pass through the link.
  EXPECT_EQ(outputJson({"restore", "--json"})["restoredCount"], 0);
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  // A refused item stays whole in the Trash, here with all 8192 bytes of its blob.
  EXPECT_EQ(allocatedBytes(home() / ".Trash/com.example.a/blob"), 8192);
}

// A restore started while a removal of the same Trash runs waits for it, so
// it can never bring back a folder the removal is still emptying.
TEST_F(CliRun, RestoreWaitsForARemovalFromTheSameTrash) {
  // Enough files to keep the removal busy until it can be stopped halfway.
  constexpr int kFiles = 20000;
  makeFile(home() / "Library/Caches/big/data", 4096);  // empty files alone would not be offered
  for (int i = 0; i < kFiles; ++i) {
    ::close(::open((home() / "Library/Caches/big" / ("f" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC,
                   0600));
  }
  runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  // The removal deletes in listing order: once the first listed file is gone it runs.
  const fs::path first = fs::directory_iterator(home() / ".Trash/big")->path();

  const pid_t removal = start({"trash", "--remove", "--yes"}, dir / "removal.txt");
  // Waits until the first listed file is gone, which shows that the deletion has begun. If the
  // process ends first, there is no overlap to test and the assertion says so.
  ASSERT_TRUE(runsUntil(removal, [&] { return !fs::exists(first); })) << "the removal ended before it could be held";
  ::kill(removal, SIGSTOP);
  // Started while the removal is stopped halfway, so the folder still looks like something to put
  // back.
  const pid_t restore = start({"restore", "--json"}, dir / "restore.txt");
  // Gives the restore time to get to the Trash while the removal stands still. Without the pause
  // it might start its work only after the removal had finished, and the wait would go untested.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(removal, SIGCONT);
  ::waitpid(removal, nullptr, 0);
  ::waitpid(restore, nullptr, 0);

  // Both processes have been waited for, so the output file is complete. By the restore's turn the
  // folder is gone, so it puts back nothing.
  EXPECT_EQ(nlohmann::json::parse(readText(dir / "restore.txt"), nullptr, false)["restoredCount"], 0);
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/big"));
  EXPECT_FALSE(fs::exists(home() / ".Trash/big"));
}

// Stopped midway by Ctrl+C, a kill or SIGKILL, a cleanup leaves every item
// it moved on record: the first two stop after the current item and record
// it; after SIGKILL the next command records it from the journal.
TEST_F(CliRun, ACleanupStoppedMidwayRecordsEveryItemItMoved) {
  constexpr int kItems = 1000;
  for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    // Made afresh in every round, since the end of the round before removed the whole caches
    // folder.
    for (int i = 0; i < kItems; ++i) makeFile(home() / "Library/Caches" / ("c" + std::to_string(i)) / "blob");
    const pid_t clean =
        start({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"}, dir / "clean.txt");
    // Waits for 20 entries in the Trash. The existence test comes first because a
    // directory_iterator on a missing folder throws. waitpid with WNOHANG returns 0 while the
    // cleanup is still running, so any other answer means it ended too early.
    while (!fs::exists(home() / ".Trash") || std::distance(fs::directory_iterator(home() / ".Trash"), {}) < 20) {
      ASSERT_EQ(::waitpid(clean, nullptr, WNOHANG), 0) << "the cleanup ended before it could be stopped";
    }
    // Held still, so the signal lands long before the last item.
    ::kill(clean, SIGSTOP);
    ::kill(clean, signal);
    ::kill(clean, SIGCONT);
    int status = 0;
    ::waitpid(clean, &status, 0);
    // SIGKILL cannot be caught, so the process dies of it. The other two are handled and turned
    // into an exit status: 130 for SIGINT, 143 for SIGTERM.
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    }

    // Names are compared as sets, so the check works both ways: nothing moved may be missing from
    // the record, and nothing may be recorded that is not in the Trash.
    std::set<std::string> inTrash;
    for (const auto& entry : fs::directory_iterator(home() / ".Trash")) inTrash.insert(entry.path().filename());
    std::set<std::string> listed;
    // After SIGKILL this listing is also the next command, the one that has to bring the journal's
    // items into the record.
    for (const auto& cleanup : runJson({"trash", "--json"})) {
      for (const auto& item : cleanup["items"])
        listed.insert(fs::path(item["trashedPath"].get<std::string>()).filename());
    }
    EXPECT_EQ(listed, inTrash);
    EXPECT_LT(inTrash.size(), kItems + 2u);  // the other two caches stay unless reached
    // Empties the Trash for the next round, whose wait for 20 entries has to start from zero.
    runJson({"trash", "--remove", "--yes", "--json"});
    fs::remove_all(home() / "Library/Caches");
  }
}

// Two cleanups are listed apart, newest first, with their dates; an older
// one can be put back on its own, single items by either of their places.
TEST_F(CliRun, TrashGroupsByCleanupAndRestoreTakesACleanupOrSingleItems) {
  // Takes the name "app" in the Trash beforehand, so the logs folder has to be stored there as
  // "app 2".
  writeText(home() / ".Trash/app", "someone else's");
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const auto listed = runJson({"trash", "-j"});
  ASSERT_EQ(listed.size(), 2u);
  // Newest first: index 0 holds cleanup 2 with the two caches, index 1 holds cleanup 1 with the
  // logs.
  EXPECT_EQ(listed[0]["cleanup"], 2);
  EXPECT_EQ(listed[0]["items"].size(), 2u);
  EXPECT_EQ(listed[1]["cleanup"], 1);
  EXPECT_EQ(listed[1]["items"][0]["originalPath"], (home() / "Library/Logs/app").string());
  EXPECT_TRUE(std::regex_match(listed[1]["date"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));

  const std::string text = run({"trash"}).standardOutput;
  const auto newest = text.find("Cleanup 2 \u00b7 ");
  const auto older = text.find("Cleanup 1 \u00b7 ");
  ASSERT_NE(older, std::string::npos) << text;
  EXPECT_LT(newest, text.find((home() / "Library/Caches/com.example.a").string())) << text;
  // The search starts at the heading of cleanup 1, so the line has to stand below that heading and
  // not merely somewhere in the text.
  EXPECT_NE(text.find((home() / "Library/Logs/app").string() + "  (in the Trash as \"app 2\")", older),
            std::string::npos)
      << text;
  // Two caches and one logs folder make the three items.
  EXPECT_NE(text.find("3 items from 2 cleanups"), std::string::npos) << text;

  // The older cleanup is put back while the newer stays. The item is found as "app 2", and the
  // stranger's "app" keeps its place and contents.
  EXPECT_EQ(runJson({"restore", "--cleanup", "1", "-j"})["restoredCount"], 1);
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  EXPECT_EQ(readText(home() / ".Trash/app"), "someone else's");
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/com.example.a"));
  // Here the item is named by its place in the Trash; the next restore names its neighbour by the
  // original place.
  EXPECT_EQ(runJson({"restore", (home() / ".Trash/com.example.a").string(), "-j"})["restoredCount"], 1);
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/com.example.b"));
  EXPECT_EQ(runJson({"restore", (home() / "Library/Caches/com.example.b").string(), "-j"})["restoredCount"], 1);
  EXPECT_EQ(allocatedBytes(home() / "Library/Caches/com.example.a/blob"), 8192);
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  EXPECT_TRUE(runJson({"trash", "-j"}).empty());
  // A restore without an id speaks for the latest cleanup, which is 2, even though all of its
  // items were put back one by one.
  EXPECT_NE(run({"restore"}).standardOutput.find("Nothing that cleanup 2 moved to the Trash is still there."),
            std::string::npos);
}

TEST_F(CliRun, FollowUpsNamingWhatIsNotThereChangeNothing) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const auto listed = runJson({"trash", "-j"});
  // An id never given, two that are no valid ids, a file no cleanup moved, and two paths that
  // belong to cleanup 1 while cleanup 2 is asked for. The last row has --yes and must still delete
  // nothing.
  const std::vector<std::vector<std::string>> runs = {
      {"restore", "--cleanup", "3"},
      {"restore", "--cleanup", "0"},
      {"restore", "--cleanup", "two"},
      {"restore", (home() / "Documents/keep.txt").string()},
      {"restore", "--cleanup", "2", (home() / "Library/Logs/app").string()},
      {"trash", "--remove", "--yes", "--cleanup", "2", (home() / ".Trash/app").string()},
  };
  for (const auto& args : runs) {
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_FALSE(out.standardError.empty()) << args.back();
    EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
  }
  // The same listing as before shows that no run acted on part of its request.
  EXPECT_EQ(runJson({"trash", "-j"}), listed);
}

// A follow-up by id acts on the cleanup the user saw listed, whatever was
// recorded since.
TEST_F(CliRun, ACleanupRecordedInBetweenChangesWhatNoIdNames) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const auto listed = runJson({"trash", "-j"});
  ASSERT_EQ(listed.size(), 2u);
  // The ids are taken from the listing, as a user would read them, before anything else is
  // recorded.
  const std::string caches = to_string(listed[0]["cleanup"]);
  const std::string logs = to_string(listed[1]["cleanup"]);
  // A third cleanup follows the listing. If ids were mere positions in the newest-first list, both
  // remembered ones would now point one cleanup too early.
  makeFile(home() / "Library/Caches/com.example.c/blob", 8192);
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});

  EXPECT_EQ(runJson({"restore", "--cleanup", logs, "-j"})["restoredCount"], 1);
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  // Only the two items of the old caches cleanup go. com.example.c from the third cleanup and the
  // logs trashed again just above stay, as the checks below show.
  EXPECT_EQ(runJson({"trash", "--remove", "--cleanup", caches, "-y", "-j"})["removed"].size(), 2u);
  EXPECT_FALSE(fs::exists(home() / ".Trash/com.example.a"));
  EXPECT_FALSE(fs::exists(home() / ".Trash/com.example.b"));
  EXPECT_TRUE(fs::exists(home() / ".Trash/com.example.c/blob"));
  EXPECT_TRUE(fs::exists(home() / ".Trash/app/today.log"));
}

// The device number belongs to the mount: after the file system is mounted
// again (here: its recorded number changed), its cleanups are still known.
TEST_F(CliRun, CleanupsAreFoundAfterTheirFileSystemIsMountedAgain) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  for (const std::int64_t id : {1, 2}) {
    // XOR with a value other than zero changes the number whatever it was, while the rest of the
    // identity stays. If an entry had no identity, value() would throw and fail the test instead
    // of letting it pass unnoticed.
    editStoredEntries(id, [](auto& entries) {
      for (CleanupLogEntry& entry : entries) entry.trashedIdentity.value().device ^= 0x5;
    });
  }

  EXPECT_EQ(runJson({"trash", "-j"}).size(), 2u);
  // A plain restore takes the latest cleanup, so the logs of the first one remain for the removal
  // below.
  EXPECT_EQ(runJson({"restore", "-j"})["restoredCount"], 2);
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  EXPECT_EQ(runJson({"trash", "--remove", "-y", "-j"})["removed"].size(), 1u);
  EXPECT_FALSE(fs::exists(home() / ".Trash/app"));
}

// Every item a restore was asked for is put back or named with the reason.
TEST_F(CliRun, ANameThatIsNotUtf8IsPutBackAndAnUnknownPlaceIsSaid) {
  // A lone 0xE9 byte is not valid UTF-8, and JSON text has to be UTF-8, so this name cannot stand
  // in the record as an ordinary string.
  const std::string latin1 = "caf\xE9";
  writeText(home() / "Library/Caches" / latin1 / "data.txt", "cached");
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const ProcessOutput restored = run({"restore"});
  EXPECT_EQ(restored.exitStatus, 0) << restored.standardError;
  // The two caches from the fixture and the one with the odd name.
  EXPECT_NE(restored.standardOutput.find("Put back 3 items."), std::string::npos) << restored.standardOutput;
  EXPECT_EQ(readText(home() / "Library/Caches" / latin1 / "data.txt"), "cached");

  // Older versions stored such an entry without its place in the Trash.
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  const std::string unknown = (home() / "Library/Logs/caf\uFFFD").string();
  // Adds an entry whose place in the Trash is empty, next to the real logs item of cleanup 2.
  editStoredEntries(2, [&](auto& entries) { entries.push_back({unknown, std::nullopt, 4096}); });
  const auto outcome = runFailingJson({"restore", "--json"}, "could not put back 1 item");
  // The real item is put back all the same; the entry without a place is named as a failure and
  // not passed over.
  EXPECT_EQ(outcome["restoredCount"], 1);
  ASSERT_EQ(outcome["failures"].size(), 1u);
  EXPECT_EQ(outcome["failures"][0]["path"], unknown);
  EXPECT_EQ(outcome["failures"][0]["reason"], "its place in the Trash was not recorded");
}

// A cleanup trimmed from the history while its items are still in the Trash
// moves to the overflow file, where the follow-ups still find it.
TEST_F(CliRun, ACleanupTrimmedFromTheHistoryStaysFindable) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  auto history = nlohmann::json::parse(readText(historyFile()));
  // A later cleanup with nothing in the Trash, used only to fill up the history.
  const nlohmann::json later = {{"date", 1},
                                {"trashed", nlohmann::json::array()},
                                {"deletedBytes", 1},
                                {"failures", nlohmann::json::array()},
                                {"trashEmptied", false}};
  // Starts at 1 because the logs cleanup is already there: one real entry and historyLimit - 1
  // fillers make the history exactly full.
  for (std::size_t i = 1; i < historyLimit; ++i) history.push_back(later);
  writeText(historyFile(), history.dump());
  // One cleanup more than fits, so the oldest entry, the logs cleanup, has to leave the main file.
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  EXPECT_EQ(nlohmann::json::parse(readText(historyFile())).size(), historyLimit);
  EXPECT_TRUE(fs::exists(historyOverflowURL(historyFile())));

  const auto listed = runJson({"trash", "-j"});
  // The fillers have no items and are not listed, which leaves the new caches cleanup and the logs
  // cleanup from the overflow file.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1]["cleanup"], 1);
  EXPECT_EQ(runJson({"restore", (home() / "Library/Logs/app").string(), "-j"})["restoredCount"], 1);
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
}

TEST_F(CliRun, RestoreSaysWhatCameBackIncomplete) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "-y", "-j"});
  // Sets the mark directly in the record, so this case needs neither root nor a folder that cannot
  // be emptied.
  editStoredEntries(1, [](auto& entries) { entries.at(0).partlyDeleted = true; });
  const ProcessOutput out = run({"restore"});
  EXPECT_EQ(out.exitStatus, 0) << out.standardError;
  EXPECT_NE(
      out.standardOutput.find("Put back 1 item.\nCame back incomplete: " + (home() / "Library/Logs/app").string() +
                              " (part of it had been deleted for good)\n"),
      std::string::npos)
      << out.standardOutput;
}

// A disk cleaned at one place in a Linux home, then unplugged, then plugged
// in at another.
TEST_F(CliRun, ADiskNotConnectedIsSaidAndItsItemsComeBackWhereItIsMountedNow) {
  // Declared before the disk, so it is destroyed after it: the image file must outlast the object
  // that mounts it.
  TempDir images;
  DiskImage disk(images / "disk.img");
  if (!disk.made()) GTEST_SKIP() << "no disk image can be made here (needs root)";
  const fs::path linuxHome = dir / "linux";
  ASSERT_TRUE(disk.mount(linuxHome / "Downloads"));
  makeFile(linuxHome / "Downloads/isos/disk.iso");
  writeText(
      dir / "downloads.json",
      R"([{"id":"isos","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Downloads/isos"]}])");
  // Puts the home and layout right after the command word, so the list passed in must not be
  // empty. It is taken by value, and the caller's list stays as it was.
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--home", linuxHome.string(), "--layout", "linux"});
    return runProcess(TIDEMARK_CLI, args, "").output;
  };
  ASSERT_EQ(cli({"clean", "--rules", (dir / "downloads.json").string(), "--category", "isos", "--yes"}).exitStatus, 0);
  disk.unmount();

  const std::string away = "on a disk that is not connected: " + (linuxHome / "Downloads/isos/disk.iso").string();
  const ProcessOutput listed = cli({"trash"});
  // A listing that names the missing disk has done its job, so the status is 0. The restore below
  // could not do what was asked and gives 1.
  EXPECT_EQ(listed.exitStatus, 0) << listed.standardError;
  EXPECT_NE(listed.standardOutput.find(away), std::string::npos) << listed.standardOutput;
  const ProcessOutput unplugged = cli({"restore"});
  EXPECT_EQ(unplugged.exitStatus, 1);
  EXPECT_NE(unplugged.standardOutput.find("(on a disk that is not connected)"), std::string::npos)
      << unplugged.standardOutput;

  // The same disk at another mount point, so the recorded path under Downloads no longer leads to
  // it.
  ASSERT_TRUE(disk.mount(linuxHome / "Media"));
  const ProcessOutput restored = cli({"restore"});
  EXPECT_EQ(restored.exitStatus, 0) << restored.standardOutput << restored.standardError;
  // The item returns to the same folder on the disk, isos, below the new mount point Media and not
  // at the recorded path.
  EXPECT_TRUE(fs::exists(linuxHome / "Media/isos/disk.iso"));
}

// A million items over ten cleanups stay readable and complete: every item
// still in the Trash is listed by its cleanup, one cleanup is put back by its
// id, and the history still knows them all (its summary the count of the
// cleanup put back, whose items are all gone).
TEST(CliBigHistory, AMillionItemsOverTenCleanupsAreListedAndPutBack) {
  TempDir dir;
  const fs::path home = dir / "home";
  fs::create_directories(home);
  const fs::path history = historyURL(home);
  const BigHistory big =
      makeBigHistory(home, history, kBigHistoryCleanups, kBigHistoryItemsEach, kBigHistoryInTrashEvery);
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--home", home.string(), "--layout", "linux"});
    return runProcess(TIDEMARK_CLI, args, "").output;
  };
  const auto listed = [&] {
    const ProcessOutput out = cli({"trash", "-j"});
    EXPECT_EQ(out.exitStatus, 0) << out.standardError;
    // Grouped by id into sets, so the comparison does not depend on the order in which items are
    // printed.
    std::map<std::int64_t, std::set<std::string>> byCleanup;
    for (const auto& cleanup : nlohmann::json::parse(out.standardOutput, nullptr, false)) {
      for (const auto& item : cleanup["items"]) byCleanup[cleanup["cleanup"]].insert(item["originalPath"]);
    }
    return byCleanup;
  };
  std::map<std::int64_t, std::set<std::string>> expected;
  // The expected listing comes from what makeBigHistory reports it left in the Trash, not from the
  // program under test.
  for (std::size_t i = 0; i < big.ids.size(); ++i)
    expected[big.ids[i]] = {big.inTrash[i].begin(), big.inTrash[i].end()};
  ASSERT_EQ(listed(), expected);

  const std::int64_t fifth = big.ids[4];
  const ProcessOutput restored = cli({"restore", "--cleanup", std::to_string(fifth), "-j"});
  EXPECT_EQ(restored.exitStatus, 0) << restored.standardError;
  // Only every so many items of a cleanup are still in the Trash, so the count is the items per
  // cleanup divided by that step.
  EXPECT_EQ(nlohmann::json::parse(restored.standardOutput, nullptr, false)["restoredCount"],
            kBigHistoryItemsEach / kBigHistoryInTrashEvery);
  for (const std::string& item : big.inTrash[4]) EXPECT_TRUE(fs::exists(item)) << item;
  // With the fifth cleanup put back, the nine others must be listed exactly as before.
  expected.erase(fifth);
  EXPECT_EQ(listed(), expected);

  // Reads the history in the test process itself, since the listing leaves out cleanups that have
  // nothing in the Trash.
  const HistoryRead read = readHistory(history);
  EXPECT_FALSE(read.unreadable);
  std::int64_t recorded = 0;
  for (const RecordedCleanup& cleanup : read.all()) {
    recorded += cleanup.trashedCount;
    // keepsItems must be false for the cleanup that was put back and true for all the others.
    EXPECT_EQ(cleanup.keepsItems(), cleanup.report.id != fifth) << *cleanup.report.id;
  }
  // The sum still includes the cleanup put back: its count stays on record although its items are
  // no longer in the Trash.
  EXPECT_EQ(recorded, std::int64_t{kBigHistoryCleanups} * kBigHistoryItemsEach);
}

}  // namespace
}  // namespace tidemark::test
