// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-ups in the Trash stopped or killed midway: a stop ends them
// after the step at hand and says so, and after a kill the next start leaves
// the history and the Trash as a finished follow-up would have.
#include "clean/follow_up_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "freedesktop_fixture.h"
#include "platform/trash/home_trashes.h"
#include "support/frozen_folder.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::trashTask;
using test::writeText;

class FollowUpJournalTest : public test::FreedesktopHistoryTest {
 protected:
  // A cache folder of `files` small files (a removal checks its way before
  // each 256 of them), cleaned and recorded; its entry in the Trash.
  CleanupLogEntry cleanFolder(const std::string& name, int files) {
    for (int i = 0; i < files; ++i) writeText(home / ".cache" / name / ("f" + std::to_string(i)), "x");
    // Newest first: the one just cleaned leads.
    const auto still = cleanAndRecord({trashTask(home / ".cache" / name)});
    EXPECT_FALSE(still.empty());
    return still.empty() ? CleanupLogEntry{} : still.front();
  }

  // Runs `followUp` on a cleaner armed by `arm` in a child that the armed
  // hooks kill (SIGKILL): nothing after that is written by the child.
  void dieDuring(const std::function<void(Cleaner&)>& arm, const std::function<void(const Cleaner&)>& followUp) {
    const pid_t child = ::fork();
    if (child == 0) {
      Cleaner c = cleaner();
      arm(c);
      followUp(c);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the follow-up ended before the kill";
  }

  bool markedPartlyDeleted(const CleanupLogEntry& entry) const {
    for (const CleanupReport& report : loadHistory(file)) {
      for (const CleanupLogEntry& stored : report.trashed) {
        const bool same = stored.trashedPath == entry.trashedPath && stored.trashedIdentity &&
                          stored.trashedIdentity->inode == entry.trashedIdentity->inode &&
                          stored.trashedIdentity->changeTime == entry.trashedIdentity->changeTime;
        if (same) return stored.partlyDeleted;
      }
    }
    return false;
  }

  std::vector<fs::path> journals() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(file.parent_path())) {
      if (item.path().extension() == ".journal") found.push_back(item.path());
    }
    return found;
  }
};

// Killed while deleting a folder: once the removal had begun inside it, the
// entry is partly deleted, and putting it back says it comes back incomplete.
TEST_F(FollowUpJournalTest, ARemovalKilledInsideAFolderLeavesItMarkedOnceItBegan) {
  for (const int killedAtCheck : {1, 2}) {
    SCOPED_TRACE(killedAtCheck);
    const CleanupLogEntry entry = cleanFolder("big", 600);
    dieDuring(
        [killedAtCheck](Cleaner& c) {
          c.keepRemoving = [killedAtCheck, checks = 0]() mutable {
            if (++checks == killedAtCheck) ::kill(::getpid(), SIGKILL);
            return true;
          };
        },
        [&entry](const Cleaner& c) { c.removeFromTrash({entry}); });
    const bool begun = killedAtCheck > 1;
    const std::size_t left = namesIn(trash / "files/big").size();
    EXPECT_TRUE(begun ? left < 600u : left == 600u) << left;

    recoverAbandonedCleanups(file, home.path(), TrashKind::freedesktop);

    EXPECT_EQ(markedPartlyDeleted(entry), begun);
    EXPECT_TRUE(journals().empty());
    const RestoreOutcome restored = cleaner().restore(stillInTrash());
    EXPECT_EQ(restored.restoredCount, 1);
    EXPECT_EQ(restored.incomplete.size(), begun ? 1u : 0u);
    fs::remove_all(home / ".cache/big");
  }
}

