// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/quoted_text.h"

#include <gtest/gtest.h>

namespace tidemark {
namespace {

TEST(TerminalQuote, QuotesOnlyNamesThatWouldGarbleTheTerminal) {
  // A space or an apostrophe alone leaves a name as it is; once something else forces the $'...'
  // form, apostrophes and backslashes are escaped too. Bytes without a short escape become three
  // octal digits: 0x7f is \177. The literal after \xaa is split because a hex escape would swallow
  // the following b as another digit.
  const struct {
    // A view carries its length, so the name with a NUL inside is compared in full, all 5 bytes.
    std::string_view name;
    std::string_view shown;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"with space and it's", "with space and it's"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"", ""},
      {"a\nb", R"($'a\nb')"},
      {"tab\there\r", R"($'tab\there\r')"},
      {"\x1b[31mred", R"($'\033[31mred')"},
      {"it's\n", R"($'it\'s\n')"},
      {"back\\slash\a", R"($'back\\slash\a')"},
      {"del\x7f", R"($'del\177')"},
      {"nel \xc2\x85", R"($'nel \302\205')"},  // C1 control, valid UTF-8
      {"caf\xc3\xa9\n", "$'caf\xc3\xa9\\n'"},  // the rest stays readable
      {"bad\xff", R"($'bad\377')"},
      {"cut \xc3", R"($'cut \303')"},
      {"overlong \xc0\xaf", R"($'overlong \300\257')"},
      {std::string_view("nul\0x", 5), R"($'nul\000x')"},
      {"report\xe2\x80\xaetxt.exe", R"($'report\u202Etxt.exe')"},  // right-to-left override
      {"a\xe2\x80\xaa"
       "b\xe2\x81\xa9",
       R"($'a\u202Ab\u2069')"},  // both ends of the ranges
  };
  for (const auto& c : cases) EXPECT_EQ(quoteForTerminal(c.name), c.shown) << c.shown;
}

// In a message the $'...' form replaces the double quotes instead of going inside them. A shell
// word stays bare only when it needs no quoting; single quotes keep $HOME, backquotes and *
// literal, and an empty word must become '' or it would vanish from the command.
TEST(TerminalQuote, MessagesAndSuggestedCommandsQuoteEachWordOnce) {
  EXPECT_EQ(quotedInMessage("/h/Library/Logs"), "\"/h/Library/Logs\"");
  EXPECT_EQ(quotedInMessage("/h/a\nb"), R"($'/h/a\nb')");
  const struct {
    std::string_view text;
    std::string_view word;
  } cases[] = {
      {"/tmp/h", "/tmp/h"},
      {"/home/alex/my-home_2.0", "/home/alex/my-home_2.0"},
      {"/tmp/my home", "'/tmp/my home'"},
      {"/tmp/Alex's home", R"('/tmp/Alex'\''s home')"},
      {"/tmp/$HOME `x` *", "'/tmp/$HOME `x` *'"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},
      {"/tmp/a\nb", R"($'/tmp/a\nb')"},
      {"", "''"},
  };
  for (const auto& c : cases) EXPECT_EQ(shellWord(c.text), c.word) << c.text;
}

}  // namespace
}  // namespace tidemark
