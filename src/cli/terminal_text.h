// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tidemark::cli {

// Columns a line of UTF-8 text takes: one per character (the texts shown
// are quoted for the terminal, so they hold no control characters).
std::size_t displayWidth(std::string_view text);
// The line cut to at most `columns` characters, never inside one.
std::string fittedToColumns(std::string_view line, std::size_t columns);
// Each line of `text` broken at spaces so that no line is wider than
// `columns`, continued lines indented as the line they continue; a word
// wider than that stays whole on its own line.
std::string wrappedAtSpaces(std::string_view text, std::size_t columns);

}  // namespace tidemark::cli
