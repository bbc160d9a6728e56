// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/byte_count.h"

#include <gtest/gtest.h>

#include <limits>

#include "locale_fixture.h"

namespace tidemark {
namespace {

using ByteCount = test::WithLocale;

TEST_F(ByteCount, FileStyleInEnglish) {
  const struct {
    // Both limits of this type are in the table: the minimum's magnitude, 2^63, is one more than
    // the maximum, so negating it in 64 signed bits would overflow.
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "Zero KB"},
      {1, "1 byte"},
      {2, "2 bytes"},
      {999, "999 bytes"},
      {1'000, "1 KB"},
      {1'500, "2 KB"},
      {2'500, "2 KB"},  // half-even, like the platform's number formatter
      {999'499, "999 KB"},
      {999'500, "1 MB"},  // would read "1,000 KB"
      {999'999, "1 MB"},
      {1'000'000, "1 MB"},
      {1'500'000, "1.5 MB"},
      {1'540'000, "1.5 MB"},
      {1'560'000, "1.6 MB"},
      {999'950'000, "1 GB"},
      {1'234'567'890, "1.23 GB"},
      {1'200'000'000, "1.2 GB"},
      {5'000'000'000, "5 GB"},
      {999'995'000'000, "1 TB"},
      {1'234'000'000'000, "1.23 TB"},
      {1'000'000'000'000'000, "1 PB"},
      {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
      {-1, "-1 byte"},
      {-1'500'000, "-1.5 MB"},
      {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatByteCount(c.bytes), c.text) << c.bytes;
}

// Only nothing reads differently when counted; every other count is the same.
TEST_F(ByteCount, CountedZeroIsZeroBytes) {
  EXPECT_EQ(formatByteCount(0, ZeroBytes::counted), "0 bytes");
  EXPECT_EQ(formatByteCount(0, ZeroBytes::zeroKB), "Zero KB");
  // The LL suffixes give the list one element type; with mixed types the loop could not deduce it.
  for (const std::int64_t bytes : {1LL, 999LL, 1'500'000LL, -1LL}) {
    EXPECT_EQ(formatByteCount(bytes, ZeroBytes::counted), formatByteCount(bytes)) << bytes;
  }
}

TEST_F(ByteCount, UsesTheLocaleDecimalSeparator) {
  use("de_DE");
  EXPECT_EQ(formatByteCount(1'500'000), "1,5 MB");
  EXPECT_EQ(formatByteCount(1'234'567'890), "1,23 GB");
}

}  // namespace
}  // namespace tidemark
