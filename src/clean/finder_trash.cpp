// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/finder_trash.h"

#include <array>
#include <utility>

#include "platform/process/process.h"
#include "platform/text/text_lines.h"
#include "platform/text/utf8_text.h"

namespace tidemark {

using Kind = CleanupFailure::Kind;

// Has the Finder move items to the Trash through a script and turns the finished process into
// paths or a classified failure. runFinderTrash passes the script to osascript and hands the
// output to finderTrashResult, which splits standard output into paths on status 0 and otherwise
// has classifyFinderError pick a kind from the error text. The script wraps a lone result in a
// list, so one item prints like several.
const std::string_view finderTrashScript =
    "on run argv\n"
    "    set theItems to {}\n"
    "    repeat with thePath in argv\n"
    "        set end of theItems to (POSIX file (contents of thePath)) as alias\n"
    "    end repeat\n"
    "    tell application \"Finder\" to set trashedItems to delete theItems\n"
    "    if class of trashedItems is not list then set trashedItems to {trashedItems}\n"
    "    set output to \"\"\n"
    "    repeat with trashedItem in trashedItems\n"
    "        set output to output & POSIX path of (trashedItem as alias) & linefeed\n"
    "    end repeat\n"
    "    return output\n"
    "end run";

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(space);
  // Blank text ends here; substr would throw on npos.
  if (first == std::string_view::npos) return {};
  // For " ab\n" first is 1 and the last kept index 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Printed paths stay the exact bytes of the file names: replacing bytes that
// are not UTF-8 would name a different item than the one in the Trash.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> result;
  forEachLine(text, [&](std::string_view line) {
    // The script ends each path with a linefeed and osascript adds its own newline, which leaves a
    // blank line that is no path.
    if (!line.empty()) result.emplace_back(line);
    return true;
  });
  return result;
}

}  // namespace

FinderTrashResult runFinderTrash(const std::filesystem::path& osascript,
                                 const std::vector<std::filesystem::path>& urls) {
  // "-" makes osascript read the script from standard input; what follows reaches the script as
  // argv.
  std::vector<std::string> arguments{"-"};
  for (const auto& url : urls) arguments.push_back(url.string());
  const ProcessResult run = runProcess(osascript, arguments, finderTrashScript);
  if (!run.launched()) return FinderTrashResult::failed(Kind::other, validUtf8(run.launchError.message()));
  return finderTrashResult(run.output);
}

FinderTrashResult finderTrashResult(const ProcessOutput& output) {
  if (output.exitStatus != 0) {
    // The message owns its text, so the view from trimmed need not outlive this statement.
    std::string message(trimmed(validUtf8(output.standardError)));
    // Classified before the message is moved into the result.
    const Kind kind = classifyFinderError(message);
    return FinderTrashResult::failed(kind, std::move(message));
  }
  return FinderTrashResult::success(lines(output.standardOutput));
}

CleanupFailure::Kind classifyFinderError(std::string_view message) {
  // The parentheses are part of the match: "(-54)" is not found in "(-5400)".
  static constexpr std::array<std::pair<std::string_view, Kind>, 6> table{{
      {"(-128)", Kind::cancelled},
      {"(-1743)", Kind::automationDenied},
      {"(-1744)", Kind::automationDenied},
      {"(-5000)", Kind::notPermitted},
      {"(-54)", Kind::notPermitted},
      {"Operation not permitted", Kind::notPermitted},
  }};
  // The first match in table order wins, so a message with "(-128)" is cancelled whatever else it
  // says.
  for (const auto& [text, kind] : table) {
    if (message.find(text) != std::string_view::npos) return kind;
  }
  return Kind::other;
}

}  // namespace tidemark
