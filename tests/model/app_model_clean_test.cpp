// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "model/app_model.h"
#include "model_fixture.h"
#include "platform/fs/file_problem.h"
#include "support/big_history.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;

// Drives an AppModel from a finished scan through cleanup, undo and removal from the Trash, and
// checks the phases, the report and the files on disk. Calls such as cleanSelection return while
// their work still runs, so a test starts a step, lets the event loop turn until a phase or value
// appears, and only then checks the result. The report held by the model, the history file in dir
// and the Trash under home() are three separate records of one cleanup, and the tests alter one to
// see how the others are used. The later tests put look-alikes and links in the way to show which
// entries are refused.
class ModelClean : public ModelTest {
 protected:
  void SetUp() override {
    makeFile(home() / "Library/Caches/a/x", 8192);
    makeFile(home() / "Library/Caches/b/y", 4096);
    makeFile(home() / ".Trash/old/z", 4096);
    writeRules({rule("caches", "~/Library/Caches"), rule("trash", "~/.Trash", "review", "deletePermanently")});
    model = makeModel();
    // Each test begins with two categories in results. The caches are selected already, while the
    // "review" Trash category is not, so a plain cleanSelection moves just a and b. If the wait
    // fails, GoogleTest skips the test body.
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
  }

  std::unique_ptr<AppModel> model;
};

TEST_F(ModelClean, EmptySelectionDoesNothing) {
  // The caches start out selected, so each category has to be switched off to get an empty
  // selection.
  for (const auto& result : model->results()) model->setCategorySelected(result, false);
  model->cleanSelection();
  EXPECT_EQ(model->phase(), Phase::results);
  EXPECT_FALSE(model->lastReport());
}

TEST_F(ModelClean, CleanupRunsFromSelectionToSummaryAndIsRecorded) {
  // Index 1 is the Trash category, which has to be added by hand. Its rule deletes permanently, so
  // the one run covers both actions: two items moved and one deleted.
  model->setCategorySelected(model->results()[1], true);
  model->cleanSelection();
  // Checked before the event loop turns: the phase changes inside cleanSelection, while the
  // summary arrives later.
  EXPECT_EQ(model->phase(), Phase::cleaning);
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));

  const CleanupReport& report = *model->lastReport();
  EXPECT_EQ(report.trashed.size(), 2u);  // the safe category, moved in results order
  EXPECT_EQ(report.trashed[0].originalPath, (home() / "Library/Caches/a").string());
  EXPECT_GT(report.deletedBytes, 0);  // the Trash item went for good
  // The message after << is evaluated only if the expectation fails, so failures[0] is not read
  // from an empty list.
  EXPECT_TRUE(report.failures.empty()) << report.failures[0].reason;
  EXPECT_FALSE(std::filesystem::exists(home() / ".Trash/old"));
  EXPECT_EQ(loadHistory(dir / "history.json").size(), 1u);
  EXPECT_FALSE(model->historyWriteFailed());
  EXPECT_EQ(model->results().size(), 2u);  // the results screen keeps its data
  // The list of items still in the Trash is loaded apart from the report and may arrive after the
  // summary, hence a wait instead of a plain check.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 2; }, 5000));
  EXPECT_EQ(model->bytesStillInTrash(), report.trashed[0].size + report.trashed[1].size);
}

