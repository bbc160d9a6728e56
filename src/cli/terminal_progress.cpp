/*
 * Keeps one line on standard error up to date: both forms of show build the text and hand it to
 * draw, which limits how often it is written. clear wipes the line only if one is there, so
 * calling it again, as the destructor does, writes nothing.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <iostream>

namespace tidemark::cli {

namespace {
// Redrawing faster than this only makes the terminal flicker.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);
}  // namespace

TerminalProgress::TerminalProgress(std::string label)
    : label_(std::move(label)), enabled_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { clear(); }

void TerminalProgress::clear() {
  if (drawn_) std::cerr << "\r\033[K" << std::flush;
  drawn_ = false;
}

void TerminalProgress::show(std::size_t done, std::size_t total) {
  draw(label_ + " " + std::to_string(done) + " of " + std::to_string(total), done == total);
}

void TerminalProgress::show(const std::string& text, double fraction) {
  // The cast cuts off the decimals, so 0.999 shows 99% and 100% waits for a fraction of 1.
  draw(text + "  " + std::to_string(static_cast<int>(fraction * 100)) + "%", fraction >= 1);
}

void TerminalProgress::draw(const std::string& line, bool finished) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first and the finished line are exempt from the interval, so even a quick task shows its
  // last count.
  if (drawn_ && !finished && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  drawn_ = true;
  std::cerr << "\r\033[K" << line << std::flush;
}

}  // namespace tidemark::cli
