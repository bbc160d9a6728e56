// SPDX-License-Identifier: GPL-3.0-or-later
// The disk ring: arc colour by how full the disk is, its centre, its easing.
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/kit/busy_indicator.h"
#include "ui/kit/disk_ring_view.h"

namespace tidemark {
namespace {

using style::Colour;

// The colour drawn at the ring's three o'clock point (a quarter of the way round).
QColor colourAtThreeOClock(DiskRingView& ring) {
  const QImage image = ring.grab().toImage();
  const int lineWidth = 22;
  // Aims at the middle of the stroke on the right edge: in a picture 210 pixels wide that is x =
  // 198, y = 105. lineWidth has to match the width given to the DiskRingView under test.
  return image.pixelColor(image.width() - lineWidth / 2 - 1, image.height() / 2);
}

// Each channel may differ by up to 11 of 255, which leaves room for small rendering differences.
// Alpha is not compared.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

TEST(DiskRingView, ArcColourFollowsTheThresholds) {
  // The values sit on both sides of each threshold: 0.75 and 0.9 themselves already belong to the
  // higher colour.
  const std::pair<double, Colour> cases[] = {
      {0.0, Colour::accent},    {0.7499, Colour::accent}, {0.75, Colour::orange},
      {0.8999, Colour::orange}, {0.9, Colour::red},       {1.0, Colour::red},
  };
  for (const auto& [fraction, colour] : cases) EXPECT_EQ(DiskRingView::arcColour(fraction), colour) << fraction;
}

TEST(DiskRingView, DrawsTheUsedPartClockwiseFromTheTop) {
  struct Case {
    DiskSpace disk;
    std::optional<Colour> atThreeOClock;  // absent: only the track there
  };
  // Each disk is total, then available, so {1000, 400} has 600 used, or 0.6. An arc from the top
  // passes three o'clock once the fraction exceeds 0.25.
  const Case cases[] = {
      {{1000, 800}, std::nullopt},    // 0.2: the arc ends before three o'clock
      {{1000, 400}, Colour::accent},  // 0.6
      {{1000, 200}, Colour::orange},  // 0.8
      {{1000, 50}, Colour::red},      // 0.95
      {{1000, 5000}, std::nullopt},   // more available than the total: nothing used
      {{0, 0}, std::nullopt},         // total 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disk.available);
    DiskRingView ring(c.disk, 22, false);
    ring.resize(210, 210);
    const QColor seen = colourAtThreeOClock(ring);
    // Tries each arc colour, so a wrong colour fails as well as a missing one. An empty optional
    // equals none of them, which makes the track-only cases demand three mismatches.
    for (Colour arc : {Colour::accent, Colour::orange, Colour::red}) {
      EXPECT_EQ(near(seen, style::colour(arc, ring.palette())), c.atThreeOClock == arc);
    }
  }
}

TEST(DiskRingView, CentreShowsPercentOrAvailableOrASpinner) {
  DiskRingView compact(DiskSpace{1000, 400}, 7, true);
  auto* percent = compact.findChild<QLabel*>(QStringLiteral("diskRingPercent"));
  ASSERT_TRUE(percent);
  EXPECT_EQ(percent->text(), "60%");
  EXPECT_TRUE(compact.findChild<BusyIndicator*>()->isHidden());

  // The sizes are decimal: 1,500,000,000 bytes read as 1.5 GB, not as a binary 1.4.
  DiskRingView large(DiskSpace{2'000'000'000, 1'500'000'000}, 22, false);
  auto* available = large.findChild<QLabel*>(QStringLiteral("diskRingAvailable"));
  ASSERT_TRUE(available);
  EXPECT_EQ(available->text(), "1.5 GB");
  EXPECT_EQ(large.findChild<QLabel*>(QStringLiteral("diskRingAvailableCaption"))->text(), "available");

  // An absent disk brings the spinner back and hides the figure. isHidden is used because the ring
  // is never shown here, and isVisible would be false for its children either way.
  large.setDisk(std::nullopt);
  EXPECT_FALSE(large.findChild<BusyIndicator*>()->isHidden());
  EXPECT_TRUE(available->isHidden());
  EXPECT_EQ(large.fraction(), 0);
  compact.setDisk(DiskSpace{0, 0});
  EXPECT_EQ(percent->text(), "0%") << "a total of 0 reads as nothing used";
}

TEST(DiskRingView, ChangesEaseTowardsTheNewFraction) {
  DiskRingView ring(DiskSpace{1000, 800}, 7, true);
  ring.resize(54, 54);
  // Shown before the change, so that the move from 0.2 to 0.9 happens on a visible widget.
  ring.show();
  ring.setDisk(DiskSpace{1000, 100});
  EXPECT_DOUBLE_EQ(ring.fraction(), 0.9);
  // Read before any events are processed, so the animation cannot have finished yet.
  EXPECT_LT(ring.shownFraction(), 0.9) << "the arc moves there over time";
  // qWaitFor runs the event loop for up to 3 seconds. The exact comparison requires the animation
  // to land on the target itself, not merely close to it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ring.shownFraction() == 0.9; }, 3000));

  // No events run between this change and the check below, so the new value must be in place as
  // soon as setDisk returns.
  ring.setAnimated(false);
  ring.setDisk(DiskSpace{1000, 500});
  EXPECT_DOUBLE_EQ(ring.shownFraction(), 0.5) << "without motion it jumps";
}

}  // namespace
}  // namespace tidemark
