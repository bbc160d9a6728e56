// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/percent_encoding.h"

namespace tidemark {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A space is kept here, unlike in a URI path. Excluding "%" makes decoding exact: the name "%41"
// is stored as "%2541" and comes back as "%41", not as "A".
bool standsForItself(unsigned char byte) { return byte >= 0x20 && byte < 0x7F && byte != '%'; }

bool isUriPathCharacter(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  return std::string_view("/-_.!~*'()").find(static_cast<char>(byte)) != std::string_view::npos;
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// Every byte `kept` does not keep becomes "%XX".
template <typename Kept>
std::string encoded(std::string_view bytes, Kept kept) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and give a wrong index below;
    // unsigned, it splits into 14 and 9 and becomes "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (kept(byte)) {
      text += c;
    } else {
      text += '%';
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
  }
  return text;
}

}  // namespace

std::string percentEncoded(std::string_view bytes) { return encoded(bytes, standsForItself); }

std::string uriPathEncoded(std::string_view bytes) { return encoded(bytes, isUriPathCharacter); }

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // The "%" and its two digits need three characters from i on; checking first keeps both reads
    // inside the text.
    if (text.size() - i < 3) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    // Skips the two digits, and the loop's own step passes the "%".
    i += 2;
  }
  return bytes;
}

}  // namespace tidemark
