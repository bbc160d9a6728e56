#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/fs/file_lock.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// The most reports the history keeps; the oldest go first, those with items
// still in the Trash into the overflow file beside it.
inline constexpr std::size_t historyLimit = 50;
// The largest history (or overflow) file that is read. A larger one cannot
// be ours: it is read as unreadable and set aside before the next write.
inline constexpr std::size_t historySizeLimit = 64 * 1024 * 1024;

// history.json in the folder named after the bundle identifier ("Tidemark"
// without one) inside the application-support folder of `home`.
std::filesystem::path historyURL(const std::filesystem::path& home, const std::optional<std::string>& bundleID);
// As above with this program's own bundle identifier.
std::filesystem::path historyURL(const std::filesystem::path& home);
// "history.overflow.json" beside the history `file`: the reports the trimming
// dropped while items of theirs were still in the Trash, oldest first, in
// the history's form. Only reports with an item still there are kept in it.
std::filesystem::path historyOverflowURL(const std::filesystem::path& file);
// The lock file beside the history `file` that every writer of it holds.
std::filesystem::path historyLockURL(const std::filesystem::path& file);

// The stored reports, oldest first, and whether a history file is there that
// could not be read or decoded (its reports are lost to `reports`, which is
// then empty). A missing file, or something there that is not a regular file,
// is simply an empty history. Every report has its id: reports of older
// versions, which have none, are given the next ones in order (written back
// by the next write).
struct HistoryRead {
  std::vector<CleanupReport> reports;
  bool unreadable = false;
  // The overflow file's reports, oldest first, all older than `reports`.
  std::vector<CleanupReport> overflow;
  bool overflowUnreadable = false;

  // Every recorded report the follow-ups may act on: the overflow's, then the history's.
  std::vector<CleanupReport> all() const;
};

// Reads the history file and its overflow, each up to historySizeLimit;
// never waits on a FIFO.
HistoryRead readHistory(const std::filesystem::path& file);

// The stored reports, oldest first; empty when the file is missing, unreadable,
// not a regular file or not entirely decodable. Without the overflow.
std::vector<CleanupReport> loadHistory(const std::filesystem::path& file);

// Whether a report reached the history file, and if not, why.
struct HistoryWrite {
  std::error_code error;
  // Where an unreadable history was moved before a new one was started.
  std::optional<std::filesystem::path> setAside = std::nullopt;
  // Where an unreadable overflow file was moved.
  std::optional<std::filesystem::path> overflowSetAside = std::nullopt;
  // The id appendToHistory gave the report.
  std::optional<std::int64_t> id = std::nullopt;
  explicit operator bool() const { return !error; }
};

// Moves the history `file` out of the way in its own folder, to
// "history.unreadable-20261216-233000.json" (the UTC time `when`), or
// "… 2.json", "… 3.json"… when that name is taken: never over anything.
std::optional<std::filesystem::path> setAsideHistory(const std::filesystem::path& file,
                                                     std::chrono::system_clock::time_point when,
                                                     std::error_code& error);

// Makes sure the history can take a report before a cleanup moves anything:
// makes its folder, and sets aside a history (or overflow) that cannot be
// read or is too large, as appendToHistory would after the cleanup. An error
// means appendToHistory would fail too (not a regular file there, a folder or
// a set-aside that cannot be made).
HistoryWrite prepareHistory(const std::filesystem::path& file);

// Adds `report` as the newest, with the next id (one more than the largest
// ever given; whatever id it carried is replaced), keeps the newest 50 and
// replaces the file atomically. A dropped report with items still in the
// Trash moves to the overflow file; if that cannot be written, it stays in
// the history until it can. A file that cannot be read or decoded is first
// set aside as above and a new history holding only `report` is started; if
// it cannot be set aside, nothing is written. On failure the old file is left
// as it was; so is anything there that is not a regular file (a link, a
// FIFO, a folder). Paths that are not UTF-8 are kept exactly.
HistoryWrite appendToHistory(const CleanupReport& report, const std::filesystem::path& file);

