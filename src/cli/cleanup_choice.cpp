// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cleanup_choice.h"

#include <algorithm>
#include <iterator>

#include "platform/fs/paths.h"

namespace tidemark::cli {

namespace fs = std::filesystem;

namespace {

// Narrows the cleanups listed in the Trash to those a command asks for, and flattens them into one
// list of entries. chooseCleanups checks the id against the history, drops the other cleanups,
// then has keepNamed reduce the rest to the given paths; an unknown id or a path that names no
// entry comes back as an error with no cleanups. The public functions at the end share
// inCleanupOrder, which turns newest-first cleanups into oldest-first entries. Whole standardized
// paths are compared, so a folder does not name the entries inside it.
bool names(const CleanupLogEntry& entry, const fs::path& place) {
  return standardized(entry.originalPath) == place || (entry.trashedPath && standardized(*entry.trashedPath) == place);
}

bool namesAny(const std::vector<CleanupLogEntry>& entries, const fs::path& place) {
  return std::any_of(entries.begin(), entries.end(), [&](const CleanupLogEntry& entry) { return names(entry, place); });
}

void keepOnlyNamed(std::vector<CleanupLogEntry>& entries, const std::vector<fs::path>& places) {
  std::erase_if(entries, [&](const CleanupLogEntry& entry) {
    return std::none_of(places.begin(), places.end(), [&](const fs::path& place) { return names(entry, place); });
  });
}

// Keeps the entries that one of `places` names; says which place named none.
std::string keepNamed(std::vector<ListedCleanup>& cleanups, const std::vector<fs::path>& paths) {
  std::vector<fs::path> places;
  for (const auto& path : paths) places.push_back(standardized(fs::absolute(path)));
  // Every place is looked up before anything is erased, so a path that names no entry returns with
  // the cleanups unchanged. The first such place, in the order given, is the one reported.
  for (const auto& place : places) {
    const bool found = std::any_of(cleanups.begin(), cleanups.end(), [&](const ListedCleanup& cleanup) {
      return namesAny(cleanup.entries, place) || namesAny(cleanup.unlocated, place) ||
             namesAny(cleanup.disconnected, place);
    });
    if (!found) return place.string();
  }
  for (auto& cleanup : cleanups) {
    keepOnlyNamed(cleanup.entries, places);
    keepOnlyNamed(cleanup.unlocated, places);
    keepOnlyNamed(cleanup.disconnected, places);
  }
  // A cleanup goes only when all three lists are empty: one whose sole match is on a disconnected
  // disk stays.
  std::erase_if(cleanups, [](const ListedCleanup& cleanup) {
    return cleanup.entries.empty() && cleanup.unlocated.empty() && cleanup.disconnected.empty();
  });
  return {};
}

bool hasReport(const std::vector<RecordedCleanup>& history, std::int64_t id) {
  return std::any_of(history.begin(), history.end(),
                     [id](const RecordedCleanup& recorded) { return recorded.report.id == id; });
}

std::vector<CleanupLogEntry> inCleanupOrder(std::vector<ListedCleanup> cleanups, bool withUnlocated) {
  // Counts all three lists even when only the first is taken, so the reserve is an upper bound and
  // no append reallocates.
  std::size_t count = 0;
  for (const auto& cleanup : cleanups)
    count += cleanup.entries.size() + cleanup.unlocated.size() + cleanup.disconnected.size();
  std::vector<CleanupLogEntry> entries;
  entries.reserve(count);
  const auto take = [&entries](std::vector<CleanupLogEntry>& from) {
    std::move(from.begin(), from.end(), std::back_inserter(entries));
    from = {};
  };
  // The cleanups come newest first, so walking backwards turns ids 3, 2, 1 into the entries of 1,
  // then 2, then 3.
  for (auto cleanup = cleanups.rbegin(); cleanup != cleanups.rend(); ++cleanup) {
    take(cleanup->entries);
    if (!withUnlocated) continue;
    take(cleanup->unlocated);
    take(cleanup->disconnected);
  }
  return entries;
}

}  // namespace

CleanupChoice chooseCleanups(std::vector<ListedCleanup> listed, const std::vector<RecordedCleanup>& history,
                             std::optional<std::int64_t> id, const std::vector<fs::path>& paths) {
  if (id) {
    if (std::string unknown = unknownCleanup(history, *id); !unknown.empty()) return {{}, id, std::move(unknown)};
    // An id the history knows may have nothing left in the Trash: the list is then empty without
    // an error, unless paths are given too.
    std::erase_if(listed, [&](const ListedCleanup& cleanup) { return cleanup.id != *id; });
  }
  if (paths.empty()) return {std::move(listed), id, {}};
  if (std::string missing = keepNamed(listed, paths); !missing.empty()) {
    return {{},
            id,
            "\"" + missing + "\" is not an item that " + (id ? "this cleanup" : "a cleanup") +
                " moved to the Trash and that is still there"};
  }
  return {std::move(listed), id, {}};
}

std::string unknownCleanup(const std::vector<RecordedCleanup>& history, std::int64_t id) {
  if (hasReport(history, id)) return {};
  return "no cleanup in the history has the id " + std::to_string(id) +
         " (\"tidemark-cli trash\" lists the ids of those with items still in the Trash)";
}

std::vector<CleanupLogEntry> entriesInCleanupOrder(std::vector<ListedCleanup> cleanups) {
  return inCleanupOrder(std::move(cleanups), false);
}

std::vector<CleanupLogEntry> entriesToPutBack(std::vector<ListedCleanup> cleanups) {
  return inCleanupOrder(std::move(cleanups), true);
}

}  // namespace tidemark::cli
