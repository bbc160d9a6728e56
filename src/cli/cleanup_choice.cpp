#include "cli/cleanup_choice.h"

#include <algorithm>
#include <iterator>

#include "platform/paths.h"

namespace tidemark::cli {

namespace fs = std::filesystem;

namespace {

bool names(const CleanupLogEntry& entry, const fs::path& place) {
  return standardized(entry.originalPath) == place || (entry.trashedPath && standardized(*entry.trashedPath) == place);
}

// Keeps the entries that one of `places` names; says which place named none.
std::string keepNamed(std::vector<ListedCleanup>& cleanups, const std::vector<fs::path>& paths) {
  std::vector<fs::path> places;
  for (const auto& path : paths) places.push_back(standardized(fs::absolute(path)));
  for (const auto& place : places) {
    const bool found = std::any_of(cleanups.begin(), cleanups.end(), [&](const ListedCleanup& cleanup) {
      return std::any_of(cleanup.entries.begin(), cleanup.entries.end(),
                         [&](const CleanupLogEntry& entry) { return names(entry, place); });
    });
    if (!found) return place.string();
  }
  for (auto& cleanup : cleanups) {
    std::erase_if(cleanup.entries, [&](const CleanupLogEntry& entry) {
      return std::none_of(places.begin(), places.end(), [&](const fs::path& place) { return names(entry, place); });
    });
  }
  std::erase_if(cleanups, [](const ListedCleanup& cleanup) { return cleanup.entries.empty(); });
  return {};
}

}  // namespace

std::vector<ListedCleanup> numberCleanups(std::vector<CleanupInTrash> found, std::size_t historySize) {
  std::vector<ListedCleanup> listed;
  for (auto& cleanup : found) {
    listed.push_back({historySize - cleanup.reportIndex, cleanup.date, std::move(cleanup.entries)});
  }
  return listed;
}

CleanupChoice chooseCleanups(std::vector<ListedCleanup> listed, std::size_t historySize,
                             std::optional<std::size_t> number, const std::vector<fs::path>& paths) {
  if (number) {
    if (*number > historySize) {
      return {{}, number, "there is no cleanup " + std::to_string(*number) + " in the history (it holds " +
                      std::to_string(historySize) + ")"};
    }
    std::erase_if(listed, [&](const ListedCleanup& cleanup) { return cleanup.number != *number; });
  }
  if (paths.empty()) return {std::move(listed), number, {}};
  if (std::string missing = keepNamed(listed, paths); !missing.empty()) {
    return {{}, number, "\"" + missing + "\" is not an item that " + (number ? "this cleanup" : "a cleanup") +
                    " moved to the Trash and that is still there"};
  }
  return {std::move(listed), number, {}};
}

std::vector<CleanupLogEntry> entriesInCleanupOrder(const std::vector<ListedCleanup>& cleanups) {
  std::vector<CleanupLogEntry> entries;
  for (auto cleanup = cleanups.rbegin(); cleanup != cleanups.rend(); ++cleanup) {
    std::copy(cleanup->entries.begin(), cleanup->entries.end(), std::back_inserter(entries));
  }
  return entries;
}

}  // namespace tidemark::cli
