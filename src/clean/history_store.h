// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of the history. The list of cleanups (history.json, and the
// overflow beside it) keeps a summary of each; what a cleanup moved to the
// Trash and what failed lie in a file of its own beside the list
// ("history.cleanup-7.json"), written once when the cleanup is recorded and
// rewritten only when its entries change. An items file is itself a history
// of that one cleanup, so any history reader of this version can take it:
// its entries in the compact form (rules/compact_log_entry.h); one an older
// version wrote, an object per entry, is read as it is and written in the
// compact form when its entries change. Every file is read as a stream: none
// is held whole, and none is too large to be read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "rules/cleanup_report.h"

namespace tidemark {

// One cleanup as the history keeps it.
struct RecordedCleanup {
  // Its summary, and its lists only when they are kept inline (as older
  // versions wrote them, or while it is being recorded).
  CleanupReport report;
  bool isInline = false;
  // The file of its lists when they are not inline; absent once nothing it
  // moved is left in the Trash (the counts stay).
  std::optional<std::filesystem::path> itemsFile = std::nullopt;
  std::int64_t trashedCount = 0;
  std::int64_t trashedBytes = 0;
  std::int64_t failureCount = 0;

  // Whether its trashed entries are still kept (inline or in its file):
  // some may still be in the Trash.
  bool keepsItems() const;
};

// `report` with its lists inline, counted.
RecordedCleanup recordedInline(CleanupReport report);
// The report without its lists: what the summary holds.
CleanupReport summaryOf(const CleanupReport& report);

// "history.cleanup-7.json" beside the history `file`, for the cleanup 7.
std::filesystem::path itemsFileOf(const std::filesystem::path& file, std::int64_t id);

// A list of cleanups, oldest first, as far as it could be read.
struct StoredCleanups {
  std::vector<RecordedCleanup> cleanups;
  // Something there could not be read (what could, is in `cleanups`): a
  // damaged file, or a cleanup in it that is not one.
  bool unreadable = false;
  bool notRegular = false;  // something else in its place: never ours to replace
};

// Reads the list `file`; a missing file, or an empty one, is an empty list.
StoredCleanups readStoredCleanups(const std::filesystem::path& file);
// The list's text, cleanups with inline lists in the older form.
std::string encodeCleanups(const std::vector<RecordedCleanup>& cleanups);

enum class ListsRead { complete, stopped, unreadable };
using EntryVisit = std::function<bool(CleanupLogEntry& entry)>;

// Hands each trashed entry of `cleanup`, in order, to `visit`, which may
// keep it (moving it away) and stops the reading by returning false.
// `unreadable` when its items file cannot be read whole (what came before
// the damage was handed on); `complete` for a cleanup whose entries are no
// longer kept.
ListsRead readTrashedEntries(const RecordedCleanup& cleanup, const EntryVisit& visit);

// The cleanup's report with its lists; absent when they cannot be read.
std::optional<CleanupReport> wholeReport(const RecordedCleanup& cleanup);

// Writes `report`, recorded as `id`, whole to its items file `file`, in the compact form.
std::error_code writeItemsFile(const std::filesystem::path& file, const CleanupReport& report, std::int64_t id);

// Passes each trashed entry in the items file of `cleanup` through `change`
// (true when it changed the entry) and replaces the file only when one
// changed, in the compact form whatever form it had; says so in `changed`.
std::error_code changeItemsFile(const RecordedCleanup& cleanup, const EntryVisit& change, bool& changed);

// The largest id the history `file` ever gave, kept in a small file of its
// own beside it (".history.last-id") that no damage to the lists can
// take: 0 when it was never written or cannot be read.
std::int64_t lastGivenId(const std::filesystem::path& file);
std::error_code keepLastGivenId(const std::filesystem::path& file, std::int64_t id);

// What lies beside the history `file` besides the lists: its items files
// and the ids kept in the names of lists set aside (see setAsideName).
struct HistoryFolder {
  std::vector<std::pair<std::int64_t, std::filesystem::path>> itemsFiles;
  std::int64_t largestSetAsideId = 0;
};
// Lists the folder of `file`, deleting the temporary files that writes of
// items files and of the last id killed midway left: call it only under the
// history's lock.
HistoryFolder scanHistoryFolder(const std::filesystem::path& file);

// The name a list `file` set aside at `stamp` takes, with what it held as
// far as it could be read: "history.unreadable-20261216-233000-3-cleanups-
// 300263-in-trash-ids-to-57.json" (its cleanups, the items they moved that
// are still where they went, the largest id it, its folder's items files or
// the last id given know, which no later cleanup is given).
std::string setAsideName(const std::filesystem::path& file, const std::string& stamp);

// Whether some entry of `cleanup` still lies where it went (looked for by
// its path, the Trash not being at hand): unreadable lists count as such.
bool mayHaveItemInTrash(const RecordedCleanup& cleanup);

}  // namespace tidemark
