#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace tidemark::cli {

// One line of progress on standard error, redrawn in place and cleared at the
// end; nothing at all when standard error is not a terminal, so pipes and
// log files get only the results.
class TerminalProgress {
 public:
  explicit TerminalProgress(std::string label);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // "<label> 12 of 152"
  void show(std::size_t done, std::size_t total);
  // "<text>  42%"
  void show(const std::string& text, double fraction);
  // Wipes the line, so what is printed next starts on a clean one.
  void clear();

 private:
  void draw(const std::string& line, bool finished);

  std::string label_;
  bool enabled_ = false;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace tidemark::cli
