// The bash completion, sourced into bash and asked as bash asks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

// The words bash would offer for `line` (words split on spaces, the last
// one being completed; a trailing space starts an empty word).
std::string completions(const std::string& line) {
  const std::string script =
      "source \"$1\"\n"
      "read -ra COMP_WORDS <<< \"$2\"\n"
      "[[ $2 == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_WORDS[0]=$3\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "_tidemark_cli\n"
      "echo \"${COMPREPLY[*]}\"\n"
      "complete -p tidemark-cli\n";
  const ProcessResult result =
      runProcess("/bin/bash", {"-c", script, "bash", TIDEMARK_COMPLETION, line, TIDEMARK_CLI}, "");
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

}  // namespace
}  // namespace tidemark::test
