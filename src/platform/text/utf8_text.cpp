// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/utf8_text.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace tidemark {

bool isValidUtf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    // U8_NEXT moves i past one sequence and makes c negative when it is ill-formed, so the loop
    // stops at the first bad one.
    U8_NEXT(data, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string validUtf8(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  // The repair happens on the way into UTF-16, where ill-formed bytes turn into U+FFFD.
  icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<std::int32_t>(bytes.size())))
      .toUTF8String(text);
  return text;
}

}  // namespace tidemark
