// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tidemark {

// What a finished child process left behind.
struct ProcessOutput {
  int exitStatus = 0;  // 128 + the signal when it was killed
  std::string standardOutput;
  std::string standardError;
};

// A run of a child process: its output, or why it could not be started.
struct ProcessResult {
  std::error_code launchError;
  ProcessOutput output;

  bool launched() const { return !launchError; }
};

// Starts `executable` (a path, no search) with `arguments`, writes `input` to
// its standard input and closes it, reads standard output and standard error
// together until both end (so neither pipe can fill up and stall the child)
// and waits for it to exit. Blocks the calling thread for the whole run.
ProcessResult runProcess(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                         std::string_view input);

}  // namespace tidemark
