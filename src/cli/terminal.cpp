// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tidemark::cli {

namespace {
// Works out from the descriptor and the environment what a terminal can show. A descriptor that is
// no terminal keeps the defaults: no escape sequences and 80 columns.
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::size_t columnsOf(int fd) {
  winsize size{};
  // Some terminals report a width of 0, which counts as unknown.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const char* columns = std::getenv("COLUMNS");
  // strtol gives 0 for text that is not a number, so that, like a negative value, ends at 80.
  const long given = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
  return given > 0 ? static_cast<std::size_t>(given) : 80;
}
}  // namespace

Terminal terminalOf(int fd) {
  Terminal terminal;
  terminal.isTerminal = ::isatty(fd) == 1;
  if (!terminal.isTerminal) return terminal;
  const char* term = std::getenv("TERM");
  // https://no-color.org: any non-empty value; a dumb terminal moves only the cursor.
  terminal.escapes = !isSet("NO_COLOR") && term != nullptr && std::string_view(term) != "dumb" && *term != '\0';
  terminal.columns = columnsOf(fd);
  return terminal;
}

}  // namespace tidemark::cli