// The journal lasts as long as the cleanup; one left by a killed cleanup is
// recorded when a model starts, and its items are offered for removal.
TEST_F(ModelClean, JournalEndsWithTheCleanupAndAnAbandonedOneIsRecordedAtStart) {
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  // Counts by extension directly in dir, without descending into home(), because the journal lies
  // beside the history file.
  const auto journals = [this] {
    return std::count_if(std::filesystem::directory_iterator(dir.path()), {},
                         [](const auto& entry) { return entry.path().extension() == ".journal"; });
  };
  EXPECT_EQ(journals(), 0);

  makeFile(home() / "Library/Caches/c/z", 4096);
  {
    std::error_code error;
    // Borrowing the model's own cleaner gives the staged cleanup the same settings as a real one.
    // Its report is thrown away, so the journal is the only trace of the move of c.
    Cleaner killed = model->makeCleaner();
    killed.journal = CleanupJournal::start(dir / "history.json", std::chrono::system_clock::now(), error);
    const CleanupItem item{home() / "Library/Caches/c", "c", 4096, std::nullopt, CleanupScope::standard()};
    killed.clean({{item, CleanupAction::moveToTrash, CleanupScope::standard()}});
  }  // never recorded: its process is gone
  ASSERT_EQ(journals(), 1);
  model = makeModel();
  model->refresh();  // as the home screen does when it shows
  // Two items come from the first cleanup and one from the abandoned journal, 2 + 1 = 3. The
  // history likewise grows from one cleanup to two, and the journal goes once it is recorded.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 3; }, 5000));
  EXPECT_EQ(loadHistory(dir / "history.json").size(), 2u);
  EXPECT_EQ(journals(), 0);
}

TEST_F(ModelClean, RestoreExcludesRemovalAndTheReverse) {
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->restoreLastCleanup();
  // No event loop runs between the two calls, so the restore cannot have reported back yet when
  // the removal is asked for.
  model->removeLastCleanupFromTrash();  // refused while the restore runs, and after it
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  // A refusal gives no signal to wait for. The pause gives a removal started by mistake time to
  // show up in the report.
  QTest::qWait(100);
  EXPECT_EQ(*model->lastReport()->restoredCount, 2);
  EXPECT_FALSE(model->lastReport()->trashEmptied);
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
  // Refused for another reason than before: the restore is over, and with both items back in place
  // this cleanup has nothing in the Trash to remove.
  model->removeLastCleanupFromTrash();
  QTest::qWait(100);
  EXPECT_FALSE(model->lastReport()->trashEmptied);

  // A second cleanup, removed from the Trash, can no longer be restored.
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->removeLastCleanupFromTrash();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->trashEmptied; }, 5000));
  EXPECT_GT(model->lastReport()->deletedBytes, 0);
  model->restoreLastCleanup();
  QTest::qWait(100);
  EXPECT_FALSE(model->lastReport()->restoredCount);
  EXPECT_FALSE(std::filesystem::exists(home() / "Library/Caches/a"));
}

TEST_F(ModelClean, CleanupThatCannotBeRecordedIsFlaggedAndCanStillBeUndone) {
  std::filesystem::create_directories(dir / "history.json");  // not a file the history can replace
  // Attached before the cleanup so that both changes are counted: one when the flag is raised, one
  // when startOver clears it.
  QSignalSpy flagged(model.get(), &AppModel::historyWriteFailedChanged);
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  EXPECT_TRUE(model->historyWriteFailed());
  EXPECT_EQ(flagged.count(), 1);
  ASSERT_EQ(model->lastReport()->trashed.size(), 2u);

  // The history holds nothing about this cleanup, so the undo has to work from the report the
  // model keeps.
  model->restoreLastCleanup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  EXPECT_EQ(*model->lastReport()->restoredCount, 2);
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
  EXPECT_TRUE(model->historyWriteFailed());  // still about the report shown

  model->startOver();
  EXPECT_FALSE(model->historyWriteFailed());
  EXPECT_EQ(flagged.count(), 2);
}

// A Qt message handler is a plain function and cannot capture, so it reaches the test's list
// through this pointer. The pointer must be set before the handler is installed, and the handler
// removed before the list goes out of scope.
QStringList* capturedWarnings = nullptr;
// Keeps only warnings of the model's own category. Other messages are dropped while it is
// installed, since nothing is passed on to the previous handler.
void captureWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && QByteArray(context.category) == "tidemark.model") capturedWarnings->append(message);
}

