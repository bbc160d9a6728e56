// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page says what a user looks it up for, as the program does it.
#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_home.h"

namespace tidemark::test {
namespace {

TEST(ManPage, HasTheSectionsAUserLooksFor) {
  const std::string page = readText(TIDEMARK_MAN);
  for (const char* section : {".SH JSON", ".SH WHAT IS NEVER TOUCHED", ".SH ENVIRONMENT", ".SH BUGS"}) {
    EXPECT_NE(page.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  }
  for (const char* variable : {".B HOME\n", "XDG_CACHE_HOME", ".B NO_COLOR\n"}) {
    EXPECT_NE(page.find(variable), std::string::npos) << variable;
  }
  EXPECT_NE(page.find("newest 50 cleanups"), std::string::npos);  // the history's size
  // list takes --home and --layout as the other commands do.
  EXPECT_NE(page.find(R"(\fBlist\fR [\fB\-\-home\fR \fIDIR\fR] [\fB\-\-layout\fR macos|linux])"), std::string::npos);
  // An example of a macOS app says it is one.
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(".app") != std::string::npos && line.starts_with("tidemark\\-cli remove")) {
      EXPECT_NE(line.find("\\-\\-layout macos"), std::string::npos) << line;
    }
  }
  EXPECT_NE(page.find(".AppImage"), std::string::npos);
}

}  // namespace
}  // namespace tidemark::test
