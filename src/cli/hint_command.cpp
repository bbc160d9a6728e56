#include "cli/hint_command.h"

#include "format/quoted_text.h"

namespace tidemark::cli {

std::string hintCommand(std::string_view words, const std::filesystem::path& home, bool homeGiven,
                        const std::filesystem::path& history) {
  std::string command = "tidemark-cli ";
  command += words.substr(0, words.find(' '));
  if (homeGiven) command += " --home " + shellWord(home.native());
  if (!history.empty()) command += " --history " + shellWord(history.native());
  if (const auto rest = words.find(' '); rest != std::string_view::npos) command += words.substr(rest);
  return command;
}

}  // namespace tidemark::cli
