// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

#include "format/date_text.h"
#include "format/list_text.h"
#include "format/number_text.h"
#include "locale_fixture.h"

namespace tidemark {
namespace {

using namespace std::chrono;
using LocaleTexts = test::WithLocale;

// Dates are shown in the process's time zone; pin it for the test.
class MediumDate : public test::WithLocale {
 protected:
  // The default zone is process-wide, so it is put back here; adoptDefault takes ownership, hence
  // release(). The base TearDown has to be called by hand, or the de_DE set in the test would
  // outlive it.
  void TearDown() override {
    icu::TimeZone::adoptDefault(saved_.release());
    WithLocale::TearDown();
  }
  static void zone(const char* id) { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id)); }

 private:
  // Filled when the fixture is constructed, before the test body can call zone(), so it holds the
  // zone the process had before.
  std::unique_ptr<icu::TimeZone> saved_{icu::TimeZone::createDefault()};
};

TEST_F(MediumDate, DayInTheProcessTimeZone) {
  // At UTC+14 this noon is 02:00 on December 17, so the two zones must give different days.
  const auto noonUtc = sys_days{2026y / December / 16} + 12h;
  zone("UTC");
  EXPECT_EQ(formatMediumDate(noonUtc), "Dec 16, 2026");
  zone("Pacific/Kiritimati");  // UTC+14: already the next day
  EXPECT_EQ(formatMediumDate(noonUtc), "Dec 17, 2026");
  // Back to UTC before the locale changes, or the German text would show the 17th.
  zone("UTC");
  use("de_DE");
  EXPECT_EQ(formatMediumDate(noonUtc), "16.12.2026");
}

// English puts a comma before "and" from three items on, but none between two; German has none
// there.
TEST_F(LocaleTexts, ListsJoinWithAnd) {
  EXPECT_EQ(formatList({}), "");
  EXPECT_EQ(formatList({"A"}), "A");
  EXPECT_EQ(formatList({"A", "B"}), "A and B");
  EXPECT_EQ(formatList({"A", "B", "C"}), "A, B, and C");
  EXPECT_EQ(formatList({"Café", "Ünïcode"}), "Café and Ünïcode");
  use("de_DE");
  EXPECT_EQ(formatList({"A", "B", "C"}), "A, B und C");
}

TEST_F(LocaleTexts, IntegersUseLocaleGrouping) {
  EXPECT_EQ(formatInteger(0), "0");
  EXPECT_EQ(formatInteger(1234567), "1,234,567");
  EXPECT_EQ(formatInteger(-42), "-42");
  use("de_DE");
  EXPECT_EQ(formatInteger(1234567), "1.234.567");
}

// Rounding is to the nearest whole percent, so 0.999 already reads 100%. German sets a no-break
// space, U+00A0, before the sign.
TEST_F(LocaleTexts, PercentagesHaveNoFractionDigits) {
  EXPECT_EQ(formatPercent(0), "0%");
  EXPECT_EQ(formatPercent(0.424), "42%");
  EXPECT_EQ(formatPercent(0.999), "100%");
  EXPECT_EQ(formatPercent(1), "100%");
  use("de_DE");
  EXPECT_EQ(formatPercent(0.42), "42\u00a0%");
}

}  // namespace
}  // namespace tidemark
