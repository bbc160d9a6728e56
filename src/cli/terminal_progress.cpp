// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include <algorithm>

#include "cli/terminal_text.h"

namespace tidemark::cli {

namespace {
// Redrawing faster than this only makes the terminal flicker.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);
}  // namespace

TerminalProgress::TerminalProgress(std::string label, std::ostream& out, Terminal terminal)
    : label_(std::move(label)), out_(out), terminal_(terminal) {}

// Uses out_, so the stream must outlive this object.
TerminalProgress::~TerminalProgress() { clear(); }

void TerminalProgress::clear() {
  if (!drawn_) return;
  if (terminal_.escapes) {
    out_ << "\r\033[K";
  } else {
    // Writing an empty line pads with spaces over the whole of the last one; the return then puts
    // the cursor back at the start.
    write("");
    out_ << '\r';
  }
  out_ << std::flush;
  drawn_ = false;
  subject_.clear();
}

void TerminalProgress::show(std::size_t done, std::size_t total) {
  // The label is the subject, so a changed count alone is not news and is held to the redraw
  // interval, except for the last one.
  draw(label_, label_ + " " + std::to_string(done) + " of " + std::to_string(total), done == total);
}

void TerminalProgress::show(const std::string& text, double fraction) {
  // The cast cuts off rather than rounds: 0.999 shows as 99%, and 100% appears only once the work
  // is complete.
  draw(text, text + "  " + std::to_string(static_cast<int>(fraction * 100)) + "%", fraction >= 1);
}

void TerminalProgress::draw(const std::string& subject, const std::string& line, bool finished) {
  if (!terminal_.isTerminal) return;
  const auto now = std::chrono::steady_clock::now();
  const bool news = subject != subject_;
  // Skips a redraw only when a line is already up, its subject is the same and it is not the final
  // one.
  if (drawn_ && !finished && !news && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  subject_ = subject;
  drawn_ = true;
  write(line);
  out_ << std::flush;
}

// The last column is left free: writing there wraps some terminals.
void TerminalProgress::write(const std::string& line) {
  const std::string shown = fittedToColumns(line, terminal_.columns > 1 ? terminal_.columns - 1 : 1);
  const std::size_t width = displayWidth(shown);
  if (terminal_.escapes) {
    out_ << "\r\033[K" << shown;
  } else {
    // Spaces cover what is left of a longer line: after 20 columns, a line of 12 gets 8 of them.
    out_ << '\r' << shown << std::string(drawnWidth_ > width ? drawnWidth_ - width : 0, ' ');
  }
  drawnWidth_ = width;
}

}  // namespace tidemark::cli
