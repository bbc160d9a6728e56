#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/file_lock.h"
#include "platform/trash.h"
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

// The name in `trash` of an entry's trashed copy while that copy is still
// there: directly in the Trash (never below a folder or link in it), and the
// very item the cleanup moved there when the entry knows its identity (older
// entries only know the path). `found`, when given, receives what is there.
std::optional<std::string> trashedCopyName(const CleanupLogEntry& entry, const HeldTrash& trash,
                                           ItemState* found = nullptr);

// Whether a history entry's trashed copy is still in `trash` (as above),
// belongs to this user and was not already named by an entry seen before
// (`seen` collects the standardized trashed paths).
bool isStillInTrash(const CleanupLogEntry& entry, const HeldTrash& trash, std::unordered_set<std::string>& seen);

// Makes the follow-ups of one Trash (deleting from it, putting back) take
// turns, across processes too. The lock is on the Trash folder itself; where
// its file system cannot lock a folder, on a file beside `historyFile`.
std::optional<FileLock> lockTrashFollowUps(const HeldTrash& trash, const std::filesystem::path& historyFile);

// The trashed entries of all reports, newest report first, whose copies are
// still in the Trash of `home`; each trashed place is listed once. Nothing
// when the home has no usable Trash (see HeldTrash).
std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history,
                                                   const std::filesystem::path& home);

}  // namespace tidemark
