// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "cli/cli_arguments.h"

namespace tidemark::cli {

// The desktop program's drop review on the command line: shows what removing
// the paths would take along; with --yes moves the ticked entries to the
// Trash as a cleanup of the history, once the apps among them have quit.
int removeCommand(const CliArguments& args, std::ostream& out, std::ostream& err);

}  // namespace tidemark::cli
