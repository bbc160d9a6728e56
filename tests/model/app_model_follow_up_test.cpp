// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-ups of a report (Undo, Remove from Trash Now) and the reminder's
// removal, with a cleaner the tests hold back to finish calls late.
#include <QThreadPool>

#include <unistd.h>

#include "format/byte_count.h"
#include "held_cleaner_calls.h"
#include "model/app_model.h"
#include "model/follow_up_text.h"
#include "model_fixture.h"
#include "support/frozen_folder.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;
using Call = HeldCleanerCalls::Call;

class ModelFollowUp : public ModelTest {
 protected:
  void SetUp() override {
    // A held call keeps a pool thread; scans and reloads need others meanwhile.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    cleanerCalls = held;
    makeFile(home() / "Library/Caches/a/x", 8192);
    makeFile(home() / "Library/Caches/b/y", 4096);
    writeRules({rule("caches", "~/Library/Caches")});
    model = makeModel();
    cleanAll();
  }

  void TearDown() override { held->releaseAll(); }

  // Scans and cleans every safe item; the new report is the last one.
  void cleanAll() {
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
    model->cleanSelection();
    ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  }

  // Starts a follow-up and waits until it is done.
  void finish(void (AppModel::*followUp)()) {
    (model.get()->*followUp)();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isFollowUpRunning(); }, 10000));
  }

  // Waits until the reminder lists exactly these entries.
  bool waitForItemsStillInTrash(const std::vector<CleanupLogEntry>& entries) {
    return QTest::qWaitFor([&] { return model->itemsStillInTrash() == entries; }, 10000);
  }

  std::shared_ptr<HeldCleanerCalls> held = std::make_shared<HeldCleanerCalls>();
  std::unique_ptr<AppModel> model;
};

struct LateFollowUp {
  const char* name;
  Call call;
  void (AppModel::*start)();
  // Whether the follow-up left its mark on this report.
  bool (*applied)(const CleanupReport&);
};

void PrintTo(const LateFollowUp& followUp, std::ostream* out) { *out << followUp.name; }

class ModelLateFollowUp : public ModelFollowUp, public ::testing::WithParamInterface<LateFollowUp> {};

// Undo or Remove from Trash Now, then Done, then a new cleanup that ends
// before the follow-up: the late result belongs to a report that is gone.
TEST_P(ModelLateFollowUp, LeavesTheNextCleanupsReportAlone) {
  const LateFollowUp& followUp = GetParam();
  held->hold(followUp.call);
  (model.get()->*followUp.start)();
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(followUp.call) == 1; }, 5000));
  EXPECT_TRUE(model->isFollowUpRunning());
  model->startOver();

  makeFile(home() / "Library/Caches/c/z", 4096);
  cleanAll();
  const CleanupReport next = *model->lastReport();
  ASSERT_EQ(next.trashed.size(), 1u);
  (model.get()->*followUp.start)();  // refused: the earlier one still runs
  EXPECT_EQ(held->started(followUp.call), 1);

  QSignalSpy reports(model.get(), &AppModel::lastReportChanged);
  held->release(followUp.call);
  // The late result still owes its refresh: the earlier report's items leave the Trash list.
  ASSERT_TRUE(waitForItemsStillInTrash(next.trashed));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isFollowUpRunning(); }, 5000));
  EXPECT_EQ(reports.count(), 0);
  const CleanupReport& report = *model->lastReport();
  EXPECT_EQ(report.trashed, next.trashed);
  EXPECT_FALSE(report.restoredCount);
  EXPECT_FALSE(report.trashEmptied);
  EXPECT_EQ(report.deletedBytes, next.deletedBytes);

  // The new report's own follow-ups are still offered and apply to it.
  (model.get()->*followUp.start)();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isFollowUpRunning() && reports.count() == 1; }, 5000));
  EXPECT_EQ(held->started(followUp.call), 2);
  EXPECT_TRUE(followUp.applied(*model->lastReport()));
  EXPECT_TRUE(waitForItemsStillInTrash({}));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ModelLateFollowUp,
    ::testing::Values(LateFollowUp{"Undo", Call::restore, &AppModel::restoreLastCleanup,
                                   [](const CleanupReport& r) { return r.restoredCount == 1; }},
                      LateFollowUp{"RemoveFromTrashNow", Call::removeFromTrash, &AppModel::removeLastCleanupFromTrash,
                                   [](const CleanupReport& r) { return r.trashEmptied && r.deletedBytes > 0; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ModelFollowUp, ReminderRemovalIsRefusedWhileAnUndoPutsItemsBack) {
  const CleanupReport cleaned = *model->lastReport();
  ASSERT_TRUE(waitForItemsStillInTrash(cleaned.trashed));
  QSignalSpy running(model.get(), &AppModel::isFollowUpRunningChanged);
  held->hold(Call::restore);
  model->restoreLastCleanup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(Call::restore) == 1; }, 5000));
  model->startOver();  // Done: the home screen's reminder still lists the items
  EXPECT_EQ(model->itemsStillInTrash(), cleaned.trashed);

  model->removeItemsStillInTrash();
  held->release(Call::restore);
  ASSERT_TRUE(waitForItemsStillInTrash({}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return running.count() == 2; }, 5000));
  EXPECT_EQ(held->started(Call::removeFromTrash), 0);
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/b/y"));
  EXPECT_FALSE(model->isFollowUpRunning());
}

