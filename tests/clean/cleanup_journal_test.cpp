// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleanup_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <set>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/trash_info.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class Journal : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path home = dir / "home";
  fs::path historyFile = dir / "support/history.json";

  // Caches a, b, c… each holding one file.
  std::vector<CleanupTask> cacheTasks(int count) {
    std::vector<CleanupTask> tasks;
    for (int i = 0; i < count; ++i) {
      const fs::path item = home / "Library/Caches" / ("cache" + std::to_string(i));
      test::makeFile(item / "blob");
      tasks.push_back({{item, item.filename().string(), 4096, std::nullopt, CleanupScope::standard()},
                       CleanupAction::moveToTrash,
                       CleanupScope::standard()});
    }
    return tasks;
  }

  // The info folder of a FreeDesktop Trash made by trashing something else,
  // beside `item`, which is made with a file in it.
  fs::path infoFolderBeside(const fs::path& item) const {
    test::makeFile(item / "blob");
    test::makeFile(home / "other");
    EXPECT_FALSE(trashItemFreedesktop(home / "other", home).error);
    return home / ".local/share/Trash/info";
  }

  Cleaner cleaner(TrashKind kind = TrashKind::homeFolder) const {
    Cleaner cleaner(home, kind);
    cleaner.historyFile = historyFile;
    cleaner.osascriptPath = dir / "no-osascript";
    return cleaner;
  }

  std::set<std::string> trashedOriginals() const {
    std::set<std::string> originals;
    for (const auto& entry : findItemsStillInTrash(loadHistory(historyFile), home)) {
      originals.insert(entry.originalPath);
    }
    return originals;
  }

  std::set<std::string> originalsNowInTrash() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(home / ".Trash")) {
      names.insert((home / "Library/Caches" / entry.path().filename()).string());
    }
    return names;
  }

  std::vector<fs::path> journals() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(historyFile.parent_path())) {
      if (entry.path().extension() == ".journal") found.push_back(entry.path());
    }
    return found;
  }

  // Cleans `tasks` in a child that is killed (SIGKILL) once `before` items
  // are done: nothing after that is written by the child itself.
  void cleanAndDie(const std::vector<CleanupTask>& tasks, std::size_t before, TrashKind kind = TrashKind::homeFolder) {
    const pid_t child = ::fork();
    if (child == 0) {
      Cleaner c = cleaner(kind);
      std::error_code error;
      c.journal = CleanupJournal::start(historyFile, std::chrono::system_clock::now(), error);
      c.progress = [before](std::size_t done, std::size_t) {
        if (done == before) ::kill(::getpid(), SIGKILL);
      };
      c.clean(tasks);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
};

TEST_F(Journal, KilledCleanupIsRecordedOnTheNextStartWithEveryMovedItem) {
  const auto tasks = cacheTasks(12);
  cleanAndDie(tasks, 7);
  ASSERT_EQ(originalsNowInTrash().size(), 7u);
  EXPECT_TRUE(loadHistory(historyFile).empty());

  const auto recovered = recoverAbandonedCleanups(historyFile, home);

  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0].trashed.size(), 7u);
  EXPECT_EQ(trashedOriginals(), originalsNowInTrash());
  EXPECT_TRUE(journals().empty());
  // Recorded once: a second start finds nothing more to do.
  EXPECT_TRUE(recoverAbandonedCleanups(historyFile, home).empty());
  EXPECT_EQ(loadHistory(historyFile).size(), 1u);
  // And the recovered items can be put back like any others.
  EXPECT_EQ(cleaner().restore(recovered[0].trashed).restoredCount, 7);
  EXPECT_TRUE(fs::exists(tasks[0].item.url / "blob"));
}

// Killed amid a batch of FreeDesktop moves: the batch was announced and its
// info files written before the first rename, so the moves not made leave
// info files without items, which the recovery takes away; the moves made
// are recorded, and nothing else is in the Trash.
TEST_F(Journal, KillAmidABatchSettlesTheAnnouncedMovesThatDidNotHappen) {
  const auto tasks = cacheTasks(12);
  cleanAndDie(tasks, 5, TrashKind::freedesktop);
  const fs::path trash = home / ".local/share/Trash";
  std::set<std::string> infoFiles;
  for (const auto& entry : fs::directory_iterator(trash / "info")) infoFiles.insert(entry.path().filename());
  ASSERT_EQ(infoFiles.size(), 12u) << "the kill came after the batch's info files";

  const auto recovered = recoverAbandonedCleanups(historyFile, home, TrashKind::freedesktop);

  ASSERT_EQ(recovered.size(), 1u);
  ASSERT_EQ(recovered[0].trashed.size(), 5u);
  std::set<std::string> moved;
  for (const auto& entry : fs::directory_iterator(trash / "files")) moved.insert(entry.path().filename());
  infoFiles.clear();
  for (const auto& entry : fs::directory_iterator(trash / "info")) infoFiles.insert(entry.path().stem());
  EXPECT_EQ(infoFiles, moved);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(fs::exists(tasks[i].item.url / "blob"), i >= 5) << i;
    if (i < 5) {
      EXPECT_EQ(recovered[0].trashed[i].originalPath, tasks[i].item.url.string());
    }
  }
  EXPECT_TRUE(journals().empty());
  EXPECT_EQ(cleaner(TrashKind::freedesktop).restore(recovered[0].trashed).restoredCount, 5);
}

