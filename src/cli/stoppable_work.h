// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>
#include <stop_token>
#include <string_view>

namespace tidemark::cli {

// Runs `work` away from the main thread while Ctrl+C (SIGINT) and SIGTERM ask
// it, through the token it is given, to stop after the step at hand, as they
// stop a cleanup. Returns the first such signal, or 0.
int runStoppable(const std::function<void(std::stop_token stop)>& work);

// Says on standard error that `signal` stopped the command and what became of
// the rest (`left`); returns the exit status, 128 + the signal.
int stoppedStatus(int signal, std::string_view left, std::ostream& err);

}  // namespace tidemark::cli