TEST_F(ModelClean, HistoryThatCannotBeReadIsKeptAsideAndSaidSo) {
  writeText(dir / "history.json", "not a history");
  QStringList warnings;
  capturedWarnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
  model->cleanSelection();
  // The result is kept for later because a failing ASSERT returns at once, which would leave the
  // handler installed with a pointer to a destroyed list.
  const bool finished = waitForPhase(*model, Phase::summary);
  qInstallMessageHandler(previous);
  ASSERT_TRUE(finished);

  ASSERT_TRUE(model->historySetAsidePath());
  EXPECT_EQ(readText(*model->historySetAsidePath()), "not a history");
  // Only the new cleanup counts: the unreadable text adds no entry and does not stop a fresh
  // history from being written.
  EXPECT_EQ(loadHistory(dir / "history.json").size(), 1u);
  EXPECT_FALSE(model->historyWriteFailed());
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains(QString::fromStdString(model->historySetAsidePath()->string())))
      << warnings[0].toStdString();

  model->startOver();
  EXPECT_FALSE(model->historySetAsidePath());
}

TEST_F(ModelClean, StartOverClearsTheReportAndReloadsTheTrashList) {
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->startOver();
  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_FALSE(model->lastReport());
  EXPECT_TRUE(model->results().empty());
  // The report is gone by now, so these two entries have to come from the recorded history.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 2; }, 5000));
}

// The follow-ups act only on the very items the cleanup moved, only inside a
// real Trash, and put back only into the home.
class ModelTrashSafety : public ModelClean {
 protected:
  // The size is asserted because the tests built on this count on exactly a and b being in the
  // Trash.
  void cleanAndWait() {
    model->cleanSelection();
    ASSERT_TRUE(waitForPhase(*model, Phase::summary));
    ASSERT_EQ(model->lastReport()->trashed.size(), 2u);
  }
  // The tests change the Trash and the history behind the model's back, so a refresh has to be
  // asked for before the list can follow.
  bool waitForTrashList(std::size_t size) {
    model->refresh();
    return QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == size; }, 5000);
  }
  // The user empties the Trash by other means and throws away an unrelated "a".
  void replaceTrashedAWithALookAlike() {
    // The new folder has the path the report recorded for a, but it is a different folder. Code
    // that compared paths alone would take it for the cleaned item.
    std::filesystem::remove_all(home() / ".Trash/a");
    writeText(home() / ".Trash/a/notes.txt", "someone else's");
  }
  // Only names the path; a test that needs the folder creates it.
  std::filesystem::path outside() const { return dir / "outside"; }
};

TEST_F(ModelTrashSafety, ALookAlikeIsNeitherListedNorPutBack) {
  cleanAndWait();
  replaceTrashedAWithALookAlike();
  ASSERT_TRUE(waitForTrashList(1));
  EXPECT_EQ(model->itemsStillInTrash()[0].originalPath, (home() / "Library/Caches/b").string());
  model->restoreLastCleanup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  EXPECT_EQ(*model->lastReport()->restoredCount, 1);
  EXPECT_FALSE(std::filesystem::exists(home() / "Library/Caches/a"));
  EXPECT_EQ(readText(home() / ".Trash/a/notes.txt"), "someone else's");
}

TEST_F(ModelTrashSafety, ALookAlikeIsNotDeletedForGood) {
  cleanAndWait();
  replaceTrashedAWithALookAlike();
  model->removeLastCleanupFromTrash();
  // The flag is set although just b was deleted and the look-alike stayed, so it tells that the
  // removal ran, not that each item went.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->trashEmptied; }, 5000));
  EXPECT_EQ(readText(home() / ".Trash/a/notes.txt"), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(home() / ".Trash/b"));
}

TEST_F(ModelTrashSafety, AnEntryBelowALinkInTheTrashIsNotListedNorDeleted) {
  cleanAndWait();
  writeText(home() / "Documents/thesis.tex", "years of work");
  // The forged entry's path starts inside the Trash when read as text, but the link leads to the
  // real Documents folder. Deleting by that path would destroy the thesis.
  makeLink(home() / ".Trash/Documents", home() / "Documents");
  CleanupReport forged;
  forged.trashed = {
      {(home() / "Library/Caches/thesis.tex").string(), (home() / ".Trash/Documents/thesis.tex").string(), 4096}};
  appendToHistory(forged, dir / "history.json");
  // The cleanup's own two entries are listed; the forged one is not.
  ASSERT_TRUE(waitForTrashList(2));
  // A count of two could also be reached with the forged entry in place of a real one, so the
  // paths are compared as well.
  for (const auto& entry : model->itemsStillInTrash()) EXPECT_NE(entry.originalPath, forged.trashed[0].originalPath);
  model->removeItemsStillInTrash();
  ASSERT_TRUE(waitForTrashList(0));
  EXPECT_EQ(readText(home() / "Documents/thesis.tex"), "years of work");
}

