// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/hint_command.h"

#include "format/quoted_text.h"

namespace tidemark::cli {

// Splits the words at the first space and puts the options between the command's name and its own
// arguments: "restore --cleanup 3" becomes "tidemark-cli restore", the options, then " --cleanup
// 3".
std::string hintCommand(std::string_view words, const std::filesystem::path& home, const LaunchOptions& given,
                        const std::filesystem::path& history) {
  std::string command = "tidemark-cli ";
  command += words.substr(0, words.find(' '));
  // The given home only decides whether the option appears; the path written is `home`.
  if (!given.home.empty()) command += " --home " + shellWord(home.native());
  // Without it the hint would look in the other layout's Trash.
  if (given.layout && *given.layout != kSystemLayout) command += " --layout " + std::string(toString(*given.layout));
  if (!history.empty()) command += " --history " + shellWord(history.native());
  // The rest keeps its leading space.
  if (const auto rest = words.find(' '); rest != std::string_view::npos) command += words.substr(rest);
  return command;
}

}  // namespace tidemark::cli
