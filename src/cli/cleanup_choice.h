#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clean/history.h"

namespace tidemark::cli {

// A cleanup with items still in the Trash, as `trash` lists it.
struct ListedCleanup {
  std::size_t number = 0;  // 1 is the newest cleanup of the history
  std::chrono::system_clock::time_point date;
  std::vector<CleanupLogEntry> entries;
};

// Numbers the cleanups of a history of `historySize` reports, newest first.
std::vector<ListedCleanup> numberCleanups(std::vector<CleanupInTrash> found, std::size_t historySize);

// What the follow-up commands act on.
struct CleanupChoice {
  std::vector<ListedCleanup> cleanups;  // newest first, only those with entries left
  std::optional<std::size_t> number;     // the one cleanup asked for, if any
  std::string error;                    // set when the request names what is not there
};

// Keeps cleanup `number` (when given) and of it only the entries whose
// original or trashed place is one of `paths` (when any). Every path must
// name an entry still in the Trash, and the number a cleanup of the history.
CleanupChoice chooseCleanups(std::vector<ListedCleanup> listed, std::size_t historySize,
                             std::optional<std::size_t> number, const std::vector<std::filesystem::path>& paths);

// The entries of the chosen cleanups, oldest cleanup first, each in the
// order it was moved: the order a restore undoes from the end.
std::vector<CleanupLogEntry> entriesInCleanupOrder(const std::vector<ListedCleanup>& cleanups);

}  // namespace tidemark::cli
