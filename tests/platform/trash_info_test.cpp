// SPDX-License-Identifier: GPL-3.0-or-later
// The small formats of the FreeDesktop Trash: info files, the numbered names
// of entries, and the lines of "directorysizes".
#include <gtest/gtest.h>

#include <string>

#include "platform/trash/directory_sizes.h"
#include "platform/trash/trash_info.h"
#include "platform/trash/trash_name.h"

namespace tidemark {
namespace {

// Checks three small text formats in memory, with no file or folder touched. The tests pass what a
// writer produces straight to its parser and expect the same value back, then compare some output
// with literal text so that writer and parser cannot drift together. Malformed input must give an
// empty result, not a half-filled one. Paths and names are percent-encoded, which keeps a space,
// line break or stray byte from being taken for part of the format.
TEST(TrashInfo, AnyPathComesBackExactlyFromOneLineOfText) {
  for (const std::string path : {"/home/ann/a b%.txt", "/home/ann/two\nlines", "/home/ann/caf\xE9",
                                 "rel/\xC3\xA9t\xC3\xA9", "/home/ann/[Trash Info]=x\r"}) {
    const std::string text = trashInfoText(path, trashInfoDate(0));
    EXPECT_TRUE(text.starts_with("[Trash Info]\nPath=")) << text;
    // The three line breaks end the group header, the path and the date. A raw line break from the
    // path would make four, so it has to be encoded.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    const std::optional<TrashInfo> info = parseTrashInfo(text);
    ASSERT_TRUE(info) << text;
    EXPECT_EQ(info->path, path);
    EXPECT_EQ(info->deletionDate.size(), 19u) << info->deletionDate;
  }
  // The header and its line break take 13 bytes, and the encoded path line is 20 bytes long.
  EXPECT_EQ(trashInfoText("/h/a b%.txt", trashInfoDate(0)).substr(13, 20), "Path=/h/a%20b%25.txt");
}

TEST(TrashInfo, DeletionDateIsReadBackAsTheMomentWritten) {
  const std::time_t when = 1797500000;
  EXPECT_EQ(deletionTime(*parseTrashInfo(trashInfoText("/a", trashInfoDate(when)))), when);
  // Each of these is refused: no text, no time, a zone suffix, a date without dashes, a plain
  // word.
  for (const char* date : {"", "2026-12-17", "2026-12-17T09:30:00Z", "20040831T22:32:08", "yesterday"}) {
    EXPECT_FALSE(deletionTime(TrashInfo{"/a", date})) << date;
  }
}

TEST(TrashInfo, OnlyTheFirstKeyOfItsOwnGroupCounts) {
  struct Case {
    const char* text;
    std::optional<std::string> path;
    std::string date;
  };
  // A repeated key keeps its first value, and a Path outside the group is ignored. A missing date
  // leaves the field empty, but a missing path, a broken escape or an encoded NUL rejects the
  // whole text. The date is kept as written, even in a form that deletionTime refuses.
  const Case cases[] = {
      {"[Trash Info]\nPath=/a\nPath=/b\nDeletionDate=20040831T22:32:08\n", "/a", "20040831T22:32:08"},
      {"[Trash Info]\r\nPath=/a%20b\r\n", "/a b", ""},
      {"[Other]\nPath=/x\n[Trash Info]\nX=1\nPath=/y\n[More]\nPath=/z\n", "/y", ""},
      {"Path=/x\n", std::nullopt, ""},
      {"[Trash Info]\nPath=%zz\n", std::nullopt, ""},
      {"[Trash Info]\nPath=/a%00b\n", std::nullopt, ""},
      {"[Trash Info]\nDeletionDate=2026-01-01T00:00:00\n", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<TrashInfo> info = parseTrashInfo(c.text);
    ASSERT_EQ(info.has_value(), c.path.has_value()) << c.text;
    if (!info) continue;
    EXPECT_EQ(info->path, *c.path) << c.text;
    EXPECT_EQ(info->deletionDate, c.date) << c.text;
  }
}

TEST(DottedTrashName, TheNumberGoesBeforeTheFirstDotAndTheNameFits) {
  struct Case {
    const char* name;
    int number;
    std::size_t maxBytes;
    const char* expected;
  };
  // Number 1 adds nothing, and a leading dot does not count as the first one. With 10 bytes, ".2"
  // and ".txt" take six, so four of the stem remain: "abcd.2.txt". An extension too long to keep
  // is cut like the rest and the number goes last: 8 less 3 for ".12" leaves "x.ver".
  const Case cases[] = {
      {"a.tar.gz", 1, 255, "a.tar.gz"},
      {"a.tar.gz", 2, 255, "a.2.tar.gz"},
      {"notes", 3, 255, "notes.3"},
      {".bashrc", 2, 255, ".bashrc.2"},
      {".config.json", 2, 255, ".config.2.json"},
      {"abcdefgh.txt", 1, 10, "abcdef.txt"},
      {"abcdefgh.txt", 2, 10, "abcd.2.txt"},
      {"x.verylongextension", 12, 8, "x.ver.12"},
  };
  for (const Case& c : cases) EXPECT_EQ(dottedTrashName(c.name, c.number, c.maxBytes), c.expected) << c.name;
}

TEST(DirectorySizes, LinesInSecondsOrMillisecondsAreReadInSeconds) {
  const DirectorySize size{8192, 1765000000, "a b%\n"};
  EXPECT_EQ(directorySizeLine(size), "8192 1765000000 a%20b%25%0A");
  EXPECT_EQ(parseDirectorySize(directorySizeLine(size)), size);
  // A time in milliseconds loses its last three digits: 1765000000123 becomes 1765000000.
  EXPECT_EQ(parseDirectorySize("4096 1765000000123 x"), (DirectorySize{4096, 1765000000, "x"}));
  for (const char* bad : {"", "4096 x", "4096 17 ", "-1 17 x", "4096 17x y", "a 1 x", "4096 17 %zz"}) {
    EXPECT_FALSE(parseDirectorySize(bad)) << bad;
  }
}

}  // namespace
}  // namespace tidemark
