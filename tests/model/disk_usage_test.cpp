// SPDX-License-Identifier: GPL-3.0-or-later
// How full the disk is, as the ring, the tray label and its warning see it.
#include <gtest/gtest.h>

#include "model/disk_usage.h"

namespace tidemark {
namespace {

// Checks the share of a disk that is used and the warning drawn from it. The share is kept between
// 0 and 1 and is absent without a positive total; the warning starts at 0.85, that value included.
TEST(DiskUsage, FractionAndWarningAtTheEdges) {
  struct Case {
    const char* name;
    std::optional<DiskSpace> disk;
    std::optional<double> fraction;
    bool almostFull;
  };
  // 10000 - 1501 leaves 8499 used, 0.8499, which is just short. 100 - 15 gives 85 of 100 and 20 -
  // 3 gives 17 of 20, both 0.85, so rounding must not push either below the limit.
  const Case cases[] = {
      {"no disk", std::nullopt, std::nullopt, false},
      {"total 0", DiskSpace{0, 0}, std::nullopt, false},
      {"negative total", DiskSpace{-5, 0}, std::nullopt, false},
      {"available above total", DiskSpace{100, 150}, 0.0, false},
      {"empty", DiskSpace{100, 100}, 0.0, false},
      {"just below the warning", DiskSpace{10000, 1501}, 0.8499, false},
      {"exactly 0.85", DiskSpace{100, 15}, 0.85, true},
      {"exactly 0.85 of an odd total", DiskSpace{20, 3}, 0.85, true},
      {"full", DiskSpace{100, 0}, 1.0, true},
      {"negative available", DiskSpace{100, -20}, 1.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fraction = usedFraction(c.disk);
    ASSERT_EQ(fraction.has_value(), c.fraction.has_value());
    if (fraction) {
      EXPECT_DOUBLE_EQ(*fraction, *c.fraction);
    }
    EXPECT_EQ(isAlmostFull(c.disk), c.almostFull);
  }
}

TEST(DiskUsage, UsedBytesNeverNegative) {
  EXPECT_EQ(usedBytes(DiskSpace{1000, 400}), 600);
  // 1000 - 4000 would be -3000; the result stops at 0.
  EXPECT_EQ(usedBytes(DiskSpace{1000, 4000}), 0);
}

}  // namespace
}  // namespace tidemark
