// SPDX-License-Identifier: GPL-3.0-or-later
// Dropped Linux apps through the model: quitting them, the Trash moves, the
// Flatpak uninstall and Undo.
#include "model/app_model.h"
#include "model_fixture.h"
#include "platform/apps/flatpak_uninstall.h"
#include "support/linux_apps_home.h"
#include "support/linux_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;
using Phase = AppModel::Phase;

// Takes dropped Linux apps through the model, from the drop to the summary, in a home and system
// root laid out by LinuxAppsHome. inspect() drops paths and waits for the review, the test chooses
// which of the reviewed paths are ticked, and confirmDropReview() carries them out up to the
// summary phase. A running app is quit between the review and the confirmation. SetUp() writes an
// empty catalogue and leaves out the fake process list, so that a program the test starts can
// really be found and ended.
class ModelLinuxDrop : public ModelTest {
 protected:
  void SetUp() override {
    writeRules({});
    layout = LayoutKind::linuxHome;
    apps = nullptr;  // the real process table
  }

  // Environment variables and system paths lead into the fixture, so the outcome does not hang on
  // the apps installed on the machine. The lambda holds a pointer to the test object, which must
  // outlive the model.
  std::unique_ptr<AppModel> makeLinuxModel() {
    AppModelOptions options = modelOptions(fixture.home());
    options.environment = [this](const char* name) { return fixture.variable(name); };
    options.systemRoot = fixture.system();
    return std::make_unique<AppModel>(std::move(options));
  }

  // The inspection goes on after handleDrop() returns, hence the wait. A timeout is recorded as a
  // failure without ending the test; an absent review becomes an empty one, so callers can go on
  // to their own checks.
  DropReview inspect(AppModel& model, const std::vector<fs::path>& urls) {
    model.handleDrop(urls);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isInspectingDrop(); }, 10000));
    return model.dropReview().value_or(DropReview{});
  }

  // dir comes from the base class, so it is ready when this initialiser runs, and the files stand
  // before SetUp().
  LinuxAppsHome fixture{dir / "linux"};
};

TEST_F(ModelLinuxDrop, TickedFlatpakIsUninstalledByItsReviewedIdAndKeptOutOfTheHistory) {
  auto model = makeLinuxModel();
  const DropReview review = inspect(*model, {fixture.paintLauncher()});
  ASSERT_EQ(review.groups.size(), 1u);
  // The launcher was dropped, but the tick is on the app's folder: that path in the confirmed set
  // is what asks for the uninstall.
  model->confirmDropReview(review, {fixture.paintFolder()});
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));

  EXPECT_EQ(readText(fixture.flatpakArguments()), "uninstall\n--user\n--noninteractive\norg.example.Paint\n");
  const std::vector<FlatpakUninstall> expected{{"org.example.Paint", "Paint", true, ""}};
  EXPECT_EQ(model->lastUninstalls(), expected);
  // An uninstall moves nothing to the Trash, so there is nothing to put back and no history file
  // is written.
  EXPECT_TRUE(model->lastReport()->trashed.empty());
  EXPECT_FALSE(fs::exists(dir / "history.json"));
}

TEST_F(ModelLinuxDrop, UntickedFlatpakIsNeverUninstalled) {
  auto model = makeLinuxModel();
  const DropReview review = inspect(*model, {fixture.paintFolder()});
  // The app stays installed unless ticked, so nothing of it starts ticked.
  EXPECT_TRUE(review.preselectedURLs().empty());
  // Ticking the data folder alone moves it to the Trash like an ordinary item. The app's own
  // folder is not in the set, so flatpak is not run and its arguments file does not appear.
  model->confirmDropReview(review, {fixture.home() / ".var/app/org.example.Paint"});
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));

  EXPECT_FALSE(fs::exists(fixture.flatpakArguments()));
  EXPECT_TRUE(model->lastUninstalls().empty());
  ASSERT_EQ(model->lastReport()->trashed.size(), 1u);
  EXPECT_EQ(model->lastReport()->trashed[0].originalPath, (fixture.home() / ".var/app/org.example.Paint").string());
}

TEST_F(ModelLinuxDrop, RunningAppImageIsQuitThenUndoBringsEverythingBack) {
  const RunningProgram zap(fixture.zapAppImage().parent_path(), fixture.zapAppImage().filename().string());
  ASSERT_TRUE(zap.running());
  auto model = makeLinuxModel();
  const DropReview review = inspect(*model, {fixture.zapAppImage()});
  const auto selection = review.preselectedURLs();
  std::vector<RunningApp> running = model->runningAppsToQuit(review, selection);
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].bundleURL, fixture.zapAppImage());
  // Quitting follows the ticks: with nothing ticked there is nothing to quit, although the program
  // is still running.
  EXPECT_TRUE(model->runningAppsToQuit(review, {}).empty());

  bool quit = false;
  // The callback writes to a local variable, so the test has to wait for it before going on.
  model->quitApps(running, [&] { quit = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, 10000));
  EXPECT_TRUE(model->options().runningApps->isTerminated(running[0]));

  model->confirmDropReview(review, selection);
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  // Three items go: the AppImage, its launcher and its icon.
  EXPECT_EQ(model->lastReport()->trashed.size(), 3u);
  for (const fs::path& gone : {fixture.zapAppImage(), fixture.zapLauncher(), fixture.zapIcon()}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
  }
  model->restoreLastCleanup();
  // restoredCount has no value until the restore has finished, which makes it the thing to wait
  // for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->restoredCount.has_value(); }, 10000));
  for (const fs::path& back : {fixture.zapAppImage(), fixture.zapLauncher(), fixture.zapIcon()}) {
    EXPECT_TRUE(fs::exists(back)) << back;
  }
  EXPECT_TRUE(fs::exists(fixture.home() / ".config/Zap"));  // found by name only, never ticked
}

}  // namespace
}  // namespace tidemark::test