// Killed after a removal failed midway in one entry, before the history
// heard of it: the next start marks it all the same.
TEST_F(FollowUpJournalTest, AnEntryPartlyDeletedBeforeTheKillIsMarked) {
  writeText(home / ".cache/app/kept/file", "stays");
  const CleanupLogEntry app = cleanFolder("app", 3);
  const CleanupLogEntry other = cleanFolder("other", 3);
  const test::FrozenFolder frozen(trash / "files/app/kept");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";
  dieDuring(
      [](Cleaner& c) {
        c.progress = [](std::size_t done, std::size_t total) {
          if (done == 1 && total == 2) ::kill(::getpid(), SIGKILL);
        };
      },
      [&](const Cleaner& c) {
        c.removeFromTrash({app, other});
      });
  EXPECT_FALSE(markedPartlyDeleted(app));

  recoverAbandonedCleanups(file, home.path(), TrashKind::freedesktop);

  EXPECT_TRUE(markedPartlyDeleted(app));
  EXPECT_FALSE(markedPartlyDeleted(other));
  EXPECT_EQ(namesIn(trash / "files/other").size(), 3u);
}

// A follow-up announces a batch of entries before it touches the first:
// killed amid the batch, every entry announced and not settled is looked at,
// and what the journal says of one is never taken for another.
TEST_F(FollowUpJournalTest, AKillAmidABatchSettlesEachEntryAnnouncedByItself) {
  const CleanupLogEntry first = cleanFolder("first", 600);
  const CleanupLogEntry second = cleanFolder("second", 600);
  dieDuring(
      [](Cleaner& c) {
        c.keepRemoving = [checks = 0]() mutable {
          if (++checks == 2) ::kill(::getpid(), SIGKILL);
          return true;
        };
      },
      [&](const Cleaner& c) {
        c.removeFromTrash({first, second});
      });
  EXPECT_LT(namesIn(trash / "files/first").size(), 600u);

  recoverAbandonedCleanups(file, home.path(), TrashKind::freedesktop);

  EXPECT_TRUE(markedPartlyDeleted(first));
  EXPECT_FALSE(markedPartlyDeleted(second));
  EXPECT_EQ(namesIn(trash / "files/second").size(), 600u);
  EXPECT_TRUE(fs::exists(trash / "info/second.trashinfo"));
  EXPECT_TRUE(journals().empty());

  // Two put back as one batch, killed after the first moved and before its
  // info file went: that info file goes, the other entry's stays.
  const CleanupLogEntry app = cleanFolder("app", 2);
  const CleanupLogEntry tool = cleanFolder("tool", 2);
  {
    HomeTrashes trashes(home.path(), TrashKind::freedesktop);
    std::error_code error;
    const HeldTrash* held = trashes.holding(*app.trashedPath, error);
    ASSERT_NE(held, nullptr) << error.message();
    FollowUpJournal journal(file, FollowUpJournal::Kind::restore);
    for (const auto& [entry, name] : {std::pair{app, "app"}, std::pair{tool, "tool"}}) {
      const auto found = stateAt(held->fd(), name);
      ASSERT_TRUE(found);
      journal.announce(entry, *held, name, *found);
    }
    journal.sync();
    fs::rename(trash / "files/app", home / ".cache/app");
  }  // killed: the journal stays

  const FollowUpRecovery recovery = recoverAbandonedFollowUps(file, home.path(), TrashKind::freedesktop);

  EXPECT_EQ(recovery.restored.size(), 1u);
  EXPECT_EQ(recovery.forgotten.size(), 1u);
  EXPECT_FALSE(fs::exists(trash / "info/app.trashinfo"));
  EXPECT_TRUE(fs::exists(trash / "info/tool.trashinfo"));
  EXPECT_TRUE(fs::exists(trash / "files/tool"));
  EXPECT_TRUE(journals().empty());
}