// Marks as partly deleted the stored entries, in the history and its
// overflow, that have the trashed path and identity (device aside) of one of
// `entries`, in the report with the id `reportID` (in any report when
// absent). Read, changed and written under the history's lock.
HistoryWrite markPartlyDeleted(const std::filesystem::path& file, std::optional<std::int64_t> reportID,
                               const std::vector<CleanupLogEntry>& entries);

// The name in `trash` of an entry's trashed copy while that copy is still
// there: directly in the Trash (never below a folder or link in it), and the
// very item the cleanup moved there when the entry knows its identity (older
// entries only know the path). The device number is not compared (see
// isStillItemFoundByName), so the same file system mounted again still
// holds its items. `found`, when given, receives what is there.
// On a FreeDesktop Trash, only while the entry there is still the cleanup's
// (see isOwnTrashEntry; `cleanupDate` is the date of the entry's report,
// for an older record).
std::optional<std::string> trashedCopyName(const CleanupLogEntry& entry, const HeldTrash& trash,
                                           ItemState* found = nullptr,
                                           std::optional<std::chrono::system_clock::time_point> cleanupDate = {});

// Whether a history entry's trashed copy is still in `trash` (as above),
// belongs to this user and was not already named by an entry seen before
// (`seen` collects the standardized trashed paths). `found`, when given,
// receives what is there.
bool isStillInTrash(const CleanupLogEntry& entry, const HeldTrash& trash, std::unordered_set<std::string>& seen,
                    ItemState* found = nullptr,
                    std::optional<std::chrono::system_clock::time_point> cleanupDate = {});

// Makes the follow-ups of one Trash (deleting from it, putting back) take
// turns, across processes too. The lock is on the Trash folder itself; where
// its file system cannot lock a folder, on a file beside `historyFile`.
std::optional<FileLock> lockTrashFollowUps(const HeldTrash& trash, const std::filesystem::path& historyFile);
// The lock on the file beside `historyFile`, which the follow-ups of the
// FreeDesktop Trash take for all its trash directories at once.
std::optional<FileLock> lockFollowUpsBesideHistory(const std::filesystem::path& historyFile);

// The trashed entries of one report that are still in the Trash.
struct CleanupInTrash {
  std::int64_t id = 0;  // the report's id (its place, 1 the oldest, for a report never recorded)
  std::chrono::system_clock::time_point date;
  std::vector<CleanupLogEntry> entries;
  // Its trashed entries whose place in the Trash was never recorded (older
  // versions left out names that were not UTF-8, the Finder may not say):
  // they may be there, but cannot be put back.
  std::vector<CleanupLogEntry> unlocated = {};
  // Its trashed entries on a disk that is not connected now.
  std::vector<CleanupLogEntry> disconnected = {};
  // Some entries of an older record were found as its own and now carry
  // their info file and trash directory (see addTrashPlaces).
  bool olderRecordsFound = false;
};

// As findItemsStillInTrash, kept by report: newest first, only reports with
// something still in the Trash or on a disk not connected. The identities
// of the entries found carry the device they are on now, their paths the
// place their volume is mounted at now.
std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history,
                                                     const std::filesystem::path& home,
                                                     TrashKind kind = TrashKind::homeFolder);

// Gives the stored entries of older records that `found` found as their
// cleanup's their info file and trash directory, so that from then on they
// are known by them. Read, changed and written under the history's lock;
// nothing is written when nothing changed.
HistoryWrite addTrashPlaces(const std::filesystem::path& file, const std::vector<CleanupInTrash>& found);

// The entries found of all `cleanups`, in their order.
std::vector<CleanupLogEntry> entriesOf(std::vector<CleanupInTrash> cleanups);

// The trashed entries of all reports, newest report first, whose copies are
// still in the Trash of `home` (of the kind `kind`: any of the trash
// directories of a FreeDesktop Trash); each trashed place is listed once,
// with the device it is on now. Nothing when the home has no usable Trash
// (see HeldTrash).
std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history,
                                                   const std::filesystem::path& home,
                                                   TrashKind kind = TrashKind::homeFolder);

}  // namespace tidemark