// Cleanups trimmed from the history into its overflow file still count.
TEST_F(ModelTrashSafety, CleanupsKeptInTheOverflowAreListed) {
  cleanAndWait();
  ASSERT_TRUE(waitForTrashList(2));
  const std::filesystem::path history = dir / "history.json";
  const std::string recorded = readText(history);
  std::filesystem::remove(history);
  // The list has to become empty first. Otherwise the two entries found at the end could be left
  // over from before, and would prove nothing about the overflow file.
  ASSERT_TRUE(waitForTrashList(0));
  writeText(historyOverflowURL(history), recorded);
  EXPECT_TRUE(waitForTrashList(2));
}

TEST_F(ModelTrashSafety, ATrashThatIsALinkTakesNothing) {
  std::filesystem::create_directories(outside());
  // Open to everyone with the sticky bit, mode 1777, so that a refusal comes from the link and not
  // from missing permissions.
  std::filesystem::permissions(outside(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  std::filesystem::remove_all(home() / ".Trash");
  makeLink(home() / ".Trash", outside());
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  const CleanupReport& report = *model->lastReport();
  EXPECT_TRUE(report.trashed.empty());
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0].reason, make_error_code(FileProblem::trashIsLink).message());
  EXPECT_EQ(report.failures[0].kind, CleanupFailure::Kind::other);
  EXPECT_TRUE(std::filesystem::is_empty(outside()));
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
}

TEST_F(ModelTrashSafety, RestoreNeverFollowsALinkOutOfTheHome) {
  cleanAndWait();
  std::filesystem::create_directories(outside());
  // Both items are in the Trash by now, so this removes just their former parent. With the link in
  // its place, restoring a by its path would write to outside/a.
  std::filesystem::remove_all(home() / "Library/Caches");
  makeLink(home() / "Library/Caches", outside());
  model->restoreLastCleanup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  // Zero is still a value: the wait above ends when the restore has reported, even though it put
  // nothing back.
  EXPECT_EQ(*model->lastReport()->restoredCount, 0);
  EXPECT_TRUE(std::filesystem::is_empty(outside()));
  EXPECT_TRUE(std::filesystem::exists(home() / ".Trash/a/x"));
}

// The home screen's reminder over a history of a million items in ten
// cleanups: it counts every item still in the Trash, and its "Delete
// Permanently" deletes exactly those.
TEST_F(ModelTest, TheTrashReminderKeepsUpWithAMillionItemHistory) {
  // Set before the model is made. Under this layout the Trash files are in
  // .local/share/Trash/files, where the loop at the end looks for them.
  layout = LayoutKind::linuxHome;
  std::filesystem::create_directories(home());
  const BigHistory big =
      makeBigHistory(home(), dir / "history.json", kBigHistoryCleanups, kBigHistoryItemsEach, kBigHistoryInTrashEvery);
  const std::unique_ptr<AppModel> model = makeModel();
  model->refresh();
  // Multiplied before dividing, over all cleanups together. With a million items, one in every
  // kBigHistoryInTrashEvery is expected in the list.
  const std::size_t inTrash = kBigHistoryCleanups * kBigHistoryItemsEach / kBigHistoryInTrashEvery;
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == inTrash; }, 300'000));
  EXPECT_EQ(model->bytesStillInTrash(), big.bytesInTrash);

  model->removeItemsStillInTrash();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !model->isFollowUpRunning() && model->itemsStillInTrash().empty(); }, 300'000));
  // The model's empty list is not taken as proof: each file is looked up on disk by its name.
  for (const auto& cleanup : big.inTrash) {
    for (const std::string& item : cleanup) {
      EXPECT_FALSE(
          std::filesystem::exists(home() / ".local/share/Trash/files" / std::filesystem::path(item).filename()));
    }
  }
}

}  // namespace
}  // namespace tidemark::test
