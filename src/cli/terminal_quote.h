#pragma once

#include <string>
#include <string_view>

namespace tidemark::cli {

// A file name as text output shows it: unchanged unless it holds control
// characters or bytes that are not UTF-8, which would split a row or reach the
// terminal as escape sequences. Those names are quoted as ls quotes them,
// $'a\nb', with other such bytes in octal ($'\377').
std::string quoteForTerminal(std::string_view name);

}  // namespace tidemark::cli
