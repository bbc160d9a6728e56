// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clean/history.h"

namespace tidemark::cli {

// A cleanup with items still in the Trash, as `trash` lists it by its id.
using ListedCleanup = CleanupInTrash;

// What the follow-up commands act on.
struct CleanupChoice {
  std::vector<ListedCleanup> cleanups;  // newest first, only those with entries left
  std::optional<std::int64_t> id;       // the one cleanup asked for, if any
  std::string error;                    // set when the request names what is not there
};

// Keeps the cleanup with the id `id` (when given) and of it only the entries
// whose original or trashed place is one of `paths` (when any). Every path
// must name an entry still in the Trash (or one whose place there is
// unknown), and the id a report of `history`.
CleanupChoice chooseCleanups(std::vector<ListedCleanup> listed, const std::vector<RecordedCleanup>& history,
                             std::optional<std::int64_t> id, const std::vector<std::filesystem::path>& paths);

// Why `id` names no cleanup of `history`; empty when it names one.
std::string unknownCleanup(const std::vector<RecordedCleanup>& history, std::int64_t id);

// The entries of the chosen cleanups, oldest cleanup first, each in the
// order it was moved: the order a restore undoes from the end. They are
// moved out of `cleanups`, not copied: there may be a million.
std::vector<CleanupLogEntry> entriesInCleanupOrder(std::vector<ListedCleanup> cleanups);
// As above with, after each cleanup's entries, those whose place in the
// Trash is unknown or on a disk not connected: a restore then names them
// among what it could not put back.
std::vector<CleanupLogEntry> entriesToPutBack(std::vector<ListedCleanup> cleanups);

}  // namespace tidemark::cli