TEST_F(ModelFollowUp, UndoIsRefusedWhileTheReminderRemovalRuns) {
  ASSERT_TRUE(waitForItemsStillInTrash(model->lastReport()->trashed));
  held->hold(Call::removeFromTrash);
  model->removeItemsStillInTrash();
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(Call::removeFromTrash) == 1; }, 5000));
  EXPECT_TRUE(model->isFollowUpRunning());
  model->restoreLastCleanup();
  model->removeItemsStillInTrash();  // a second press acts on the same entries

  held->release(Call::removeFromTrash);
  ASSERT_TRUE(waitForItemsStillInTrash({}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isFollowUpRunning(); }, 5000));
  EXPECT_EQ(held->started(Call::restore), 0);
  EXPECT_EQ(held->started(Call::removeFromTrash), 1);
  EXPECT_FALSE(model->lastReport()->restoredCount);
}

// Undo that cannot put one of two items back says which and why, and tries
// that one again once its place is free.
TEST_F(ModelFollowUp, AnUndoThatLeavesAnItemSaysWhyAndMayBeTriedAgain) {
  const CleanupLogEntry blocked = model->lastReport()->trashed.at(1);
  const std::filesystem::path place = home() / "Library/Caches/b";
  ASSERT_EQ(blocked.originalPath, place.string());
  makeFile(place / "new", 4096);  // took its place meanwhile

  finish(&AppModel::restoreLastCleanup);
  EXPECT_EQ(model->lastReport()->restoredCount, 1);
  ASSERT_TRUE(model->lastFollowUp());
  const FollowUpOutcome& undo = *model->lastFollowUp();
  ASSERT_EQ(undo.restore.failures.size(), 1u);
  EXPECT_EQ(undo.restore.failures[0].path, place.string());
  EXPECT_EQ(undo.restore.failures[0].reason, "something else is in its place");
  EXPECT_EQ(undo.left, std::vector<CleanupLogEntry>{blocked});
  EXPECT_EQ(undo.bytesLeft(), blocked.size);
  EXPECT_FALSE(undo.isComplete());
  EXPECT_EQ(model->retryableFollowUp(), FollowUpOutcome::Kind::restore);
  const FollowUpText said = describeRestore(undo.restore);
  EXPECT_EQ(said.headline, "Put back 1 item.");
  ASSERT_EQ(said.notes.size(), 1u);
  EXPECT_EQ(said.notes[0].label, "Could not put back");

  finish(&AppModel::removeLastCleanupFromTrash);  // only the Undo may be tried again
  EXPECT_EQ(held->started(Call::removeFromTrash), 0);

  std::filesystem::remove_all(place);
  finish(&AppModel::restoreLastCleanup);
  EXPECT_EQ(model->lastReport()->restoredCount, 2);
  EXPECT_TRUE(model->lastFollowUp()->isComplete());
  EXPECT_FALSE(model->retryableFollowUp());
  EXPECT_TRUE(std::filesystem::exists(place / "y"));
  finish(&AppModel::restoreLastCleanup);
  EXPECT_EQ(held->started(Call::restore), 2) << "nothing is left to try again";
}

