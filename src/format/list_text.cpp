// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/list_text.h"

#include <unicode/listformatter.h>

#include <memory>

#include "format/icu_text.h"

namespace tidemark {

// Joins texts through ICU's list formatter in the current locale, converting to UTF-16 and back.
// When ICU cannot make the formatter or fails while formatting, the items are joined with commas
// instead, so the caller gets a text either way.
std::string formatList(const std::vector<std::string>& items) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::ListFormatter> format(
      icu::ListFormatter::createInstance(icu_text::currentLocale(), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
  std::vector<icu::UnicodeString> texts;
  texts.reserve(items.size());
  for (const auto& item : items) texts.push_back(icu_text::fromUtf8(item));
  icu::UnicodeString joined;
  if (format && U_SUCCESS(status)) {
    // May fail as well, and then falls through to the plain list.
    format->format(texts.data(), static_cast<int32_t>(texts.size()), joined, status);
    if (U_SUCCESS(status)) return icu_text::toUtf8(joined);
  }
  // Without locale data, a plain comma-separated list still reads well.
  std::string plain;
  for (const auto& item : items) plain += (plain.empty() ? "" : ", ") + item;
  return plain;
}

}  // namespace tidemark
