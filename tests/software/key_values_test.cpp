// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/key_values.h"

#include <gtest/gtest.h>

namespace tidemark {
namespace {

// Checks the reader that turns KeyValues text into a tree, and the writer that turns a tree back
// into text. pair() and block() build the expected trees: a pair has a value and no children, a
// block has children and no value, so one comparison covers names, nesting and order. The tests go
// from well-formed text through refusals and the depth limit to a round trip through both
// directions.
KeyValues pair(std::string key, std::string value) { return {std::move(key), std::move(value), {}}; }
KeyValues block(std::string key, std::vector<KeyValues> children) {
  return {std::move(key), std::nullopt, std::move(children)};
}

TEST(KeyValues, ReadsWhatSteamWrites) {
  // The text begins with a UTF-8 byte order mark and ends its lines with CRLF; neither may leak
  // into a key or value.
  const auto entries = parseKeyValues(
      "\xEF\xBB\xBF\"AppState\"\r\n{\r\n\t\"appid\"\t\t\"105600\"\r\n\t\"name\"\t\t\"Terraria\"\r\n"
      "\t\"InstallDir\"\t\t\"Terraria\"\r\n\t\"UserConfig\"\r\n\t{\r\n\t\t\"language\"\t\t\"english\"\r\n\t}\r\n}\r\n");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  const KeyValues& app = entries->front();
  EXPECT_EQ(app, block("AppState", {pair("appid", "105600"), pair("name", "Terraria"), pair("InstallDir", "Terraria"),
                                    block("UserConfig", {pair("language", "english")})}));
  // Keys are found in any case; a block has no text.
  EXPECT_EQ(app.text("installdir"), "Terraria");
  EXPECT_EQ(app.text("userconfig"), std::nullopt);
  EXPECT_EQ(app.text("missing"), std::nullopt);
}

TEST(KeyValues, CommentsConditionsEscapesAndBareWords) {
  // The condition is dropped and its pair kept, whatever the condition says. An unknown escape
  // such as \q keeps its backslash, and an empty quoted key with an empty value is still a pair.
  const auto entries = parseKeyValues(
      "// written by hand\n"
      "root { path \"C:\\\\Games\\\\Steam\" [$WIN32] \"say\" \"a \\\"b\\\"\\tc\\nd \\q\" // trailing\n"
      "\"\" \"\" }");
  ASSERT_TRUE(entries);
  EXPECT_EQ(*entries, std::vector<KeyValues>{block(
                          "root", {pair("path", "C:\\Games\\Steam"), pair("say", "a \"b\"\tc\nd \\q"), pair("", "")})});
}

TEST(KeyValues, RefusesWhatIsNotKeyValues) {
  const char* cases[] = {
      "\"a\"",                // a key without a value
      "\"a\" { \"b\" \"c\"",  // a block left open
      "\"a\" \"b\" }",        // a stray close
      "\"a\" \"b",            // a quote left open
      "\"a\" [$X \"b\"",      // a condition left open
      "{ \"a\" \"b\" }",      // a block without a key
      "\"a\" { \"b\" }",      // a key without a value inside a block
  };
  // One error refuses the whole text, even after good pairs, as with the stray close. Text without
  // entries is different: it succeeds with an empty list.
  for (const char* text : cases) EXPECT_FALSE(parseKeyValues(text)) << text;
  EXPECT_EQ(parseKeyValues(""), std::vector<KeyValues>{});
  EXPECT_EQ(parseKeyValues("  // nothing\n"), std::vector<KeyValues>{});
}

// The limit is exact: kMaxKeyValuesDepth open blocks are read and one more is refused. The depth
// of 100000 would exhaust the stack if each block recursed unchecked.
TEST(KeyValues, NestingIsBoundedAndNeverRecursesWithoutEnd) {
  const auto nested = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "k {";
    return text + std::string(depth, '}');
  };
  EXPECT_TRUE(parseKeyValues(nested(kMaxKeyValuesDepth)));
  EXPECT_FALSE(parseKeyValues(nested(kMaxKeyValuesDepth + 1)));
  EXPECT_FALSE(parseKeyValues(nested(100000)));
  // Brackets do not nest: everything up to the first "]" is one condition, so this is read as
  // empty and not refused for depth.
  EXPECT_EQ(parseKeyValues(std::string(100000, '[') + "]"), std::vector<KeyValues>{});
}

// The values hold what the writer must escape. A final backslash written bare would escape the
// closing quote, and the last pair would read as a comment and a condition if left unquoted. The
// empty block must not come back as a pair with empty text.
TEST(KeyValues, WrittenTextReadsBackTheSame) {
  const std::vector<KeyValues> entries = {
      block("libraryfolders", {block("0", {pair("path", "/home/alex/.local/share/Steam"), pair("label", "")}),
                               pair("quote \" and \\", "tab\tnewline\nend\\"), block("empty", {})}),
      pair("// not a comment", "[$NOT_A_CONDITION]")};
  EXPECT_EQ(parseKeyValues(keyValuesText(entries)), entries);
}

}  // namespace
}  // namespace tidemark