// Several moves announced and none confirmed: each is looked for, the ones
// made are recorded and the info file of the one not made goes.
TEST_F(Journal, EveryUnconfirmedMoveOfABatchIsSettled) {
  const auto tasks = cacheTasks(3);
  std::error_code error;
  auto journal = CleanupJournal::start(historyFile, std::chrono::system_clock::now(), error);
  ASSERT_TRUE(journal) << error.message();
  for (const auto& task : tasks) journal->aboutToMove(task.item.url, 4096);
  journal->sync();
  ASSERT_FALSE(trashItemFreedesktop(tasks[0].item.url, home).error);
  ASSERT_FALSE(trashItemFreedesktop(tasks[1].item.url, home).error);
  const fs::path info = home / ".local/share/Trash/info";
  std::ofstream(info / "cache2.trashinfo")
      << trashInfoText(tasks[2].item.url.native(), trashInfoDate(std::time(nullptr)));
  journal.reset();

  const auto recovered = recoverAbandonedCleanups(historyFile, home, TrashKind::freedesktop);

  ASSERT_EQ(recovered.size(), 1u);
  ASSERT_EQ(recovered[0].trashed.size(), 2u);
  EXPECT_EQ(recovered[0].trashed[0].originalPath, tasks[0].item.url.string());
  EXPECT_EQ(recovered[0].trashed[1].originalPath, tasks[1].item.url.string());
  EXPECT_TRUE(recovered[0].trashed[1].infoFile);
  EXPECT_FALSE(fs::exists(info / "cache2.trashinfo"));
  EXPECT_TRUE(fs::exists(info / "cache1.trashinfo"));
  EXPECT_TRUE(fs::exists(tasks[2].item.url / "blob"));
}

// Killed between a move and its line: the item announced before the move is
// found in the Trash by its identity.
TEST_F(Journal, MoveAnnouncedButNotConfirmedIsFoundInTheTrash) {
  const auto tasks = cacheTasks(1);
  std::error_code error;
  auto journal = CleanupJournal::start(historyFile, std::chrono::system_clock::now(), error);
  ASSERT_TRUE(journal) << error.message();
  journal->aboutToMove(tasks[0].item.url, 4096);
  const TrashOutcome moved = trashItem(tasks[0].item.url, home);
  ASSERT_FALSE(moved.error);
  const fs::path path = journal->path();
  journal.reset();  // the process is gone; its file stays

  const auto recovered = recoverAbandonedCleanups(historyFile, home);

  ASSERT_EQ(recovered.size(), 1u);
  ASSERT_EQ(recovered[0].trashed.size(), 1u);
  EXPECT_EQ(recovered[0].trashed[0].originalPath, tasks[0].item.url.string());
  EXPECT_EQ(recovered[0].trashed[0].trashedPath, moved.trashedPath.string());
  EXPECT_FALSE(fs::exists(path));
}

// Killed between writing an info file and the rename: the item never moved,
// and the info file alone would show in trash-list as a ghost.
TEST_F(Journal, InfoFileOfAMoveThatNeverHappenedGoes) {
  const fs::path item = home / ".cache/app";
  const fs::path info = infoFolderBeside(item);
  const std::time_t now = std::time(nullptr);
  const auto writeInfo = [&](const char* name, const fs::path& original, std::time_t when) {
    std::ofstream(info / name) << trashInfoText(original.native(), trashInfoDate(when));
  };
  std::error_code error;
  auto journal = CleanupJournal::start(historyFile, std::chrono::system_clock::from_time_t(now), error);
  ASSERT_TRUE(journal) << error.message();
  journal->aboutToMove(item, 4096);
  writeInfo("app.trashinfo", item, now);
  writeInfo("app.2.trashinfo", home / ".cache/elsewhere", now);  // another item's
  writeInfo("app.3.trashinfo", item, now - 3600);                // older than the cleanup
  journal.reset();

  EXPECT_TRUE(recoverAbandonedCleanups(historyFile, home, TrashKind::freedesktop).empty());

  EXPECT_FALSE(fs::exists(info / "app.trashinfo"));
  EXPECT_TRUE(fs::exists(info / "app.2.trashinfo"));
  EXPECT_TRUE(fs::exists(info / "app.3.trashinfo"));
  EXPECT_TRUE(fs::exists(info / "other.trashinfo"));
  EXPECT_TRUE(fs::exists(item / "blob"));
  EXPECT_TRUE(journals().empty());
}

