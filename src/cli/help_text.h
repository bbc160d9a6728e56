// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tidemark::cli {

// The commands, one line each on what they do, and the options.
std::string usageText();
// One command's help: its usage, its options and an example; empty for a
// command that does not exist.
std::string commandHelp(const std::string& command);
// The names of the commands, as typed.
std::vector<std::string> commandNames();

}  // namespace tidemark::cli
