// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tidemark {

// A file name as it is shown, in a terminal or a window: unchanged unless it
// holds control characters, bidirectional formatting characters or bytes that
// are not UTF-8, which would split a row, reach the terminal as escape
// sequences or show the name reversed. Those names are quoted as ls quotes
// them, $'a\nb', with formatting characters as \u202E and other such bytes
// in octal ($'\377').
std::string quoteForTerminal(std::string_view name);
// A whole path the same way.
inline std::string quotedPath(const std::filesystem::path& path) { return quoteForTerminal(path.native()); }

// A path or value inside a sentence: "plain" in double quotes, or in the
// $'...' form alone when it needs quoting, as the listings show it.
std::string quotedInMessage(std::string_view text);

// One word a shell reads back as `text`, for commands the output suggests:
// unchanged when it holds only characters no shell treats specially,
// otherwise in single quotes, or in the $'...' form for control characters
// and bytes that are not UTF-8.
std::string shellWord(std::string_view text);

}  // namespace tidemark
