// The follow-ups of a report (Undo, Remove from Trash Now) and the reminder's
// removal, with a cleaner the tests hold back to finish calls late.
#include <QThreadPool>

#include "model/app_model.h"
#include "held_cleaner_calls.h"
#include "model_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Calls, ModelLateFollowUp,
                         ::testing::Values(LateFollowUp{"Undo", Call::restore, &AppModel::restoreLastCleanup,
                                                        [](const CleanupReport& r) { return r.restoredCount == 1; }},
                                           LateFollowUp{"RemoveFromTrashNow", Call::removeFromTrash,
                                                        &AppModel::removeLastCleanupFromTrash,
                                                        [](const CleanupReport& r) {
                                                          return r.trashEmptied && r.deletedBytes > 0;
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
}  // namespace tidemark::test
