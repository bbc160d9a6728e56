// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_home.h"

namespace tidemark::test {

// A stand-in for /usr/bin/osascript written as a shell script. It records the
// script it gets on standard input and its arguments, then runs `body` with
// the arguments after "-" as "$@" and TRASH set to the home's Trash.
class FinderStandIn {
 public:
  FinderStandIn(const std::filesystem::path& home, const std::string& body);

  const std::filesystem::path& path() const { return program_; }
  bool wasRun() const;
  std::string receivedScript() const;
  // One line per argument, for every run.
  std::string receivedArguments() const;

  // Moves each item into the Trash like the Finder and prints its new path
  // (folders with a trailing "/").
  static std::string trashAndPrint();
  // Moves the items but prints nothing.
  static std::string trashSilently();
  // Fails like osascript: the error text on standard error, status 1.
  static std::string fail(const std::string& errorText);

 private:
  TempDir dir_;
  std::filesystem::path program_;
};

}  // namespace tidemark::test
