// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/number_text.h"

#include <unicode/numberformatter.h>

#include "format/icu_text.h"

namespace tidemark {

// Formats integers and percentages through ICU in the current locale. ICU carries an error along
// in the status, so one check after the last call covers the whole chain, and on failure plain
// digits are returned.
std::string formatInteger(std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  const auto text =
      icu::number::NumberFormatter::withLocale(icu_text::currentLocale()).formatInt(value, status).toString(status);
  if (U_FAILURE(status)) return std::to_string(value);
  return icu_text::toUtf8(text);
}

// The percent unit only adds the sign; the scale does the multiplying by 100.
std::string formatPercent(double fraction) {
  UErrorCode status = U_ZERO_ERROR;
  const auto text = icu::number::NumberFormatter::withLocale(icu_text::currentLocale())
                        .unit(icu::MeasureUnit::getPercent())
                        .scale(icu::number::Scale::powerOfTen(2))
                        .precision(icu::number::Precision::integer())
                        .formatDouble(fraction, status)
                        .toString(status);
  // Adding 0.5 before the cast rounds to the nearest: 0.427 becomes 43.2 and so 43%.
  if (U_FAILURE(status)) return std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%";
  return icu_text::toUtf8(text);
}

}  // namespace tidemark
