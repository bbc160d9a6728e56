// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/shown_categories.h"
#include "rules/cleanup_item.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

// Runs the cleanup `start` begins on the model, with its progress on a
// terminal, cleared before the report is printed. Ctrl+C or a kill stops
// after the current item, and what was done is recorded like any cleanup;
// returns that signal, or 0.
int runCleanup(AppModel& model, const std::function<void()>& start);

// Prints the report of the cleanup that ran and what it left out, says on
// standard error what went wrong, and returns the exit status.
int reportCleanup(const AppModel& model, const CliArguments& args, const LeftOut& leftOut, int stoppedBy,
                  std::ostream& out, std::ostream& err);

}  // namespace tidemark::cli
