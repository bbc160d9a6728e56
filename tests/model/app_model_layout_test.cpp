// SPDX-License-Identifier: GPL-3.0-or-later
// The home's layout as the model chooses and uses it.
#include "model/app_model.h"
#include "model/refusal_text.h"

#include "model_fixture.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;
namespace fs = std::filesystem;

// Checks how the model settles on a home layout and what follows from it: the catalogue file, the
// disk access answer, which rules yield to running programs, the places a cleanup refuses and the
// wording of a refusal. SetUp() clears the preset layout and access, so the choice falls to the
// stored setting and the home. Tests of the choice use makeShippedModel(), which lets the layout
// pick the catalogue; the scan and cleanup tests use makeModel(). Fields such as layout and
// storedLayout must be set before the model is made, because its options are built at that point.
class ModelLayout : public ModelTest {
 protected:
  void SetUp() override {
    layout = std::nullopt;  // as the home looks
    access = std::nullopt;  // probed: no TCC.db, so the probe says no
  }

  // Empty stands for a user who has made no choice. makeShippedModel() copies it, so a later
  // change reaches the next model and not one already made.
  std::optional<LayoutKind> storedLayout;

  // With rulesFile empty the model fills in the catalogue that goes with its layout, and the tests
  // read the outcome back from options().rulesFile.
  std::unique_ptr<AppModel> makeShippedModel() {
    AppModelOptions options = modelOptions();
    options.rulesFile.clear();
    options.storedLayout = storedLayout;
    return std::make_unique<AppModel>(options);
  }
};

// Asked for, a macOS home is read as one: its catalogue and the access probe.
TEST_F(ModelLayout, TheStoredChoiceMakesAMacosHome) {
  // The home stays bare, without a Library folder, so that nothing but the stored setting can make
  // it a macOS home.
  fs::create_directories(home());
  storedLayout = LayoutKind::macosHome;
  const auto model = makeShippedModel();
  EXPECT_EQ(model->layout().kind, LayoutKind::macosHome);
  EXPECT_EQ(model->layoutChoice().source, LayoutSource::storedSetting);
  EXPECT_EQ(model->options().rulesFile.filename(), "rules.json");
  // This answer tells the layouts apart: the same bare home read as a Linux home reports true.
  EXPECT_FALSE(model->hasFullDiskAccess());
}

// Unasked, even a home as a Mac leaves it stays a Linux home; the model
// knows to mention it.
TEST_F(ModelLayout, AHomeWithALibraryFolderStaysALinuxHome) {
  fs::create_directories(home() / "Library/Caches/foo");
  fs::create_directories(home() / "Library/Preferences");
  const auto model = makeShippedModel();
  EXPECT_EQ(model->layout().kind, LayoutKind::linuxHome);
  EXPECT_EQ(model->options().rulesFile.filename(), "rules-linux.json");
  EXPECT_TRUE(model->layoutChoice().homeLooksLikeMacos);
}

// Nothing to grant where the system has no such permission.
TEST_F(ModelLayout, AnyOtherHomeIsALinuxHome) {
  fs::create_directories(home());
  const auto model = makeShippedModel();
  EXPECT_EQ(model->layout().kind, LayoutKind::linuxHome);
  EXPECT_EQ(model->options().rulesFile.filename(), "rules-linux.json");
  EXPECT_TRUE(model->hasFullDiskAccess());
  EXPECT_STREQ(model->layout().texts.alreadyTidy, "Your computer is already tidy!");
}

// The stored choice and the option are set to opposite values both times, so the test cannot pass
// because the two happen to agree.
TEST_F(ModelLayout, TheOptionWinsOverTheStoredChoice) {
  fs::create_directories(home() / "Library/Preferences");
  storedLayout = LayoutKind::macosHome;
  layout = LayoutKind::linuxHome;
  EXPECT_EQ(makeShippedModel()->layout().kind, LayoutKind::linuxHome);
  storedLayout = LayoutKind::linuxHome;
  layout = LayoutKind::macosHome;
  const auto model = makeShippedModel();
  EXPECT_EQ(model->layout().kind, LayoutKind::macosHome);
  EXPECT_EQ(model->layoutChoice().source, LayoutSource::option);
}

TEST_F(ModelLayout, ARuleWaitsWhileItsProgramRuns) {
  makeFile(home() / ".cache/browser/x", 8192);
  makeFile(home() / ".cache/other/y", 8192);
  // The two rules yield in different ways. skipWhileRunning holds back the whole browser rule,
  // while skipRunningApps drops the items that match a running program. The second rule excludes
  // the browser folder, so "other" is the one item it can offer.
  writeRules({R"({"id":"browser","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren",
                  "paths":["$XDG_CACHE_HOME/browser"],"skipWhileRunning":["Browser"]})",
              R"({"id":"other","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren",
                  "paths":["~/.cache"],"skipRunningApps":true,"excludeNames":["browser"]})"});
  layout = LayoutKind::linuxHome;
  // The rule says Browser and the process is called browser: the match ignores case.
  apps->processes = {"browser"};
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  ASSERT_EQ(model->results().size(), 1u);
  EXPECT_EQ(model->results()[0].id(), "other");

  // The same model scans again, since the processes are read anew for a scan. Now the second rule
  // loses its single item and drops out of the results, and the browser rule is back.
  apps->processes = {"other"};
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  ASSERT_EQ(model->results().size(), 1u);
  EXPECT_EQ(model->results()[0].id(), "browser");
}

// The cleaner checks the layout's protected places again before it moves.
TEST_F(ModelLayout, ACleanupRefusesTheLinuxProtectedPlaces) {
  makeFile(home() / ".ssh/id_ed25519");
  makeFile(home() / ".config/app/settings.ini");
  layout = LayoutKind::linuxHome;
  auto model = makeModel();
  // The items go straight to runCleanup() without a scan, so no scan rule can have filtered them
  // out first. One is a file in a protected folder, the other a whole folder below .config.
  model->runCleanup(
      {{{home() / ".ssh/id_ed25519", "id_ed25519", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}},
       {{home() / ".config/app", "app", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}}});
  // A cleanup that refuses everything still ends in the summary phase with a report, where the
  // refusals are listed as failures.
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  const CleanupReport& report = *model->lastReport();
  EXPECT_TRUE(report.trashed.empty());
  ASSERT_EQ(report.failures.size(), 2u);
  for (const auto& failure : report.failures) EXPECT_EQ(failure.kind, CleanupFailure::Kind::protected_) << failure.path;
  EXPECT_TRUE(fs::exists(home() / ".ssh/id_ed25519"));
}

TEST_F(ModelLayout, ARefusedMoveIsExplainedForTheLayout) {
  makeFile(home() / "Downloads/a.iso");
  // One failure is worded for both layouts, so the layout alone makes the difference. Advice about
  // Full Disk Access would send a Linux user looking for a setting that is not there.
  const CleanupFailure failure{(home() / "Downloads/a.iso").string(), "Operation not permitted",
                               CleanupFailure::Kind::notPermitted};
  EXPECT_EQ(notPermittedText(failure, HomeLayout::macos()),
            "macOS didn't allow this. Giving Full Disk Access may help.");
  const QString linux = notPermittedText(failure, HomeLayout::linuxDesktop(home()));
  EXPECT_TRUE(linux.startsWith("Linux didn't allow this")) << linux.toStdString();
  EXPECT_FALSE(linux.contains("Full Disk Access"));
}

}  // namespace
}  // namespace tidemark::test
