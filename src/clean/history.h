#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "rules/cleanup_report.h"

namespace tidemark {

// The most reports the history keeps; the oldest go first.
inline constexpr std::size_t historyLimit = 50;

// history.json in the folder named after the bundle identifier ("Tidemark"
// without one) inside the application-support folder of `home`.
std::filesystem::path historyURL(const std::filesystem::path& home, const std::optional<std::string>& bundleID);
// As above with this program's own bundle identifier.
std::filesystem::path historyURL(const std::filesystem::path& home);

// The stored reports, oldest first; empty when the file is missing, unreadable,
// not a regular file or not entirely decodable. Never waits on a FIFO.
std::vector<CleanupReport> loadHistory(const std::filesystem::path& file);

// Whether a report reached the history file, and if not, why.
struct HistoryWrite {
  std::error_code error;
  explicit operator bool() const { return !error; }
};

// Adds `report` as the newest, keeps the newest 50 and replaces the file
// atomically (an undecodable file is replaced by one holding only `report`).
// On failure nothing was written and the old file is left as it was; so is
// anything there that is not a regular file (a link, a FIFO, a folder).
// A trashed entry whose paths are not valid UTF-8 is stored without its
// trashed path, so no later follow-up acts on a name JSON cannot hold exactly.
HistoryWrite appendToHistory(const CleanupReport& report, const std::filesystem::path& file);

// Whether a history entry's trashed copy still lies in `trashFolder`, belongs
// to this user and was not already named by an entry seen before (`seen`
// collects the standardized trashed paths).
bool isStillInTrash(const CleanupLogEntry& entry, const std::filesystem::path& trashFolder,
                    std::unordered_set<std::string>& seen);

// The trashed entries of all reports, newest report first, whose copies are
// still in the Trash of `home`; each trashed place is listed once.
std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history,
                                                   const std::filesystem::path& home);

}  // namespace tidemark
