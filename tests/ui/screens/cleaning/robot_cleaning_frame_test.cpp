// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaning robot's figures and a few pixels of chosen moments.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/screens/cleaning/robot_cleaning_frame.h"

namespace tidemark {
namespace {

using Frame = RobotCleaningFrame;

const QSize kFrame(210, 210);
const QColor kAccent(0, 122, 255);

QImage render(double elapsed, const QTransform& transform = {}) {
  QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setTransform(transform);
  Frame{elapsed, kAccent}.paint(painter, kFrame);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Floor units to the pixel they are drawn at in the test frame.
QPoint pixelAt(QPointF floorPoint) {
  const double r = Frame::floorRadius(kFrame);
  return {static_cast<int>(std::floor(105 + floorPoint.x() * r)),
          static_cast<int>(std::floor(105 - floorPoint.y() * r))};
}

// Dust is the only brown thing on the floor: red well above blue.
bool looksDusty(const QColor& c) { return c.red() - c.blue() > 15; }

TEST(RobotDust, HasTheLayoutEveryLaunchGets) {
  const auto& dust = Frame::dust();
  ASSERT_EQ(dust.size(), 70u);
  EXPECT_EQ(&dust, &Frame::dust()) << "laid out once";
  EXPECT_EQ(std::count_if(dust.begin(), dust.end(), [](const Frame::Dust& d) { return d.cleanedAt == 0; }), 4);
  const auto last = std::max_element(
      dust.begin(), dust.end(), [](const Frame::Dust& a, const Frame::Dust& b) { return a.cleanedAt < b.cleanedAt; });
  EXPECT_NEAR(last->cleanedAt, 0.722, 1e-9);
  EXPECT_NEAR(dust[0].position.x(), -0.7998, 5e-5);
  EXPECT_NEAR(dust[0].position.y(), -0.3984, 5e-5);
  EXPECT_NEAR(dust[0].size, 0.0414, 5e-5);
  EXPECT_NEAR(dust[0].cleanedAt, 0.068, 1e-9);
  for (const Frame::Dust& d : dust) {
    const double r = std::hypot(d.position.x(), d.position.y());
    EXPECT_TRUE(r >= 0.16 && r < 0.914 && d.size >= 0.022 && d.size < 0.048) << r << " " << d.size;
  }
}

TEST(RobotPath, LapsTheEdgeThenSpiralsIn) {
  struct Case {
    double t;
    QPointF point;
  };
  const Case cases[] = {
      {-1, {0, 0.76}},   {0, {0, 0.76}},     {0.055, {-0.76, 0}}, {0.11, {0, -0.76}},
      {0.22, {0, 0.76}}, {0.61, {0, -0.38}}, {1, {0, 0}},         {3, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const QPointF p = Frame::pathPoint(c.t);
    EXPECT_NEAR(p.x(), c.point.x(), 1e-9);
    EXPECT_NEAR(p.y(), c.point.y(), 1e-9);
  }
}

TEST(RobotFrame, SizesFollowTheFrame) {
  EXPECT_DOUBLE_EQ(Frame::floorRadius(kFrame), 95);
  EXPECT_NEAR(Frame::robotRadius(kFrame), 18.05, 1e-12);
  EXPECT_DOUBLE_EQ(Frame::floorRadius(QSizeF(300, 120)), 50);

  const QImage still = render(Frame::kDuration);
  EXPECT_EQ(still.pixelColor(105, 11).alpha(), 255) << "floor edge at the top";
  EXPECT_EQ(still.pixelColor(11, 105).alpha(), 255) << "floor edge at the left";
  EXPECT_LT(still.pixelColor(105, 7).alpha(), 30) << "only a faint shadow above";
  EXPECT_LT(still.pixelColor(6, 105).alpha(), 30) << "only a faint shadow beside";
  EXPECT_GT(still.pixelColor(105, 206).alpha(), still.pixelColor(105, 4).alpha()) << "the shadow falls downwards";
  EXPECT_EQ(still.pixelColor(0, 0).alpha(), 0) << "the corners stay transparent";
}

// The largest difference of any channel between two pictures, outside a circle.
int largestDifference(const QImage& a, const QImage& b, QPointF outside, double radius) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (std::hypot(x - outside.x(), y - outside.y()) < radius) continue;
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
    }
  return largest;
}

// The floor and trail are kept between frames: whatever came before, a
// moment draws the same picture, and the same as drawn afresh.
TEST(RobotFrame, TheSameMomentDrawsTheSamePicture) {
  const QImage first = render(9);
  for (double elapsed : {0.0, 3.3, 12.75, 18.0, 25.5, 9.0}) {
    SCOPED_TRACE(elapsed);
    EXPECT_EQ(render(elapsed), render(elapsed));
  }
  EXPECT_EQ(render(9), first) << "after earlier and later moments";
  EXPECT_NE(render(3.3), render(3.4));
  EXPECT_NE(render(25.5), render(25.7)) << "the sparkles keep twinkling";

  // A painter that shears (by a hair) gets everything drawn directly. Its
  // thin strokes take another road through the rasterizer: the robot is left
  // out and a few levels allowed; a stale floor or trail differs by tens.
  const QTransform hair(1, 1e-9, 0, 1, 0, 0);
  for (double elapsed : {0.0, 9.0, 18.0}) {
    SCOPED_TRACE(elapsed);
    const QPointF robot = pixelAt(Frame::pathPoint(elapsed / Frame::kDuration));
    EXPECT_LE(largestDifference(render(elapsed, hair), render(elapsed), robot, 2 * Frame::robotRadius(kFrame)), 8);
  }
}

// What a user who asked for reduced motion sees: the finished floor.
TEST(RobotFrame, TheFinishedFloorHasAFullTrailNoDustAndTheRobotInTheMiddle) {
  const QImage start = render(0);
  const QImage still = render(Frame::kDuration);

  const QPoint robotStart = pixelAt(Frame::pathPoint(0));
  for (const Frame::Dust& d : Frame::dust()) {
    const QPointF away = d.position - Frame::pathPoint(0);
    if (std::hypot(away.x(), away.y()) < 0.3) continue;  // under the robot at the start
    EXPECT_TRUE(looksDusty(start.pixelColor(pixelAt(d.position)))) << d.position.x() << "," << d.position.y();
    EXPECT_FALSE(looksDusty(still.pixelColor(pixelAt(d.position)))) << d.position.x() << "," << d.position.y();
  }

  // The trail, white at 0.55, brightens the floor all along the road.
  for (double t : {0.05, 0.11, 0.3, 0.5, 0.7}) {
    SCOPED_TRACE(t);
    const QPoint p = pixelAt(Frame::pathPoint(t) * 1.02);  // beside dust the path may pass through
    const int floor = start.pixelColor(p).lightness();
    EXPECT_NEAR(still.pixelColor(p).lightness(), floor + 0.55 * (255 - floor), 4);
  }

  // The robot: at the top at first, then on the dock, its dark sensor dome
  // over the centre.
  const QColor dome = QColor::fromRgbF(0.17, 0.23, 0.29);
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
  };
  EXPECT_TRUE(near(still.pixelColor(105, 105), dome)) << still.pixelColor(105, 105).name().toStdString();
  EXPECT_TRUE(near(start.pixelColor(robotStart), dome)) << start.pixelColor(robotStart).name().toStdString();
  EXPECT_TRUE(near(start.pixelColor(105, 105), QColor::fromRgbF(0.9, 0.9, 0.9)));

  // No sparkle yet at exactly the end; a moment later the first one shines.
  const QPoint sparkle(static_cast<int>(105 + 0.45 * 95), static_cast<int>(105 - 0.5 * 95));
  auto blueish = [](const QColor& c) { return c.blue() - c.red() > 60; };
  EXPECT_FALSE(blueish(still.pixelColor(sparkle)));
  EXPECT_TRUE(blueish(render(Frame::kDuration + 1).pixelColor(sparkle)));
}

// Once done, only the sparkles move: the robot and its brush rest.
TEST(RobotFrame, NothingButTheSparklesMovesAfterTheCleaning) {
  const QRect robot(79, 79, 52, 52);
  EXPECT_EQ(render(Frame::kDuration).copy(robot), render(Frame::kDuration + 1.3).copy(robot));
}

}  // namespace
}  // namespace tidemark
