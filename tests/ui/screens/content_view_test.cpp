// SPDX-License-Identifier: GPL-3.0-or-later
// The main window shows the welcome guide until it is completed, then the
// screen of the model's phase.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/content_view.h"

namespace tidemark {
namespace {

// Follows one ContentView through the guide and a scan, telling screens apart by object name. An
// unfinished guide wins over everything; only once it is completed does the model's phase choose
// the screen.
class ContentViewTest : public test::ModelTest {
 protected:
  QString screenName(const ContentView& view) {
    // Without a screen the name is empty, so a comparison fails instead of crashing.
    return view.currentScreen() ? view.currentScreen()->objectName() : QString();
  }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(ContentViewTest, FollowsOnboardingThenThePhase) {
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto model = makeModel();
  ContentView view({*model, settings, true});

  EXPECT_EQ(screenName(view), "onboardingView");
  model->startScan();
  EXPECT_EQ(screenName(view), "onboardingView") << "the guide stays until it is finished";

  settings.setHasCompletedOnboarding(true);
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  EXPECT_EQ(screenName(view), "resultsView");

  model->startOver();
  EXPECT_EQ(screenName(view), "homeView");
  // Clearing the setting brings the guide back at once, with no event loop run in between.
  settings.setHasCompletedOnboarding(false);
  EXPECT_EQ(screenName(view), "onboardingView");
}

}  // namespace
}  // namespace tidemark