// A folder in the Trash that holds something that cannot be deleted (root's
// files in a pip cache): Remove from Trash Now says what went and what is
// left, the reminder counts only what is left, and its own removal says why
// nothing more went.
TEST_F(ModelFollowUp, ARemovalThatLeavesPartOfAnItemSaysWhatIsLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of one's own that cannot be emptied needs root";
  const CleanupLogEntry partly = model->lastReport()->trashed.at(0);
  const CleanupLogEntry whole = model->lastReport()->trashed.at(1);
  makeFile(std::filesystem::path(*partly.trashedPath) / "sub/kept", 4096);
  const FrozenFolder frozen(std::filesystem::path(*partly.trashedPath) / "sub");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";

  finish(&AppModel::removeLastCleanupFromTrash);
  const CleanupReport& report = *model->lastReport();
  EXPECT_TRUE(report.trashEmptied);
  EXPECT_EQ(report.deletedBytes, whole.size + 8192);  // b, and the 8 KB blob of a
  ASSERT_TRUE(model->lastFollowUp());
  const FollowUpOutcome& removal = *model->lastFollowUp();
  EXPECT_FALSE(removal.isComplete());
  ASSERT_EQ(removal.left.size(), 1u);
  EXPECT_EQ(removal.left[0].trashedPath, partly.trashedPath);
  EXPECT_TRUE(removal.left[0].partlyDeleted);
  EXPECT_EQ(removal.bytesLeft(), 4096);
  EXPECT_EQ(model->retryableFollowUp(), FollowUpOutcome::Kind::removal);
  const FollowUpText said = describeRemoval(removal.removal);
  EXPECT_EQ(said.headline, QString::fromStdString("Deleted 1 item for good and part of 1 more; " +
                                                  formatByteCount(whole.size + 8192) + " freed."));
  ASSERT_EQ(said.notes.size(), 1u);
  EXPECT_EQ(said.notes[0].label, "Partly deleted");
  EXPECT_EQ(said.notes[0].detail,
            QString::fromStdString(formatByteCount(8192) + " in 1 file or folder; the rest is still in the Trash"));
  ASSERT_TRUE(said.notes[0].failure);
  EXPECT_EQ(said.notes[0].failure->kind, CleanupFailure::Kind::notPermitted);

  // A periodic reload may have read the Trash midway through the removal,
  // before the history knew what is partly deleted; the list the removal's
  // own reload brings is the one to check.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return model->itemsStillInTrash().size() == 1 && model->itemsStillInTrash()[0].partlyDeleted; }, 10000));
  EXPECT_EQ(model->bytesStillInTrash(), 4096) << "what is left, not what the item was";

  model->startOver();
  finish(&AppModel::removeItemsStillInTrash);
  ASSERT_TRUE(model->reminderRemoval());
  const FollowUpOutcome& again = *model->reminderRemoval();
  EXPECT_EQ(describeRemoval(again.removal).headline, "Nothing was deleted.");
  ASSERT_EQ(again.removal.failures.size(), 1u);
  EXPECT_EQ(again.removal.failures[0].kind, CleanupFailure::Kind::notPermitted);
  EXPECT_EQ(again.bytesLeft(), 4096);
  model->startScan();
  EXPECT_FALSE(model->reminderRemoval()) << "a new scan starts afresh";
}

}  // namespace
}  // namespace tidemark::test
