// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion, sourced into bash and asked as bash asks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run_fixture.h"
#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

// The words bash would offer for `line` (words split on spaces; a trailing
// space starts an empty word). The word completed is the one at `cursor`,
// the last one unless given; HOME is `home` when given. bash runs without
// any startup file, so none of the bash-completion package's functions is
// there.
std::string completions(const std::string& line, int cursor = -1, const std::string& home = "") {
  const std::string script =
      "declare -F _init_completion _get_comp_words_by_ref >/dev/null && exit 3\n"
      "[[ -n $5 ]] && HOME=$5\n"
      "source \"$1\"\n"
      "read -ra COMP_WORDS <<< \"$2\"\n"
      "[[ $2 == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_WORDS[0]=$3\n"
      "COMP_CWORD=$(($4 < 0 ? ${#COMP_WORDS[@]} - 1 : $4))\n"
      "_tidemark_cli\n"
      "echo \"${COMPREPLY[*]}\"\n"
      "complete -p tidemark-cli\n";
  const ProcessResult result = runProcess("/bin/bash",
                                          {"--norc", "--noprofile", "-c", script, "bash", TIDEMARK_COMPLETION, line,
                                           TIDEMARK_CLI, std::to_string(cursor), home},
                                          "");
  EXPECT_EQ(result.output.exitStatus, 0) << result.output.standardError;
  EXPECT_NE(result.output.standardOutput.find("-F _tidemark_cli tidemark-cli"), std::string::npos);
  return result.output.standardOutput.substr(0, result.output.standardOutput.find('\n'));
}

TEST(BashCompletion, CompletesCommandsOptionsAndCategoryIds) {
  TempDir dir;
  writeText(
      dir / "rules.json",
      R"([{"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Caches"]},
                {"id":"cargo","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren","paths":["~/.cargo"]}])");
  const std::string rules = (dir / "rules.json").string();
  const struct {
    std::string line;
    std::string offered;
  } cases[] = {
      {"tidemark-cli cl", "clean"},
      {"tidemark-cli --home /tmp tr", "trash"},
      {"tidemark-cli clean --layout macos --category lo", "logs"},
      {"tidemark-cli clean --layout = macos --category = saved", "savedState"},
      {"tidemark-cli clean --layout linux --category dev", "developerCaches"},
      {"tidemark-cli scan --layout ", "macos linux"},
      {"tidemark-cli clean --rules " + rules + " --category ca", "caches cargo"},
      {"tidemark-cli restore --c", "--cleanup"},
      {"tidemark-cli trash --hi", "--history"},
      {"tidemark-cli restore --history " + rules.substr(0, rules.size() - 3), rules},
      {"tidemark-cli restore --history " + rules + " --cleanup 1 --j", "--json"},
      {"tidemark-cli trash --re", "--remove"},
      {"tidemark-cli re", "remove restore"},
      {"tidemark-cli remove --q", "--quit-apps"},
      {"tidemark-cli remove --i", "--include"},
      {"tidemark-cli remove --include " + rules.substr(0, rules.size() - 3), rules},
      {"tidemark-cli scan --full-disk-access ", "yes no"},
  };
  for (const auto& c : cases) EXPECT_EQ(completions(c.line), c.offered) << c.line;
}

// The ids offered are the ones the command will take: the --home and
// --layout of the whole line count, also those written after the cursor.
TEST(BashCompletion, CategoryIdsFollowTheHomeAndLayoutOfTheLine) {
  TempDir dir;
  // A home as a Mac leaves it; without --layout it is read as a Linux home.
  const fs::path mac = dir / "mac";
  fs::create_directories(mac / "Library/Preferences");
  fs::create_directories(mac / "Library/Caches");
  const std::string home = mac.string();
  const struct {
    std::string line;
    int cursor;
    std::string offered;
  } cases[] = {
      {"tidemark-cli clean --home " + home + " --layout macos --category saved", -1, "savedState"},
      {"tidemark-cli clean --home " + home + " --category saved --layout macos", 5, "savedState"},
      {"tidemark-cli clean --category saved --layout = macos --home " + home, 3, "savedState"},
      {"tidemark-cli clean --home " + home + " --category dev --layout linux", 5, "developerCaches"},
      {"tidemark-cli clean --home " + home + " --category saved", -1, ""},
      {"tidemark-cli clean --home " + home + " --category dev", -1, "developerCaches"},
      {"tidemark-cli clean --home ~/mac --layout macos --category saved", -1, "savedState"},
  };
  for (const auto& c : cases) EXPECT_EQ(completions(c.line, c.cursor, dir.path().string()), c.offered) << c.line;
  // The command agrees: it takes the ids offered for that home and refuses
  // the others.
  for (const auto& [id, status] : {std::pair{"developerCaches", 0}, std::pair{"savedState", 2}}) {
    const ProcessResult result = runProcess(TIDEMARK_CLI, {"clean", "--home", home, "--category", id, "--json"}, "");
    EXPECT_EQ(result.output.exitStatus, status) << id << result.output.standardError;
  }
}

// --cleanup offers the cleanups recorded in the history the line names, or
// in the home's own history; ~ is expanded as the shell would.
TEST_F(CliRun, CompletionOffersTheRecordedCleanups) {
  runJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  const std::string root = home().string();
  const std::string history = historyFile().string();
  EXPECT_EQ(completions("tidemark-cli trash --home " + root + " --layout macos --cleanup "), "2 1");
  EXPECT_EQ(completions("tidemark-cli restore --cleanup 1 --home " + root + " --layout macos", 3), "1");
  EXPECT_EQ(
      completions("tidemark-cli restore --home " + root + " --layout macos --history " + history + " --cleanup 2"),
      "2");
  EXPECT_EQ(completions("tidemark-cli trash --layout macos --home ~ --cleanup ", -1, root), "2 1");
  // An empty home has none to offer.
  TempDir empty;
  EXPECT_EQ(completions("tidemark-cli restore --home " + empty.path().string() + " --cleanup "), "");
}

}  // namespace
}  // namespace tidemark::test
