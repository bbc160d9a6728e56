// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tidemark::cli {

// What a stream's terminal can show: whether it is one at all, whether it
// takes escape sequences (not with TERM=dumb or NO_COLOR) and how wide it is.
struct Terminal {
  bool isTerminal = false;
  bool escapes = false;
  std::size_t columns = 80;
};

// The terminal of the descriptor `fd`, from isatty, TERM, NO_COLOR and its
// window size (COLUMNS when it has none).
Terminal terminalOf(int fd);

}  // namespace tidemark::cli
