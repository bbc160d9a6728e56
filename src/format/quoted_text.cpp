// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/quoted_text.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace tidemark {

namespace {

// Makes text fit to print in a terminal, a message or a shell command. Each character is decoded
// and classed as control, bidi formatting, malformed or ordinary, and one of the first three
// switches the whole text to the $'...' form. The message and shell variants build on that and add
// their own quotes when it left the text unchanged.
bool isControl(UChar32 c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// The embeddings, overrides and isolates that reorder the text around them.
bool isBidiFormatting(UChar32 c) { return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069); }

// Four digits are enough because only bidi formatting characters come here, all below 0x10000.
void appendHex(std::string& out, UChar32 c) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[static_cast<std::size_t>((c >> shift) & 0xf)];
}

// Three digits each time, so a digit that follows in the name is not read as part of the escape:
// 0xFF gives \377.
void appendOctal(std::string& out, std::uint8_t byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

void appendEscaped(std::string& out, std::string_view bytes, UChar32 c) {
  static constexpr std::string_view kLetters = "abtnvfr";  // \a (7) to \r (13)
  // Tested first because these are control characters too and would otherwise come out in octal.
  if (c >= 7 && c <= 13) {
    out += '\\';
    out += kLetters[static_cast<std::size_t>(c - 7)];
  } else if (isBidiFormatting(c)) {
    appendHex(out, c);
  } else if (c < 0 || isControl(c)) {
    // Goes byte by byte, so U+0085 becomes \302\205 and malformed input keeps its exact bytes.
    for (const char byte : bytes) appendOctal(out, static_cast<std::uint8_t>(byte));
  } else {
    if (c == '\\' || c == '\'') out += '\\';
    out += bytes;
  }
}

}  // namespace

// Builds the quoted form as it goes and returns the name itself if nothing needed it; a backslash
// or quote alone does not.
std::string quoteForTerminal(std::string_view name) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  std::string quoted = "$'";
  bool needed = false;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    // Moves i past the character and sets c negative for malformed bytes, so start to i is what
    // was read.
    U8_NEXT(bytes, i, length, c);
    needed = needed || c < 0 || isControl(c) || isBidiFormatting(c);
    appendEscaped(quoted, name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)), c);
  }
  return needed ? quoted + "'" : std::string(name);
}

std::string quotedInMessage(std::string_view text) {
  std::string quoted = quoteForTerminal(text);
  return quoted == text ? '"' + quoted + '"' : quoted;
}

std::string shellWord(std::string_view text) {
  static constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/.,:@%+=-";
  // An empty text must not pass here, as it would vanish from the command; it ends up as ''.
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string_view::npos) return std::string(text);
  if (std::string escaped = quoteForTerminal(text); escaped != text) return escaped;
  std::string quoted(1, '\'');
  for (const char c : text) {
    // For example, it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\'";  // ends the quote, adds a quote, starts again
    quoted += c;
  }
  return quoted + '\'';
}

}  // namespace tidemark
