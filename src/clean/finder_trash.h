// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/process.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// The AppleScript run by osascript: the items arrive as arguments, the Finder
// moves them to the Trash and their new POSIX paths are printed, one a line.
extern const std::string_view finderTrashScript;

inline constexpr const char* kOsascriptPath = "/usr/bin/osascript";

// One run of the Finder script: the printed paths, or a kind and a message.
struct FinderTrashResult {
  struct Failure {
    CleanupFailure::Kind kind = CleanupFailure::Kind::other;
    std::string message;
    bool operator==(const Failure&) const = default;
  };

  std::vector<std::string> paths;  // on success, in the Finder's order
  std::optional<Failure> failure;

  bool succeeded() const { return !failure.has_value(); }
  static FinderTrashResult success(std::vector<std::string> paths) { return {std::move(paths), std::nullopt}; }
  static FinderTrashResult failed(CleanupFailure::Kind kind, std::string message) {
    return {{}, Failure{kind, std::move(message)}};
  }
};

// Runs the script through `osascript` with "-" and the paths as arguments
// (never inside the script text). Blocks until the process exits.
FinderTrashResult runFinderTrash(const std::filesystem::path& osascript,
                                 const std::vector<std::filesystem::path>& urls);

// What a finished run of the script said: the printed paths on status 0,
// otherwise the kind and trimmed text of its error.
FinderTrashResult finderTrashResult(const ProcessOutput& output);

// The kind of a script error, from the AppleScript error number in its text.
CleanupFailure::Kind classifyFinderError(std::string_view message);

}  // namespace tidemark
