// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/byte_count.h"

#include <unicode/numberformatter.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "format/icu_text.h"

namespace tidemark {

namespace {
constexpr std::array<std::string_view, 7> kUnits = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};

// Fraction digits shown per unit: none for KB, one for MB, two above.
int fractionDigits(std::size_t unit) { return unit <= 1 ? 0 : (unit == 2 ? 1 : 2); }

std::uint64_t powerOfTen(int exponent) {
  std::uint64_t value = 1;
  while (exponent-- > 0) value *= 10;
  return value;
}

// Whether `magnitude` shown in `unit` rounds (half-even, as the number
// formatter does) to 1,000 or more, so the next unit reads better.
bool roundsToThousand(std::uint64_t magnitude, std::size_t unit) {
  const int digits = fractionDigits(unit);
  const std::uint64_t step = powerOfTen(3 * static_cast<int>(unit) - digits);
  std::uint64_t quotient = magnitude / step;
  const std::uint64_t twiceRest = 2 * (magnitude % step);
  if (twiceRest > step || (twiceRest == step && quotient % 2 == 1)) ++quotient;
  return quotient >= 1000 * powerOfTen(digits);
}

std::size_t unitFor(std::uint64_t magnitude) {
  std::size_t unit = 0;
  for (std::uint64_t rest = magnitude; rest >= 1000 && unit + 1 < kUnits.size(); rest /= 1000) ++unit;
  if (unit > 0 && unit + 1 < kUnits.size() && roundsToThousand(magnitude, unit)) ++unit;
  return unit;
}

// The formatter of one unit in the current locale. Making one costs far more
// than formatting with it, and a listing formats a million sizes: each thread
// keeps those it made while the locale stays the same.
const icu::number::LocalizedNumberFormatter& formatterFor(std::size_t unit) {
  using namespace icu::number;
  struct Formatters {
    std::string locale;
    std::array<std::optional<LocalizedNumberFormatter>, kUnits.size()> byUnit;
  };
  thread_local Formatters formatters;
  const icu::Locale locale = icu_text::currentLocale();
  if (formatters.locale != locale.getName()) formatters = {locale.getName(), {}};
  std::optional<LocalizedNumberFormatter>& formatter = formatters.byUnit[unit];
  if (!formatter) {
    formatter = NumberFormatter::withLocale(locale)
                    .scale(Scale::powerOfTen(-3 * static_cast<int32_t>(unit)))
                    .precision(Precision::maxFraction(fractionDigits(unit)))
                    .roundingMode(UNUM_ROUND_HALFEVEN);
  }
  return *formatter;
}

std::string formatNumber(std::int64_t bytes, std::size_t unit) {
  const std::string digits = std::to_string(bytes);
  UErrorCode status = U_ZERO_ERROR;
  const auto text = formatterFor(unit)
                        .formatDecimal(icu::StringPiece(digits.data(), static_cast<int32_t>(digits.size())), status)
                        .toString(status);
  if (U_FAILURE(status)) return digits;
  return icu_text::toUtf8(text);
}
}  // namespace

std::string formatByteCount(std::int64_t bytes) { return formatByteCount(bytes, ZeroBytes::zeroKB); }

std::string formatByteCount(std::int64_t bytes, ZeroBytes zero) {
  if (bytes == 0 && zero == ZeroBytes::zeroKB) return "Zero KB";
  // Computed in unsigned so the most negative count has a magnitude too.
  const std::uint64_t magnitude =
      bytes < 0 ? ~static_cast<std::uint64_t>(bytes) + 1 : static_cast<std::uint64_t>(bytes);
  const std::size_t unit = unitFor(magnitude);
  const std::string_view name = (unit == 0 && magnitude == 1) ? "byte" : kUnits[unit];
  return formatNumber(bytes, unit) + " " + std::string(name);
}

}  // namespace tidemark
