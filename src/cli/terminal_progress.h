// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <iostream>
#include <ostream>
#include <string>

#include "cli/terminal.h"

namespace tidemark::cli {

// One line of progress on standard error, redrawn in place and cleared at the
// end; nothing at all when standard error is not a terminal, so pipes and
// log files get only the results. It fits the terminal's width, and where the
// terminal takes no escape sequences it is overwritten with spaces.
class TerminalProgress {
 public:
  explicit TerminalProgress(std::string label, std::ostream& out = std::cerr,
                            Terminal terminal = terminalOf(2 /* standard error */));
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // "<label> 12 of 152"
  void show(std::size_t done, std::size_t total);
  // "<text>  42%"; a new text is drawn at once, so the line always names
  // what is being worked on.
  void show(const std::string& text, double fraction);
  // Wipes the line, so what is printed next starts on a clean one.
  void clear();

 private:
  void draw(const std::string& subject, const std::string& line, bool finished);
  void write(const std::string& line);

  std::string label_;
  std::ostream& out_;
  Terminal terminal_;
  bool drawn_ = false;
  std::size_t drawnWidth_ = 0;
  std::string subject_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace tidemark::cli
