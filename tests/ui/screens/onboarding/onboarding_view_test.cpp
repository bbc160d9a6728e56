// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome guide: its two steps, the live access page, a new request for
// the guide, and finishing it.
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/cleaning/robot_cleaning_animation.h"
#include "ui/screens/onboarding/onboarding_view.h"
#include "ui/screens/screen_factory.h"

namespace tidemark {
namespace {

// Drives the guide with real key presses and clicks, then checks the step, the widgets on show and
// the completion flag kept in the stored settings. Each test calls open() before it uses the
// screen, because model and screen are empty until then. A test that changes layout or access does
// so before open(), where the model is made. Settings are shared by the test and the guide, so
// requestGuide() can reach a screen that is already open just by writing to them.
class OnboardingViewTest : public test::ModelTest {
 protected:
  // The guide as the main window builds it, shown in an active window.
  void open() {
    model = makeModel();
    screen.reset(makeOnboardingScreen({*model, settings, false}));
    screen->resize(680, 600);
    screen->show();
    screen->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key tests send to it.
    // A failed ASSERT here leaves only open(), not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  }

  OnboardingView& view() { return *qobject_cast<OnboardingView*>(screen.get()); }

  // The visible widget of that name (pages that went away may linger until deleted).
  template <typename T = QWidget>
  T* shown(const char* name) {
    // Several children may share the name, so hidden ones are passed over; null means that none is
    // on show.
    for (T* w : screen->findChildren<T*>(QLatin1String(name)))
      if (w->isVisible()) return w;
    return nullptr;
  }

  void requestGuide() {
    // Seconds with a millisecond fraction. The growing whole second keeps two requests within one
    // millisecond apart: the first is now + 1, the second now + 2.
    settings.setWelcomeGuideRequestedAt(QDateTime::currentMSecsSinceEpoch() / 1000.0 + ++requests);
  }

  // The order of these fields matters: settings needs the directory's path when it is built, and
  // destruction runs backwards, so the screen goes before the model and settings it was given.
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  std::unique_ptr<AppModel> model;
  std::unique_ptr<QWidget> screen;
  int requests = 0;
};

TEST_F(OnboardingViewTest, ReturnAdvancesThenFinishes) {
  open();
  ASSERT_EQ(screen->objectName(), "onboardingView");
  EXPECT_EQ(view().step(), 0);
  ASSERT_TRUE(shown("welcomePage"));
  EXPECT_TRUE(shown<RobotCleaningAnimation>("robotCleaningAnimation"));
  EXPECT_EQ(shown<QPushButton>("continueButton")->text(), "Continue");

  QTest::keyClick(screen.get(), Qt::Key_Return);
  EXPECT_EQ(view().step(), 1);
  EXPECT_TRUE(shown("accessPage"));
  EXPECT_FALSE(settings.hasCompletedOnboarding());

  // Enter on the keypad must work like Return, and this time the key goes to whichever widget the
  // access page gave the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_TRUE(settings.hasCompletedOnboarding());
}

// Linux asks no such permission, so Continue ends the guide.
TEST_F(OnboardingViewTest, OnALinuxHomeTheGuideHasNoAccessPage) {
  layout = LayoutKind::linuxHome;
  open();
  bool namesComputer = false;
  // findChildren also returns hidden labels, so the wording is checked on pages not on show as
  // well.
  for (QLabel* label : screen->findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains(QStringLiteral("Mac"))) << label->text().toStdString();
    namesComputer = namesComputer || label->text().contains(QStringLiteral("your computer"));
  }
  EXPECT_TRUE(namesComputer);
  QTest::keyClick(screen.get(), Qt::Key_Return);
  EXPECT_TRUE(settings.hasCompletedOnboarding());
  EXPECT_FALSE(shown("accessPage"));
}

TEST_F(OnboardingViewTest, TheAccessPageFollowsTheAccessFlagLive) {
  access.reset();  // probe the file the test controls
  open();
  QTest::mouseClick(shown<QPushButton>("continueButton"), Qt::LeftButton);
  ASSERT_EQ(view().step(), 1);

  EXPECT_TRUE(shown("accessSteps"));
  EXPECT_FALSE(shown("accessGranted"));
  EXPECT_TRUE(shown("openSystemSettingsButton"));
  EXPECT_EQ(shown<QPushButton>("finishButton")->text(), "Continue without access");

  // Creating the file alone changes nothing on the page; the model looks again when told that the
  // application became active. No wait follows, so the page has to change within that call.
  test::makeFile(dir / "TCC.db");
  model->applicationBecameActive();
  EXPECT_FALSE(shown("accessSteps"));
  EXPECT_TRUE(shown("accessGranted"));
  EXPECT_FALSE(shown("openSystemSettingsButton"));
  EXPECT_EQ(shown<QPushButton>("finishButton")->text(), "Continue");

  // Access can also be lost again, and the page must go back to its steps.
  std::filesystem::remove(dir / "TCC.db");
  model->applicationBecameActive();
  EXPECT_TRUE(shown("accessSteps"));
  QTest::mouseClick(shown<QPushButton>("finishButton"), Qt::LeftButton);
  EXPECT_TRUE(settings.hasCompletedOnboarding()) << "finishing without access completes the guide too";
}

TEST_F(OnboardingViewTest, StepsShowTheirNumbers) {
  access = false;
  open();
  view().setStep(1);
  QStringList numbers;
  for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("stepNumber"))) numbers << label->text();
  EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
}

TEST_F(OnboardingViewTest, ANewRequestReturnsToTheWelcomePageWithAFreshRobot) {
  open();
  // QPointer turns null when its object is deleted, which is how the test sees that the old robot
  // is gone.
  QPointer<RobotCleaningAnimation> first = shown<RobotCleaningAnimation>("robotCleaningAnimation");
  // Lets the first robot run for 0.3 s, past the 0.25 limit below, so that one merely kept would
  // fail.
  QTest::qWait(300);
  requestGuide();
  QTest::qWait(1);  // let the old page go
  EXPECT_FALSE(first) << "the robot is made afresh even on the welcome page";
  ASSERT_TRUE(shown<RobotCleaningAnimation>("robotCleaningAnimation"));
  EXPECT_LT(shown<RobotCleaningAnimation>("robotCleaningAnimation")->elapsed(), 0.25);

  QTest::keyClick(screen.get(), Qt::Key_Return);
  ASSERT_EQ(view().step(), 1);
  // The same request from the second step, where it has to go back at once, without a turn of the
  // event loop.
  requestGuide();
  EXPECT_EQ(view().step(), 0);
  EXPECT_TRUE(shown("welcomePage"));
  EXPECT_FALSE(settings.hasCompletedOnboarding());
}

}  // namespace
}  // namespace tidemark
