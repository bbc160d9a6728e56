// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "cli/cli_arguments.h"

namespace tidemark::cli {

// The commands that act on what cleanups moved to the Trash: list it, delete
// it for good (trash --remove), put it back (restore).
int trashCommand(const CliArguments& args, std::ostream& out, std::ostream& err);
int restoreCommand(const CliArguments& args, std::ostream& out, std::ostream& err);

}  // namespace tidemark::cli
