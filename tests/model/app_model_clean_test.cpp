#include "clean/history.h"
#include "model/app_model.h"
#include "model_fixture.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;

class ModelClean : public ModelTest {
 protected:
  void SetUp() override {
    makeFile(home() / "Library/Caches/a/x", 8192);
    makeFile(home() / "Library/Caches/b/y", 4096);
    makeFile(home() / ".Trash/old/z", 4096);
    writeRules({rule("caches", "~/Library/Caches"), rule("trash", "~/.Trash", "review", "deletePermanently")});
    model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
  }

  std::unique_ptr<AppModel> model;
};

TEST_F(ModelClean, EmptySelectionDoesNothing) {
  for (const auto& result : model->results()) model->setCategorySelected(result, false);
  model->cleanSelection();
  EXPECT_EQ(model->phase(), Phase::results);
  EXPECT_FALSE(model->lastReport());
}

TEST_F(ModelClean, CleanupRunsFromSelectionToSummaryAndIsRecorded) {
  model->setCategorySelected(model->results()[1], true);
  model->cleanSelection();
  EXPECT_EQ(model->phase(), Phase::cleaning);
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));

  const CleanupReport& report = *model->lastReport();
  EXPECT_EQ(report.trashed.size(), 2u);  // the safe category, moved in results order
  EXPECT_EQ(report.trashed[0].originalPath, (home() / "Library/Caches/a").string());
  EXPECT_GT(report.deletedBytes, 0);  // the Trash item went for good
  EXPECT_TRUE(report.failures.empty()) << report.failures[0].reason;
  EXPECT_FALSE(std::filesystem::exists(home() / ".Trash/old"));
  EXPECT_EQ(loadHistory(dir / "history.json").size(), 1u);
  EXPECT_FALSE(model->historyWriteFailed());
  EXPECT_EQ(model->results().size(), 2u);  // the results screen keeps its data
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 2; }, 5000));
  EXPECT_EQ(model->bytesStillInTrash(), report.trashed[0].size + report.trashed[1].size);
}

TEST_F(ModelClean, RestoreExcludesRemovalAndTheReverse) {
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->restoreLastCleanup();
  model->removeLastCleanupFromTrash();  // refused while the restore runs, and after it
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  QTest::qWait(100);
  EXPECT_EQ(*model->lastReport()->restoredCount, 2);
  EXPECT_FALSE(model->lastReport()->trashEmptied);
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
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
  QSignalSpy flagged(model.get(), &AppModel::historyWriteFailedChanged);
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  EXPECT_TRUE(model->historyWriteFailed());
  EXPECT_EQ(flagged.count(), 1);
  ASSERT_EQ(model->lastReport()->trashed.size(), 2u);

  model->restoreLastCleanup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 5000));
  EXPECT_EQ(*model->lastReport()->restoredCount, 2);
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
  EXPECT_TRUE(model->historyWriteFailed());  // still about the report shown

  model->startOver();
  EXPECT_FALSE(model->historyWriteFailed());
  EXPECT_EQ(flagged.count(), 2);
}

TEST_F(ModelClean, StartOverClearsTheReportAndReloadsTheTrashList) {
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->startOver();
  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_FALSE(model->lastReport());
  EXPECT_TRUE(model->results().empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 2; }, 5000));
}

}  // namespace
}  // namespace tidemark::test
