// SPDX-License-Identifier: GPL-3.0-or-later
// The robot widget: redraws only while shown, rests with reduced motion,
// restarts on a click on its floor, and stays out of assistive technology.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QImage>

#include <gtest/gtest.h>

#include "ui/kit/reduced_motion.h"
#include "ui/screens/cleaning/robot_cleaning_animation.h"

namespace tidemark {
namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returning false lets every event go on to the widget, so counting does not change how it
  // behaves.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(RobotCleaningAnimation, RedrawsOnlyWhileShown) {
  RobotCleaningAnimation robot(false);
  PaintCounter counter;
  robot.installEventFilter(&counter);
  robot.resize(210, 210);
  robot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&robot));
  EXPECT_TRUE(robot.isAnimating());
  // Showing a widget can cause a paint or two by itself; five within two seconds point to a
  // running animation.
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 5; }, 2000));

  robot.hide();
  EXPECT_FALSE(robot.isAnimating());
  // Taken after hiding, so paints from the time on screen are not counted against the hidden
  // widget.
  const int paints = counter.paints;
  QTest::qWait(150);
  EXPECT_EQ(counter.paints, paints);
  EXPECT_GT(robot.elapsed(), 0.05) << "the clock runs on in wall time";
}

TEST(RobotCleaningAnimation, ShowsTheFinishedFloorStillWithReducedMotion) {
  RobotCleaningAnimation robot(true);
  robot.resize(210, 210);
  robot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&robot));
  EXPECT_FALSE(robot.isAnimating());
  // With reduced motion the time stands at a fixed value instead of following the clock.
  EXPECT_EQ(robot.elapsed(), 18.0);
}

TEST(RobotCleaningAnimation, AClickOnTheFloorRestartsTheCleaning) {
  RobotCleaningAnimation robot(false);
  robot.resize(210, 210);
  robot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&robot));
  // Puts 0.3 seconds on the clock, so that a restart can be told from a click that did nothing.
  QTest::qWait(300);

  QTest::mouseClick(&robot, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_GE(robot.elapsed(), 0.3) << "a corner is outside the floor";
  // Halfway across and near the bottom of the 210 by 210 view, which is on the floor. A time below
  // 0.25 afterwards can only follow a restart, as the clock had already passed 0.3.
  QTest::mouseClick(&robot, Qt::LeftButton, {}, QPoint(105, 180));
  EXPECT_LT(robot.elapsed(), 0.25);
}

// At the size it asks for, the floor's shadow fades out inside the view
// instead of ending in a hard edge at its bottom.
TEST(RobotCleaningAnimation, TheFloorShadowFadesOutInsideTheView) {
  RobotCleaningAnimation robot(true);
  robot.resize(robot.sizeHint());
  QImage image(robot.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Leaves out DrawWindowBackground, so the image stays transparent wherever the robot paints
  // nothing and alpha measures the shadow alone. Rendering works without showing the widget.
  robot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const int middle = image.width() / 2;
  EXPECT_LE(image.pixelColor(middle, image.height() - 1).alpha(), 2) << "the bottom row is clear";
  EXPECT_GE(image.pixelColor(middle, image.height() - RobotCleaningFrame::kShadowBelow).alpha(), 8)
      << "the shadow goes on below the floor's frame";
}

TEST(RobotCleaningAnimation, IsHiddenFromAssistiveTechnology) {
  RobotCleaningAnimation robot(false);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&robot);
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->state().invisible);
  EXPECT_FALSE(accessible->state().focusable);
  EXPECT_EQ(robot.focusPolicy(), Qt::NoFocus);
}

// The desktop's own wish for less motion, from the files that hold it.
TEST(ReducedMotion, FollowsTheDesktopSettingsFiles) {
  // One settings file below the configuration folder and the answer expected from it; a null file
  // stands for a desktop without any.
  struct Case {
    const char* file;
    const char* text;
    bool reduced;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n", true},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n", false},
      {"gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=0\n", true},
      {"kdeglobals", "[KDE]\nAnimationDurationFactor=0\n", true},
      {"kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n", false},
  };
  // Null when the variable is not set, which differs from set but empty; the end of the test uses
  // this to put back the exact state.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no files");
    // A new folder for each case, so a file from an earlier one cannot decide the answer.
    QTemporaryDir config;
    if (c.file) {
      const QString path = config.filePath(QString::fromLatin1(c.file));
      // The file may lie in a subfolder such as gtk-3.0, which opening it for writing would not
      // create.
      QDir().mkpath(QFileInfo(path).path());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The file is closed at the end of this block, so its text is on disk before the setting is
      // read.
      file.write(c.text);
    }
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(desktopPrefersReducedMotion(), c.reduced);
  }
  if (saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace tidemark