// Files deleted side by side, killed while several are between the unlink
// of the item and that of its info file: after the next start no info file
// is left without its item, and what is left is still listed.
TEST_F(FollowUpJournalTest, AKillAmidFilesDeletedSideBySideLeavesNoInfoFileBehind) {
  std::vector<CleanupTask> tasks;
  for (int i = 0; i < 200; ++i) {
    const fs::path log = home / ".cache" / ("run" + std::to_string(i) + ".log");
    writeText(log, "x");
    tasks.push_back(trashTask(log));
  }
  const std::vector<CleanupLogEntry> still = cleanAndRecord(tasks);
  ASSERT_EQ(still.size(), 200u);
  dieDuring([](Cleaner&) {},
            [&still](const Cleaner& c) {
              const test::AfterEachUnlink watch([unlinks = std::make_shared<std::atomic<int>>(0)] {
                if (++*unlinks == 150) ::kill(::getpid(), SIGKILL);
              });
              c.removeFromTrash(still);
            });
  const std::size_t left = namesIn(trash / "files").size();
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, 200u);

  recoverAbandonedCleanups(file, home.path(), TrashKind::freedesktop);

  for (const std::string& info : namesIn(trash / "info")) {
    EXPECT_TRUE(fs::exists(trash / "files" / fs::path(info).stem())) << info;
  }
  EXPECT_EQ(namesIn(trash / "info").size(), left);
  EXPECT_EQ(stillInTrash().size(), left);
  EXPECT_TRUE(journals().empty());
}

// Ctrl+C or a kill: a removal stops inside the entry at hand, a restore after
// the item at hand, and each reports what it did.
TEST_F(FollowUpJournalTest, AStopEndsARemovalInsideItsEntryAndARestoreAfterAnItem) {
  const CleanupLogEntry big = cleanFolder("big", 600);
  const CleanupLogEntry small = cleanFolder("small", 1);
  std::stop_source stop;
  Cleaner c = cleaner();
  c.stop = stop.get_token();
  c.keepRemoving = [&stop, checks = 0]() mutable {
    if (++checks == 2) stop.request_stop();
    return true;
  };
  const TrashRemoval removal = c.removeFromTrash({big, small});
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.partlyRemoved.size(), 1u);
  EXPECT_EQ(removal.partlyRemoved[0].entry, big);
  EXPECT_GT(removal.partlyRemoved[0].removedCount, 0u);
  EXPECT_LT(removal.partlyRemoved[0].removedCount, 600u);
  ASSERT_EQ(removal.failures.size(), 1u);
  EXPECT_EQ(removal.failures[0].reason, "the removal was stopped");
  EXPECT_EQ(removal.failures[0].kind, CleanupFailure::Kind::cancelled);
  EXPECT_TRUE(fs::exists(trash / "files/small"));
  EXPECT_TRUE(markedPartlyDeleted(big));
  EXPECT_TRUE(journals().empty());

  std::stop_source restoreStop;
  Cleaner d = cleaner();
  d.stop = restoreStop.get_token();
  d.progress = [&restoreStop](std::size_t done, std::size_t) {
    if (done == 1) restoreStop.request_stop();
  };
  const RestoreOutcome restored = d.restore(stillInTrash());
  EXPECT_EQ(restored.restoredCount, 1);
  EXPECT_TRUE(restored.failures.empty());
  EXPECT_EQ(stillInTrash().size(), 1u);
  EXPECT_TRUE(journals().empty());
}

