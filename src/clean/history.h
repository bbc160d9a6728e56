// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "clean/history_store.h"
#include "platform/fs/file_lock.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// The most reports the history keeps; the oldest go first, those with items
// still in the Trash into the overflow file beside it.
inline constexpr std::size_t historyLimit = 50;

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

// The stored cleanups, oldest first, as far as the history file and its
// overflow could be read (see history_store.h: each cleanup's items are in
// a file of their own, read when asked for). `unreadable` says that a file
// is there that could not be read whole: what it holds beyond what could be
// read is not in `reports`, and nothing may be written over it. A missing
// file, or something there that is not a regular file, is simply an empty
// history. Every report has its id: reports of older versions, which have
// none, are given the next ones in order (written back by the next write).
struct HistoryRead {
  std::vector<RecordedCleanup> reports;
  bool unreadable = false;
  // The overflow file's reports, oldest first, all older than `reports`.
  std::vector<RecordedCleanup> overflow;
  bool overflowUnreadable = false;

  // Every recorded report the follow-ups may act on: the overflow's, then the history's.
  std::vector<RecordedCleanup> all() const;
};

// Reads the history file and its overflow, however large; never waits on a FIFO.
HistoryRead readHistory(const std::filesystem::path& file);

// The stored reports, oldest first, each with its lists; empty when the file
// is missing, unreadable, not a regular file or not entirely decodable, or
// the lists of one cannot be read. Without the overflow. It holds every
// item in memory: the follow-ups read the history with readHistory.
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
  // The model still tests a write this way; everything else tests `error`.
  explicit operator bool() const { return !error; }
};

// Moves the history `file` out of the way in its own folder, to
// "history.unreadable-20261216-233000.json" (the UTC time `when`) with what
// it held as far as it can be read (see setAsideName: "…-233000-3-cleanups-
// 300263-in-trash-ids-to-57.json"), or "… 2.json", "… 3.json"… when that
// name is taken: never over anything. The items files it names stay where
// they are, so that it can still be read where it lies.
std::optional<std::filesystem::path> setAsideHistory(const std::filesystem::path& file,
                                                     std::chrono::system_clock::time_point when,
                                                     std::error_code& error);

// Makes sure the history can take a report before a cleanup moves anything:
// makes its folder, and sets aside a history (or overflow) that cannot be
// read whole, as appendToHistory would after the cleanup. An error means
// appendToHistory would fail too (not a regular file there, a folder or a
// set-aside that cannot be made).
HistoryWrite prepareHistory(const std::filesystem::path& file);

// Adds `report` as the newest, with the next id (one more than the largest
// ever given, also by a history set aside or to a cleanup whose items file
// is still there; whatever id it carried is replaced): writes its items file
// first, then the list, atomically, keeping the newest 50. A dropped report
// with items still in the Trash moves to the overflow file; if that cannot
// be written, it stays in the history until it can; the items files of the
// others go. Reports of an older history, which holds their lists inline,
// get items files of their own on the way (those that cannot stay inline).
// A file that cannot be read or decoded is first set aside as above and a
// new history holding only `report` is started; if it cannot be set aside,
// nothing is written. On failure the old files are left as they were; so is
// anything there that is not a regular file (a link, a FIFO, a folder).
// Paths that are not UTF-8 are kept exactly.
HistoryWrite appendToHistory(const CleanupReport& report, const std::filesystem::path& file);

// Marks as partly deleted the stored entries, in the history and its
// overflow, that have the trashed path and identity (device aside) of one of
// `entries`, in the report with the id `reportID` (in any report when
// absent). Read, changed and written under the history's lock; a history
// that cannot be read whole is left as it is (an error).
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

// What a search of the Trash for the items of recorded cleanups found.
struct TrashSearch {
  // Newest first, only cleanups with something still in the Trash or on a
  // disk not connected. The identities of the entries found carry the
  // device they are on now, their paths the place their volume is mounted
  // at now.
  std::vector<CleanupInTrash> cleanups;
  // The cleanups looked at of which nothing is left in the Trash: every
  // trashed entry is known to be gone (not merely out of reach), so their
  // lists need not be kept (see keepTrashSearch).
  std::vector<std::int64_t> gone;
  // Items files that could not be read whole: what they hold beyond what
  // was read is not known.
  std::vector<std::filesystem::path> unreadable;
  // The entries of older records found as their cleanup's, now with their
  // info file and trash directory (see addTrashPlaces).
  std::vector<CleanupLogEntry> placed;
};

// Takes each cleanup a search found as it is found.
using FoundCleanup = std::function<void(CleanupInTrash& cleanup)>;

// Looks for the trashed entries of `history` (see findItemsStillInTrash),
// reading each cleanup's items as a stream, newest first, and keeping only
// what is found. With `only`, just the cleanup with that id is looked for;
// newer ones are read only for the places in the Trash they took, older
// ones not at all. With `found`, each cleanup found goes there as soon as
// it is, instead of into TrashSearch::cleanups: only one is held at a time.
TrashSearch searchTrash(const std::vector<RecordedCleanup>& history, const std::filesystem::path& home,
                        TrashKind kind = TrashKind::homeFolder, std::optional<std::int64_t> only = std::nullopt,
                        const FoundCleanup& found = {});

// As findItemsStillInTrash, kept by report: newest first, only reports with
// something still in the Trash or on a disk not connected.
std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history,
                                                     const std::filesystem::path& home,
                                                     TrashKind kind = TrashKind::homeFolder);

// Gives the stored entries of older records that `found` found as their
// cleanup's their info file and trash directory, so that from then on they
// are known by them. Read, changed and written under the history's lock;
// nothing is written when nothing changed.
HistoryWrite addTrashPlaces(const std::filesystem::path& file, const std::vector<CleanupInTrash>& found);

// What the history learns from `search`: the trash places of older records
// (as addTrashPlaces), and the cleanups gone from the Trash, which keep only
// their summary from then on (their items files go). Under the history's
// lock; a history that cannot be read whole is left as it is.
HistoryWrite keepTrashSearch(const std::filesystem::path& file, const TrashSearch& search);

// The entries found of all `cleanups`, in their order.
std::vector<CleanupLogEntry> entriesOf(std::vector<CleanupInTrash> cleanups);

// The trashed entries of all reports, newest report first, whose copies are
// still in the Trash of `home` (of the kind `kind`: any of the trash
// directories of a FreeDesktop Trash); each trashed place is listed once
// (for the newest report naming it), with the device it is on now, and only
// while it belongs to this user. Nothing when the home has no usable Trash
// (see HeldTrash).
std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history,
                                                   const std::filesystem::path& home,
                                                   TrashKind kind = TrashKind::homeFolder);

}  // namespace tidemark
