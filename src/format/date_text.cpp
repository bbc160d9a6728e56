// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/date_text.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

#include "format/icu_text.h"

namespace tidemark {

namespace {

// Making a DateFormat costs far more than formatting with it, and a scan
// dates every item it finds: each thread keeps the one it made while the
// locale and the time zone stay the same.
icu::DateFormat* mediumDateFormat() {
  struct Cached {
    std::string locale;
    std::unique_ptr<icu::TimeZone> zone;
    std::unique_ptr<icu::DateFormat> format;
  };
  thread_local Cached cached;
  const icu::Locale locale = icu_text::currentLocale();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  if (!cached.format || cached.locale != locale.getName() || !cached.zone || !zone || *cached.zone != *zone) {
    cached.format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    cached.locale = locale.getName();
    cached.zone = std::move(zone);
  }
  return cached.format.get();
}

}  // namespace

std::string formatMediumDate(std::chrono::system_clock::time_point time) {
  icu::DateFormat* format = mediumDateFormat();
  if (format == nullptr) return {};
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
  icu::UnicodeString text;
  format->format(static_cast<UDate>(millis.count()), text);
  return icu_text::toUtf8(text);
}

}  // namespace tidemark
