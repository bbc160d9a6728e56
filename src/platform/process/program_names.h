// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// The names a running program goes by, lower-cased (ASCII), as a rule that
// waits for it ("npm", "pip") writes them: its executable's file name, its
// command name and program argument and the first word of each (npm names
// its process "npm run wait"), and for an interpreter (node, python3, ruby,
// perl, bun) the script it runs ("npm" of "node …/npm-cli.js", "yarn" of
// "node …/yarn-4.1.0.cjs") or the module ("pip" of "python3 -m pip").
std::set<std::string> programNamesOf(const std::filesystem::path& executable,
                                     const std::vector<std::string>& commandLine, std::string_view commandName);

// The script or module an interpreter's command line runs, as a program
// name; empty when it runs none (node -e, python3 -c) or `interpreter` is
// none of them.
std::string scriptProgram(std::string_view interpreter, const std::vector<std::string>& commandLine);

}  // namespace tidemark