// Killed while writing the info file (or the machine went down before it
// reached the disk): empty, cut short or zeros, which trash-list cannot read.
TEST_F(Journal, TornInfoFileOfAKilledMoveGoes) {
  const fs::path item = home / ".cache/app.d";
  const fs::path info = infoFolderBeside(item);
  const std::string whole = trashInfoText(item.native(), trashInfoDate(std::time(nullptr)));
  const std::vector<std::pair<std::string, std::string>> torn{{"app.d.trashinfo", ""},
                                                              {"app.2.d.trashinfo", whole.substr(0, 20)},
                                                              {"app.3.d.trashinfo", whole.substr(0, whole.size() - 5)},
                                                              {"app.4.d.trashinfo", std::string(64, '\0')}};
  const std::vector<std::pair<std::string, std::string>> kept{
      {"app.d.x.trashinfo", ""},                       // no name the move could take
      {"app.5.d.trashinfo", "[Trash Info]\nPath=/x"},  // another item's, cut short
      {"app.6.d.trashinfo", "garbage"}};
  std::error_code error;
  auto journal = CleanupJournal::start(historyFile, std::chrono::system_clock::now() - std::chrono::seconds(1), error);
  ASSERT_TRUE(journal) << error.message();
  journal->aboutToMove(item, 4096);
  for (const auto& files : {torn, kept}) {
    for (const auto& [name, text] : files) std::ofstream(info / name) << text;
  }
  journal.reset();

  EXPECT_TRUE(recoverAbandonedCleanups(historyFile, home, TrashKind::freedesktop).empty());
  for (const auto& [name, text] : torn) EXPECT_FALSE(fs::exists(info / name)) << name;
  for (const auto& [name, text] : kept) EXPECT_TRUE(fs::exists(info / name)) << name;
  EXPECT_TRUE(fs::exists(item / "blob"));
}

TEST_F(Journal, RunningCleanupsFinishedOnesAndTornLinesAreHandled) {
  const auto tasks = cacheTasks(3);
  std::error_code error;
  // Still held by its (this) process: a running cleanup is not touched.
  auto running = CleanupJournal::start(historyFile, std::chrono::system_clock::now(), error);
  ASSERT_TRUE(running);
  Cleaner c = cleaner();
  c.journal = running;
  const CleanupReport report = c.clean({tasks[0]});
  EXPECT_TRUE(recoverAbandonedCleanups(historyFile, home).empty());
  EXPECT_TRUE(fs::exists(running->path()));

  // Its owner recorded it, then died before deleting the journal: not twice.
  ASSERT_TRUE(appendToHistory(report, historyFile));
  const fs::path path = running->path();
  running.reset();
  c.journal.reset();
  EXPECT_TRUE(recoverAbandonedCleanups(historyFile, home).empty());
  EXPECT_EQ(loadHistory(historyFile).size(), 1u);
  EXPECT_FALSE(fs::exists(path));

  // A line torn by the kill is left out; the lines before it count.
  auto torn = CleanupJournal::start(historyFile, std::chrono::system_clock::now(), error);
  Cleaner d = cleaner();
  d.journal = torn;
  d.clean({tasks[1]});
  const fs::path tornPath = torn->path();
  torn.reset();
  d.journal.reset();
  { std::ofstream(tornPath, std::ios::app) << R"({"trashed":{"originalPath":"/x","si)"; }
  const auto recovered = recoverAbandonedCleanups(historyFile, home);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0].trashed.size(), 1u);
}

TEST_F(Journal, StopLeavesTheRestAndReportsWhatWasDone) {
  const auto tasks = cacheTasks(5);
  std::stop_source stop;
  Cleaner c = cleaner();
  c.stop = stop.get_token();
  c.progress = [&stop](std::size_t done, std::size_t) {
    if (done == 2) stop.request_stop();
  };
  const CleanupReport report = c.clean(tasks);
  EXPECT_EQ(report.trashed.size(), 2u);
  EXPECT_TRUE(report.failures.empty());
  EXPECT_TRUE(fs::exists(tasks[2].item.url));
}

}  // namespace
}  // namespace tidemark
