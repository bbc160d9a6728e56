#pragma once

#include <iosfwd>

#include "cli/cli_arguments.h"

namespace tidemark::cli {

// Exit statuses: 0 done, 1 done but some item could not be removed or put
// back (or the cleanup could not be recorded), 2 bad arguments or inputs
// (nothing touched).
inline constexpr int kExitOK = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs one command on the model and the core; needs a QCoreApplication.
int runCommand(const CliArguments& args, std::ostream& out, std::ostream& err);

}  // namespace tidemark::cli
