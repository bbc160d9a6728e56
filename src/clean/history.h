#pragma once

#include <chrono>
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

// The stored reports, oldest first, and whether a history file is there that
// could not be read or decoded (its reports are lost to `reports`, which is
// then empty). A missing file, or something there that is not a regular file,
// is simply an empty history.
struct HistoryRead {
  std::vector<CleanupReport> reports;
  bool unreadable = false;
};

// Reads the history file; never waits on a FIFO.
HistoryRead readHistory(const std::filesystem::path& file);

// The stored reports, oldest first; empty when the file is missing, unreadable,
// not a regular file or not entirely decodable.
std::vector<CleanupReport> loadHistory(const std::filesystem::path& file);

// Whether a report reached the history file, and if not, why.
struct HistoryWrite {
  std::error_code error;
  // Where an unreadable history was moved before a new one was started.
  std::optional<std::filesystem::path> setAside = std::nullopt;
  explicit operator bool() const { return !error; }
};

// Moves the history `file` out of the way in its own folder, to
// "history.unreadable-20261216-233000.json" (the UTC time `when`), or
// "… 2.json", "… 3.json"… when that name is taken: never over anything.
std::optional<std::filesystem::path> setAsideHistory(const std::filesystem::path& file,
                                                     std::chrono::system_clock::time_point when,
                                                     std::error_code& error);

// Adds `report` as the newest, keeps the newest 50 and replaces the file
// atomically. A file that cannot be read or decoded is first set aside as
// above and a new history holding only `report` is started; if it cannot be
// set aside, nothing is written. On failure the old file is left as it was;
// so is anything there that is not a regular file (a link, a FIFO, a folder).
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

// The trashed entries of one report that are still in the Trash.
struct CleanupInTrash {
  std::size_t reportIndex = 0;  // in the history, oldest first
  std::chrono::system_clock::time_point date;
  std::vector<CleanupLogEntry> entries;
};

// As findItemsStillInTrash, kept by report: newest first, only reports with
// something still in the Trash.
std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history,
                                                     const std::filesystem::path& home);

// The trashed entries of all reports, newest report first, whose copies are
// still in the Trash of `home`; each trashed place is listed once. Nothing
// when the home has no usable Trash (see HeldTrash).
std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history,
                                                   const std::filesystem::path& home);

}  // namespace tidemark
