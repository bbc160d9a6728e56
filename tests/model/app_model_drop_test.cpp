// SPDX-License-Identifier: GPL-3.0-or-later
#include "held_cleaner_calls.h"
#include "model/app_model.h"
#include "model_fixture.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;

// Follows files dropped on the model from inspection through a review to a confirmed cleanup, and
// checks when each step is refused. handleDrop starts an inspection that ends in a DropReview;
// confirmDropReview turns the chosen paths into a cleanup, which runs to the summary phase like
// any other. An open review blocks scans and further drops until it is confirmed or dismissed. The
// last tests cover finding and quitting running apps, where completion is told through a callback.
class ModelDrop : public ModelTest {
 protected:
  void SetUp() override {
    // Must be set before makeModel so that the model's cleaner calls go through the object the
    // tests can hold.
    cleanerCalls = held;  // holds nothing unless a test says so
    writeRules({rule("caches", "~/Library/Caches")});
    makeBundle(home() / "Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
    // The folder name equals the bundle identifier above. That is how dropping the app also brings
    // this cache into the review.
    makeFile(home() / "Library/Caches/com.example.editor/c", 4096);
    makeFile(home() / "Documents/old/notes", 4096);
    model = makeModel();
  }
  // A test that fails early may leave a call held. Releasing here, before the members are
  // destroyed, keeps that call from staying blocked.
  void TearDown() override { held->releaseAll(); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If no review
  // arrives, the caller gets an empty one.
  DropReview inspect(const std::vector<std::filesystem::path>& urls) {
    model->handleDrop(urls);
    EXPECT_TRUE(model->isInspectingDrop());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isInspectingDrop(); }, 5000));
    return model->dropReview().value_or(DropReview{});
  }

  // Declared before the model, so it is destroyed after it.
  std::shared_ptr<HeldCleanerCalls> held = std::make_shared<HeldCleanerCalls>();
  std::unique_ptr<AppModel> model;
};

TEST_F(ModelDrop, ConfirmedReviewBecomesTrashTasksInGroupAndEntryOrder) {
  // The folder is dropped first on purpose: the app group still comes first in the review and in
  // the report.
  const DropReview review = inspect({home() / "Documents/old", home() / "Applications/Editor.app"});
  ASSERT_EQ(review.groups.size(), 2u);
  EXPECT_EQ(review.groups[1].id, "files");

  model->confirmDropReview(review, review.preselectedURLs());
  EXPECT_FALSE(model->dropReview());
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  const auto& trashed = model->lastReport()->trashed;
  // Two dropped paths give three tasks, since the app brings its cache folder along.
  ASSERT_EQ(trashed.size(), 3u);
  EXPECT_EQ(trashed[0].originalPath, (home() / "Applications/Editor.app").string());
  EXPECT_EQ(trashed[1].originalPath, (home() / "Library/Caches/com.example.editor").string());
  EXPECT_EQ(trashed[2].originalPath, (home() / "Documents/old").string());
  EXPECT_TRUE(model->lastReport()->failures.empty());
}

// What is confirmed is what was reviewed: a folder put in place of a reviewed
// one meanwhile is not the one to go.
TEST_F(ModelDrop, ReviewedItemSwappedForAnotherIsLeftWhereItIs) {
  const DropReview review = inspect({home() / "Applications/Editor.app"});
  const std::filesystem::path leftover = home() / "Library/Caches/com.example.editor";
  // The reviewed folder is moved aside, not deleted, and a new one takes its path. The path and
  // name still match the review, but the folder is another one, with 3 << 20 = 3,145,728 bytes in
  // place of 4096.
  std::filesystem::rename(leftover, home() / "Library/Caches/reviewed");
  makeFile(leftover / "big", 3 << 20);

  model->confirmDropReview(review, review.preselectedURLs());
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  const CleanupReport& report = *model->lastReport();
  ASSERT_EQ(report.trashed.size(), 1u);
  EXPECT_EQ(report.trashed[0].originalPath, (home() / "Applications/Editor.app").string());
  // Comparing the whole list also shows that the app, which did not change, caused no failure of
  // its own.
  const std::vector<CleanupFailure> failures{
      {leftover.string(), "changed since the scan", CleanupFailure::Kind::other}};
  EXPECT_EQ(report.failures, failures);
  EXPECT_TRUE(std::filesystem::exists(leftover / "big"));
}

TEST_F(ModelDrop, EmptyConfirmationOnlyClosesTheReview) {
  const DropReview review = inspect({home() / "Documents/old"});
  model->confirmDropReview(review, {});
  EXPECT_FALSE(model->dropReview());
  EXPECT_EQ(model->phase(), Phase::idle);
}

TEST_F(ModelDrop, DropsAreRefusedWhileBusyAndWithoutFiles) {
  model->handleDrop({"relative/path"});
  EXPECT_FALSE(model->isInspectingDrop());

  model->startScan();
  ASSERT_EQ(model->phase(), Phase::scanning);
  EXPECT_FALSE(model->canAcceptDrop());
  model->handleDrop({home() / "Documents/old"});
  EXPECT_FALSE(model->isInspectingDrop());
  ASSERT_TRUE(waitForPhase(*model, Phase::results));

  // Results on screen do not block a drop, unlike a running scan.
  model->handleDrop({home() / "Documents/old"});
  EXPECT_FALSE(model->canAcceptDrop());
  model->handleDrop({home() / "Applications/Editor.app"});  // a second drop while inspecting
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->dropReview().has_value(); }, 5000));
  // Had the second drop been taken, the review would hold an app group, either added or in place
  // of "files".
  EXPECT_EQ(model->dropReview()->groups.size(), 1u);
  EXPECT_EQ(model->dropReview()->groups[0].id, "files");
}