// Killed between the move or deletion of an entry and the unlink of its
// info file: that info file goes at the next start, as long as it is still
// the very one the follow-up saw; on a shared Trash another program may have
// made a new entry of that name meanwhile.
TEST_F(FollowUpJournalTest, TheInfoFileOfAnEntryThatLeftGoesOnlyWhileItIsTheOneSeen) {
  enum class Step { deleted, putBack, putBackThenReplaced, notDone };
  struct Case {
    FollowUpJournal::Kind kind;
    Step step;
    bool infoReplaced;
    bool infoGoes;
    bool countedRestored;
  };
  const Case cases[] = {
      {FollowUpJournal::Kind::removal, Step::deleted, false, true, false},
      {FollowUpJournal::Kind::removal, Step::deleted, true, false, false},
      {FollowUpJournal::Kind::removal, Step::notDone, false, false, false},
      {FollowUpJournal::Kind::restore, Step::putBack, false, true, true},
      {FollowUpJournal::Kind::restore, Step::putBack, true, false, true},
      {FollowUpJournal::Kind::restore, Step::putBackThenReplaced, false, true, false},
      {FollowUpJournal::Kind::restore, Step::notDone, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    const CleanupLogEntry entry = cleanFolder("app", 2);
    const fs::path info = trash / "info/app.trashinfo";
    {
      HomeTrashes trashes(home.path(), TrashKind::freedesktop);
      std::error_code error;
      const HeldTrash* held = trashes.holding(*entry.trashedPath, error);
      ASSERT_NE(held, nullptr) << error.message();
      FollowUpJournal journal(file, c.kind);
      journal.aboutToTouch(entry, *held, "app");
      if (c.step == Step::deleted) fs::remove_all(trash / "files/app");
      if (c.step != Step::deleted && c.step != Step::notDone) fs::rename(trash / "files/app", home / ".cache/app");
      if (c.step == Step::putBackThenReplaced) {
        fs::rename(home / ".cache/app", home / "app-moved-on");
        writeText(home / ".cache/app/new", "someone else's");
      }
    }  // killed: the journal stays
    if (c.infoReplaced) {
      // Another program's entry of the same name, made after the step (made
      // first: a freed inode is not reused for it within one clock tick).
      writeText(trash / "info/new", "[Trash Info]\nPath=/elsewhere/app\nDeletionDate=2026-01-01T00:00:00\n");
      fs::remove(info);
      fs::rename(trash / "info/new", info);
    }

    const FollowUpRecovery recovery = recoverAbandonedFollowUps(file, home.path(), TrashKind::freedesktop);

    EXPECT_EQ(fs::exists(info), !c.infoGoes);
    EXPECT_EQ(recovery.forgotten.size(), c.infoGoes ? 1u : 0u);
    EXPECT_EQ(recovery.restored.size(), c.countedRestored ? 1u : 0u);
    const bool sizesListIt = test::readText(trash / "directorysizes").find(" app\n") != std::string::npos;
    EXPECT_EQ(sizesListIt, !c.infoGoes) << test::readText(trash / "directorysizes");
    EXPECT_TRUE(journals().empty());
    EXPECT_TRUE(recovery.partlyDeleted.empty());
    for (const fs::path& place : {trash / "files/app", info, home / ".cache/app", home / "app-moved-on"}) {
      fs::remove_all(place);
    }
  }
}

// The journal names each entry as the history does, with its cleanup.
TEST_F(FollowUpJournalTest, TheJournalNamesTheEntryItsCleanupAndItsInfoFile) {
  const CleanupLogEntry entry = cleanFolder("app", 2);
  HomeTrashes trashes(home.path(), TrashKind::freedesktop);
  std::error_code error;
  const HeldTrash* held = trashes.holding(*entry.trashedPath, error);
  ASSERT_NE(held, nullptr);
  FollowUpJournal journal(file, FollowUpJournal::Kind::removal);
  journal.aboutToTouch(entry, *held, "app");
  ASSERT_EQ(journals().size(), 1u);
  const std::string text = test::readText(journals().front());
  const auto info = stateAt(AT_FDCWD, (trash / "info/app.trashinfo").c_str());
  ASSERT_TRUE(info);
  EXPECT_NE(text.find(R"({"start":"removal"})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("cleanup":1)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("trashedPath":")" + entry.trashedPath.value() + "\""), std::string::npos) << text;
  EXPECT_NE(text.find(R"("info":{"changeTime":)" + std::to_string(info->identity.changeTime) + R"(,"inode":)" +
                      std::to_string(info->identity.inode) + "}"),
            std::string::npos)
      << text;
  journal.finish();
  EXPECT_TRUE(journals().empty());
}

}  // namespace
}  // namespace tidemark
