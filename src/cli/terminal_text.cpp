// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_text.h"

#include <algorithm>

namespace tidemark::cli {

namespace {
// Measures, cuts and wraps UTF-8 text by counting characters, one column each. A character is
// counted at its first byte; the bytes that continue it, 10xxxxxx in binary, count nothing, so
// cuts fall between characters.
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// One line broken at spaces; the rows after the first keep its indent.
void wrapLine(std::string_view line, std::size_t columns, std::string& out) {
  // A line of nothing but spaces finds no other character, so its indent becomes its whole length
  // and the loop never runs.
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  // An indent of half the width or more is not repeated, since it would leave too little room:
  // with 40 columns, 19 is kept and 20 is not.
  const std::string lead(indent < columns / 2 ? indent : 0, ' ');
  out.append(line.substr(0, indent));
  std::size_t used = indent;
  bool rowStarted = false;
  for (std::size_t start = indent; start < line.size();) {
    const std::size_t wordStart = std::min(line.find_first_not_of(' ', start), line.size());
    const std::size_t end = std::min(line.find(' ', wordStart), line.size());
    const std::size_t gap = wordStart - start;
    const std::string_view word = line.substr(wordStart, end - wordStart);
    // Only spaces were left, so they are dropped.
    if (word.empty()) break;
    const std::size_t width = displayWidth(word);
    // With 10 columns, "aaaa bbbb cc" has used 9 after two words; 9 + 1 + 2 is over 10, so "cc"
    // starts a new row. The first word never breaks, however wide, which avoids an empty row
    // before it.
    if (rowStarted && used + gap + width > columns) {
      out += '\n';
      out += lead;
      used = lead.size();
    } else if (rowStarted) {
      out.append(gap, ' ');
      used += gap;
    }
    out.append(word);
    used += width;
    rowStarted = true;
    start = end;
  }
}
}  // namespace

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char byte : text) width += continues(byte) ? 0 : 1;
  return width;
}

std::string fittedToColumns(std::string_view line, std::size_t columns) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (continues(line[i])) continue;
    // True at the first byte of the character after the last that fits, so the cut keeps that last
    // one whole; 0 columns give an empty text.
    if (width++ == columns) return std::string(line.substr(0, i));
  }
  return std::string(line);
}

std::string wrappedAtSpaces(std::string_view text, std::size_t columns) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    if (displayWidth(line) <= columns) {
      out.append(line);
    } else {
      wrapLine(line, columns, out);
    }
    if (end == text.size()) break;
    // Added only where the text had a newline, so a final one is kept and none is invented.
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace tidemark::cli