// A scan started meanwhile would make the review's cleanup impossible, and
// a second drop would replace the review the user is reading.
TEST_F(ModelDrop, NothingElseStartsWhileAReviewWaitsForItsAnswer) {
  QSignalSpy scanAllowed(model.get(), &AppModel::canScanChanged);
  QSignalSpy dropAllowed(model.get(), &AppModel::canAcceptDropChanged);
  const DropReview review = inspect({home() / "Documents/old"});
  ASSERT_TRUE(model->dropReview());
  EXPECT_FALSE(model->canScan());
  EXPECT_FALSE(model->canAcceptDrop());
  // Taken while the review is open, so that the later checks count only what dismissing it
  // changes: exactly one signal each.
  const auto scanChanges = scanAllowed.count();
  const auto dropChanges = dropAllowed.count();
  EXPECT_GE(scanChanges, 1);

  model->startScan();
  EXPECT_EQ(model->phase(), Phase::idle);
  model->handleDrop({home() / "Applications/Editor.app"});
  EXPECT_FALSE(model->isInspectingDrop());
  EXPECT_EQ(model->dropReview()->id, review.id);

  model->dismissDropReview();
  EXPECT_TRUE(model->canScan());
  EXPECT_TRUE(model->canAcceptDrop());
  EXPECT_EQ(scanAllowed.count(), scanChanges + 1);
  EXPECT_EQ(dropAllowed.count(), dropChanges + 1);
  model->startScan();
  EXPECT_EQ(model->phase(), Phase::scanning);
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
}

TEST_F(ModelDrop, AReviewWhoseCleanupCannotStartStaysOpen) {
  const DropReview review = inspect({home() / "Documents/old"});
  held->hold(HeldCleanerCalls::Call::clean);
  const std::filesystem::path cache = home() / "Library/Caches/com.example.editor";
  // Started directly, with a task built by hand, because the open review bars the usual way
  // through a scan. The held clean call then keeps the phase at cleaning for as long as the test
  // needs.
  model->runCleanup({{{cache, "com.example.editor", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}}});
  ASSERT_EQ(model->phase(), Phase::cleaning);

  model->confirmDropReview(review, review.preselectedURLs());
  ASSERT_TRUE(model->dropReview()) << "the choice is not dropped without a word";
  EXPECT_EQ(model->dropReview()->id, review.id);
  EXPECT_TRUE(QTest::qWaitFor([&] { return held->started(HeldCleanerCalls::Call::clean) == 1; }, 5000));
  // Checked again after the event loop has run, in case the review were closed late.
  EXPECT_TRUE(model->dropReview());

  held->releaseAll();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  model->confirmDropReview(review, review.preselectedURLs());
  EXPECT_FALSE(model->dropReview());
  // The phase was already summary before this confirmation. The second started call shows that the
  // summary awaited next belongs to the new cleanup.
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(HeldCleanerCalls::Call::clean) == 2; }, 5000));
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  EXPECT_FALSE(std::filesystem::exists(home() / "Documents/old"));
}

TEST_F(ModelDrop, OnlySelectedAppGroupsAreQuit) {
  const DropReview review = inspect({home() / "Applications/Editor.app"});
  apps->add("com.example.editor", "Editor");
  // Two running copies of one app are both to be quit, hence the expected size of 2.
  apps->add("com.example.editor", "Editor");
  apps->add("com.example.other", "Other");
  EXPECT_EQ(model->runningAppsToQuit(review, review.preselectedURLs()).size(), 2u);
  // With only the leftover cache chosen, the app itself stays, so there is no reason to quit it.
  EXPECT_TRUE(model->runningAppsToQuit(review, {home() / "Library/Caches/com.example.editor"}).empty());
}

TEST_F(ModelDrop, QuitAppsReturnsAtOnceWhenEveryAppQuits) {
  quitInterval = std::chrono::minutes(1);  // any wait at all would time out
  // The model from SetUp was made before the interval was changed, so a new one is needed. One
  // wait of 60 seconds would overrun the 5-second limit below.
  auto slowPolling = makeModel();
  apps->add("com.example.a", "A");
  bool done = false;
  slowPolling->quitApps(apps->list(), [&] { done = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
  EXPECT_TRUE(apps->list().empty());
}

TEST_F(ModelDrop, QuitAppsGivesUpAfterTheBoundedWait) {
  const RunningApp stubborn = apps->add("com.example.b", "B");
  apps->refusing.insert(stubborn.pid);
  bool done = false;
  model->quitApps({stubborn}, [&] { done = true; });
  // The callback must not come from within quitApps itself while an app is still running.
  EXPECT_FALSE(done);
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
  EXPECT_EQ(apps->terminateRequests, (std::vector<pid_t>{stubborn.pid}));  // asked once, never forced
  EXPECT_FALSE(apps->isTerminated(stubborn));
}

}  // namespace
}  // namespace tidemark::test
