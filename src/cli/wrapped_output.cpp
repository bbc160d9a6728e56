// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/wrapped_output.h"

#include "cli/terminal_text.h"

namespace tidemark::cli {

// Collects characters until a newline, then wraps the line and passes it to the target buffer. No
// put area is set, so each character arrives through overflow; a short write counts as failure.
bool WrappedOutput::send(const std::string& text) {
  return target_.sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
         static_cast<std::streamsize>(text.size());
}

WrappedOutput::int_type WrappedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (c != '\n') {
    line_ += traits_type::to_char_type(c);
    return c;
  }
  const bool sent = send(wrappedAtSpaces(line_, columns_) + '\n');
  line_.clear();
  return sent ? c : traits_type::eof();
}

int WrappedOutput::sync() {
  const bool sent = line_.empty() || send(line_);
  // Dropped even when sending failed, so a later flush does not repeat it.
  line_.clear();
  return sent && target_.pubsync() == 0 ? 0 : -1;
}

}  // namespace tidemark::cli
