// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/icu_text.h"

namespace tidemark::icu_text {

// Gives the formatting code its locale and converts between UTF-8 and ICU's UTF-16 strings.
icu::Locale currentLocale() { return icu::Locale::getDefault(); }

icu::UnicodeString fromUtf8(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  // toUTF8String appends, so this starts out empty.
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace tidemark::icu_text
