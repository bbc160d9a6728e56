// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/terminal_text.h"

namespace tidemark::cli {
namespace {

// A rule that starts is named at once, however soon after the last drawing:
// the line names what is being measured, never the rule before it.
TEST(TerminalProgress, NamesANewCategoryAtOnce) {
  std::ostringstream out;
  {
    TerminalProgress progress("Scanning", out, Terminal{true, true, 80});
    progress.show("Thumbnails", 0.04);
    progress.show("Thumbnails", 0.05);  // too soon: skipped
    progress.show("Developer Caches", 0.05);
  }
  EXPECT_EQ(out.str(), "\r\033[KThumbnails  4%\r\033[KDeveloper Caches  5%\r\033[K");
}

struct TerminalCase {
  Terminal terminal;
  std::string shown;
};

// Escape sequences only where the terminal takes them; a line that fits the
// width (the last column left free), overwritten with spaces where not.
TEST(TerminalProgress, FitsTheTerminal) {
  const std::vector<TerminalCase> cases = {
      {{false, false, 80}, ""},
      {{true, false, 80}, "\rLong Category Name  4%\rB  5%                 \r     \r"},
      {{true, true, 12}, "\r\033[KLong Catego\r\033[KB  5%\r\033[K"},
      {{true, false, 12}, "\rLong Catego\rB  5%      \r     \r"},
  };
  for (const auto& [terminal, shown] : cases) {
    std::ostringstream out;
    {
      TerminalProgress progress("Scanning", out, terminal);
      progress.show("Long Category Name", 0.04);
      progress.show("B", 0.05);
    }
    EXPECT_EQ(out.str(), shown) << terminal.columns << " columns, escapes " << terminal.escapes;
  }
}

TEST(TerminalText, WrapsAtSpacesKeepingTheIndent) {
  EXPECT_EQ(wrappedAtSpaces("Moved 2 items to the Trash (78 KB).", 16), "Moved 2 items to\nthe Trash (78\nKB).");
  EXPECT_EQ(wrappedAtSpaces("  --json  machine output\nshort", 12), "  --json\n  machine\n  output\nshort");
  EXPECT_EQ(wrappedAtSpaces("/a/very/long/path/that/never/fits x", 10), "/a/very/long/path/that/never/fits\nx");
  EXPECT_EQ(fittedToColumns("Caf\u00e9s and more", 4), "Caf\u00e9");
}

}  // namespace
}  // namespace tidemark::cli
