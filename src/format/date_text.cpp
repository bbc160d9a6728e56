/*
 * Renders a point in time as a locale-styled day through ICU, giving an empty string when no
 * formatter can be created.
 */
#include "format/date_text.h"

#include <unicode/datefmt.h>

#include <memory>

#include "format/icu_text.h"

namespace tidemark {

std::string formatMediumDate(std::chrono::system_clock::time_point time) {
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu_text::currentLocale()));
  if (!format) return {};
  // ICU's UDate counts milliseconds since the Unix epoch, as system_clock does.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
  icu::UnicodeString text;
  format->format(static_cast<UDate>(millis.count()), text);
  return icu_text::toUtf8(text);
}

}  // namespace tidemark
