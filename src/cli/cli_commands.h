// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iosfwd>

#include "cli/cli_arguments.h"

namespace tidemark::cli {

// Exit statuses: 0 done, 1 done but some item could not be removed or put
// back (or the cleanup could not be recorded), 2 bad arguments or inputs
// (nothing touched).
inline constexpr int kExitOK = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Exit status of a command that acted on items: says on standard error how
// many `failed` (`verb` them: "delete", "put back"); its output has the details.
int statusAfterActing(std::size_t failed, const char* verb, std::ostream& err);

// Runs one command on the model and the core; needs a QCoreApplication.
int runCommand(const CliArguments& args, std::ostream& out, std::ostream& err);

}  // namespace tidemark::cli
