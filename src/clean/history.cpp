// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/history.h"
#include "clean/own_trash_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/env/application_support.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/home_trashes.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_name.h"

namespace tidemark {

namespace fs = std::filesystem;

fs::path historyURL(const fs::path& home, const std::optional<std::string>& bundleID) {
  return applicationSupportFolder(home) / bundleID.value_or("Tidemark") / "history.json";
}

fs::path historyURL(const fs::path& home) { return historyURL(home, ownBundleIdentifier()); }

fs::path historyOverflowURL(const fs::path& file) {
  return file.parent_path() / (file.stem().string() + ".overflow" + file.extension().string());
}

fs::path historyLockURL(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".lock");
}

namespace {

// The id after `largest`. At the very end of the range (reached only by
// editing by hand) no larger one exists: it stays.
std::int64_t nextId(std::int64_t largest) {
  return largest < std::numeric_limits<std::int64_t>::max() ? largest + 1 : largest;
}

// Gives each report without an id (or, of an older history, with one out of
// order, edited by hand) the next id, oldest first, so that ids grow and are
// never given twice; returns the largest. Older versions write no ids: their
// reports get them by their place here once, and keep them from the next
// write on. A report with an items file keeps the id it is named by.
std::int64_t giveIds(std::vector<RecordedCleanup>& reports, std::int64_t largest) {
  for (RecordedCleanup& recorded : reports) {
    std::optional<std::int64_t>& id = recorded.report.id;
    if (!id || (*id <= largest && !recorded.itemsFile)) id = nextId(largest);
    largest = std::max(largest, *id);
  }
  return largest;
}

// The largest id the lists know.
std::int64_t largestId(const HistoryRead& read) {
  std::int64_t largest = 0;
  for (const auto* list : {&read.overflow, &read.reports}) {
    for (const RecordedCleanup& recorded : *list) largest = std::max(largest, recorded.report.id.value_or(0));
  }
  return largest;
}

HistoryRead combined(StoredCleanups history, StoredCleanups overflow) {
  HistoryRead read{std::move(history.cleanups), history.unreadable, std::move(overflow.cleanups), overflow.unreadable};
  // A writer stopped between writing the overflow and the history leaves a
  // report in both; the history's copy counts.
  std::erase_if(read.overflow, [&read](const RecordedCleanup& old) {
    return old.report.id && std::any_of(read.reports.begin(), read.reports.end(),
                                        [&old](const RecordedCleanup& r) { return r.report.id == old.report.id; });
  });
  giveIds(read.reports, giveIds(read.overflow, 0));
  return read;
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char stamp[32];
  return std::string(stamp, std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc));
}

constexpr int kMaxSetAsideAttempts = 1000;

// An allocation failure ends the operation as a failed one, never the
// program: the items of a cleanup were moved by then.
template <typename Result, typename Work>
Result withoutAllocationFailure(Work work, Result failed) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return failed;
  }
}

HistoryWrite outOfMemory() { return {std::make_error_code(std::errc::not_enough_memory)}; }

// What a change refuses to write over: a history not read whole.
std::error_code unreadableHistory() { return std::make_error_code(std::errc::bad_message); }

// The history held for one read-modify-write: locked, with what is stored.
struct HistoryTurn {
  FileLock lock;
  HistoryRead read;
  bool overflowWritable = true;
  bool overflowChanged = false;
  // Items files no list names once the lists are written: they go then.
  std::vector<fs::path> unneeded = {};
};

// How a turn treats a history that cannot be read whole: a new report sets
// it aside and starts anew; a change leaves it as it is.
enum class Unreadable { setAside, refuse };

// Takes the history's lock and reads it; a history that cannot be read whole
// is set aside or refused (see Unreadable), and so is an overflow file,
// which then merely starts anew or is left out.
std::optional<HistoryTurn> startWriting(const fs::path& file, HistoryWrite& write, Unreadable unreadable) {
  fs::create_directories(file.parent_path(), write.error);
  if (write.error) return std::nullopt;
  // Another process (the desktop program, the command line) may write at the
  // same time; without the lock one of the two changes would be lost.
  std::optional<FileLock> lock = FileLock::acquire(historyLockURL(file), write.error);
  if (!lock) return std::nullopt;
  const fs::path overflowFile = historyOverflowURL(file);
  // Every writer holds the lock, so a temporary file seen now is a killed one's.
  removeAbandonedTemporaries(file);
  removeAbandonedTemporaries(overflowFile);
  StoredCleanups history = readStoredCleanups(file);
  if (history.notRegular) {
    write.error = notRegularFileError();
    return std::nullopt;
  }
  // The earlier cleanups stay on disk for whoever can still read them.
  const auto now = std::chrono::system_clock::now();
  if (history.unreadable) {
    if (unreadable == Unreadable::refuse) {
      write.error = unreadableHistory();
      return std::nullopt;
    }
    write.setAside = setAsideHistory(file, now, write.error);
    if (!write.setAside) return std::nullopt;
    history = {};
  }
  StoredCleanups overflow = readStoredCleanups(overflowFile);
  bool overflowWritable = !overflow.notRegular && !(overflow.unreadable && unreadable == Unreadable::refuse);
  if (overflow.unreadable && unreadable == Unreadable::setAside) {
    std::error_code ignored;
    write.overflowSetAside = setAsideHistory(overflowFile, now, ignored);
    overflowWritable = write.overflowSetAside.has_value();
    overflow = {};
  }
  if (!overflowWritable) overflow.cleanups.clear();
  return HistoryTurn{std::move(*lock), combined(std::move(history), std::move(overflow)), overflowWritable};
}

void removeFiles(const std::vector<fs::path>& files) {
  std::error_code ignored;
  for (const fs::path& file : files) fs::remove(file, ignored);
}

// The cleanup's items file, when it is one that a list may let go.
void letGo(const RecordedCleanup& recorded, std::vector<fs::path>& unneeded) {
  if (recorded.itemsFile) unneeded.push_back(*recorded.itemsFile);
}

// Items files no list names that a write killed midway left: of a report
// it was recording, or of one its lists had just let go. Those of a list
// set aside (ids up to the largest its name keeps) stay: it still names them.
void removeStrayItemsFiles(const HistoryRead& read, const HistoryFolder& folder) {
  std::unordered_set<std::int64_t> named;
  for (const auto* list : {&read.overflow, &read.reports}) {
    for (const RecordedCleanup& recorded : *list) {
      if (recorded.itemsFile) named.insert(recorded.report.id.value_or(0));
    }
  }
  std::error_code ignored;
  for (const auto& [id, path] : folder.itemsFiles) {
    if (!named.contains(id) && id > folder.largestSetAsideId) fs::remove(path, ignored);
  }
}

// The next id: larger than any the lists, the last id given, the lists set
// aside beside them and the items files there know.
std::int64_t idAfterAllKnown(const HistoryTurn& turn, const fs::path& file) {
  const HistoryFolder folder = scanHistoryFolder(file);
  removeStrayItemsFiles(turn.read, folder);
  std::int64_t known = std::max({largestId(turn.read), folder.largestSetAsideId, lastGivenId(file)});
  for (const auto& [id, path] : folder.itemsFiles) {
    if (fs::exists(path)) known = std::max(known, id);
  }
  return nextId(known);
}

// `report` as the lists keep it, recorded as `id`: its lists in an items
// file of its own, written now, when it has any.
std::optional<RecordedCleanup> recorded(const CleanupReport& report, std::int64_t id, const fs::path& file,
                                        std::error_code& error) {
  RecordedCleanup summary{summaryOf(report)};
  summary.report.id = id;
  summary.trashedCount = static_cast<std::int64_t>(report.trashed.size());
  summary.trashedBytes = trashedBytes(report);
  summary.failureCount = static_cast<std::int64_t>(report.failures.size());
  if (report.trashed.empty() && report.failures.empty()) return summary;
  summary.itemsFile = itemsFileOf(file, id);
  error = writeItemsFile(*summary.itemsFile, report, id);
  if (error) return std::nullopt;
  return summary;
}

// Gives the reports of an older history, which holds their lists inline, an
// items file each; one that cannot be written stays inline.
void moveListsToItemsFiles(HistoryTurn& turn, const fs::path& file) {
  for (auto* list : {&turn.read.overflow, &turn.read.reports}) {
    for (RecordedCleanup& stored : *list) {
      if (!stored.isInline) continue;
      std::error_code error;
      std::optional<RecordedCleanup> moved = recorded(stored.report, *stored.report.id, file, error);
      if (!moved) continue;
      stored = std::move(*moved);
      if (list == &turn.read.overflow) turn.overflowChanged = true;
    }
  }
}

// Moves the reports beyond the limit, oldest first, out of the history; those
// with items still in the Trash go to the overflow file, which keeps only
// such reports. Where it cannot be written they stay in the history, so
// nothing still findable is forgotten. The items files of the others go.
void trim(HistoryTurn& turn, const fs::path& file) {
  std::vector<RecordedCleanup>& reports = turn.read.reports;
  if (reports.size() <= historyLimit) return;
  const std::size_t dropped = reports.size() - historyLimit;
  std::vector<bool> stays(dropped);
  bool anyStays = false;
  for (std::size_t i = 0; i < dropped; ++i) anyStays |= (stays[i] = mayHaveItemInTrash(reports[i]));
  if (anyStays && !turn.overflowWritable) return;
  std::vector<fs::path> unneeded;
  std::vector<RecordedCleanup> overflow;
  if (anyStays) {
    for (RecordedCleanup& old : turn.read.overflow) {
      if (mayHaveItemInTrash(old)) {
        overflow.push_back(old);
      } else {
        letGo(old, unneeded);
      }
    }
  }
  for (std::size_t i = 0; i < dropped; ++i) {
    if (stays[i]) {
      overflow.push_back(reports[i]);
    } else {
      letGo(reports[i], unneeded);
    }
  }
  if (anyStays) {
    if (writeFileAtomically(historyOverflowURL(file), encodeCleanups(overflow))) return;
    turn.read.overflow = std::move(overflow);
    turn.overflowChanged = false;
  }
  reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(dropped));
  turn.unneeded.insert(turn.unneeded.end(), unneeded.begin(), unneeded.end());
}

// Writes the lists a turn changed, the overflow first (see combined), then
// lets go of the items files they no longer name.
std::error_code finishTurn(HistoryTurn& turn, const fs::path& file, bool historyChanged) {
  if (turn.overflowChanged && turn.overflowWritable) {
    if (std::error_code error = writeFileAtomically(historyOverflowURL(file), encodeCleanups(turn.read.overflow))) {
      return error;
    }
  }
  if (historyChanged) {
    if (std::error_code error = writeFileAtomically(file, encodeCleanups(turn.read.reports))) return error;
  }
  removeFiles(turn.unneeded);
  return {};
}

// Whether the stored entry `stored` names the trashed copy `entry` names:
// by its info file where both know it (a copy found on a volume mounted
// elsewhere has another path), else by its trashed path and identity.
bool isSameCopy(const CleanupLogEntry& stored, const CleanupLogEntry& entry) {
  if (!stored.trashedPath || !entry.trashedPath) return false;
  if (stored.infoFile && entry.infoFile) {
    return fs::path(*stored.trashedPath).filename() == fs::path(*entry.trashedPath).filename() &&
           stored.infoFile->inode == entry.infoFile->inode && stored.infoFile->changeTime == entry.infoFile->changeTime;
  }
  if (stored.trashedPath != entry.trashedPath) return false;
  if (!stored.trashedIdentity || !entry.trashedIdentity) return !stored.trashedIdentity && !entry.trashedIdentity;
  return stored.trashedIdentity->inode == entry.trashedIdentity->inode &&
         stored.trashedIdentity->changeTime == entry.trashedIdentity->changeTime;
}

// Changes how an entry is stored; says whether it changed anything.
using EntryChange = std::function<bool(CleanupLogEntry& stored, const CleanupLogEntry& entry)>;

// `entries` by the name of their trashed copy, which every copy isSameCopy
// names has too, so a stored entry is matched without a pass over them all.
using EntriesByName = std::unordered_multimap<std::string, const CleanupLogEntry*>;

EntriesByName byTrashedName(const std::vector<CleanupLogEntry>& entries) {
  EntriesByName byName;
  for (const CleanupLogEntry& entry : entries) {
    if (entry.trashedPath) byName.emplace(fs::path(*entry.trashedPath).filename().string(), &entry);
  }
  return byName;
}

// Applies `change` to `stored` when one of `entries` names its copy.
bool changeNamed(CleanupLogEntry& stored, const EntriesByName& entries, const EntryChange& change) {
  if (!stored.trashedPath) return false;
  const auto [first, last] = entries.equal_range(fs::path(*stored.trashedPath).filename().string());
  for (auto it = first; it != last; ++it) {
    if (isSameCopy(stored, *it->second)) return change(stored, *it->second);
  }
  return false;
}

// Applies `change` to the entries of `reports` (of the report `reportID`,
// any when absent) that one of `entries` names: in their items files, or
// inline (then the list itself changed, which `listChanged` says).
std::error_code changeIn(std::vector<RecordedCleanup>& reports, std::optional<std::int64_t> reportID,
                         const EntriesByName& entries, const EntryChange& change, bool& listChanged) {
  std::error_code firstError;
  for (RecordedCleanup& recorded : reports) {
    if (reportID && recorded.report.id != reportID) continue;
    if (recorded.isInline) {
      for (CleanupLogEntry& stored : recorded.report.trashed)
        listChanged = changeNamed(stored, entries, change) || listChanged;
    } else if (recorded.keepsItems()) {
      bool changed = false;
      const std::error_code error = changeItemsFile(
          recorded, [&](CleanupLogEntry& stored) { return changeNamed(stored, entries, change); }, changed);
      if (error && !firstError) firstError = error;
    }
  }
  return firstError;
}

// Changes the stored entries, in the history and its overflow, that one of
// `entries` names, under the history's lock.
HistoryWrite changeStoredEntries(const fs::path& file, std::optional<std::int64_t> reportID,
                                 const std::vector<CleanupLogEntry>& entries, const EntryChange& change) {
  return withoutAllocationFailure<HistoryWrite>(
      [&] {
        HistoryWrite write;
        std::optional<HistoryTurn> turn = startWriting(file, write, Unreadable::refuse);
        if (!turn) return write;
        const EntriesByName byName = byTrashedName(entries);
        bool historyChanged = false;
        if (turn->overflowWritable)
          write.error = changeIn(turn->read.overflow, reportID, byName, change, turn->overflowChanged);
        const std::error_code error = changeIn(turn->read.reports, reportID, byName, change, historyChanged);
        if (!write.error) write.error = error;
        const std::error_code written = finishTurn(*turn, file, historyChanged);
        if (!write.error) write.error = written;
        return write;
      },
      outOfMemory());
}

}  // namespace

std::vector<RecordedCleanup> HistoryRead::all() const {
  std::vector<RecordedCleanup> all = overflow;
  all.insert(all.end(), reports.begin(), reports.end());
  return all;
}

HistoryRead readHistory(const fs::path& file) {
  return withoutAllocationFailure<HistoryRead>(
      [&file] { return combined(readStoredCleanups(file), readStoredCleanups(historyOverflowURL(file))); },
      {{}, true, {}, true});
}

std::vector<CleanupReport> loadHistory(const fs::path& file) {
  return withoutAllocationFailure<std::vector<CleanupReport>>(
      [&file] {
        StoredCleanups stored = readStoredCleanups(file);
        std::vector<CleanupReport> reports;
        if (stored.unreadable) return reports;
        HistoryRead read = combined(std::move(stored), {});
        for (const RecordedCleanup& recorded : read.reports) {
          std::optional<CleanupReport> report = wholeReport(recorded);
          if (!report) return std::vector<CleanupReport>{};
          reports.push_back(std::move(*report));
        }
        return reports;
      },
      {});
}

std::optional<fs::path> setAsideHistory(const fs::path& file, std::chrono::system_clock::time_point when,
                                        std::error_code& error) {
  const std::string name = setAsideName(file, utcStamp(when));
  for (int number = 1; number <= kMaxSetAsideAttempts; ++number) {
    const fs::path target = file.parent_path() / numberedTrashName(name, number, NAME_MAX);
    error = moveWithoutReplacing(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str());
    if (!error) return target;
    if (error != std::errc::file_exists) return std::nullopt;
  }
  return std::nullopt;
}

HistoryWrite prepareHistory(const fs::path& file) {
  return withoutAllocationFailure<HistoryWrite>(
      [&file] {
        HistoryWrite write;
        startWriting(file, write, Unreadable::setAside);
        return write;
      },
      outOfMemory());
}

HistoryWrite appendToHistory(const CleanupReport& report, const fs::path& file) {
  return withoutAllocationFailure<HistoryWrite>(
      [&] {
        HistoryWrite write;
        std::optional<HistoryTurn> turn = startWriting(file, write, Unreadable::setAside);
        if (!turn) return write;
        const std::int64_t id = idAfterAllKnown(*turn, file);
        write.error = keepLastGivenId(file, id);
        if (write.error) return write;
        // The items file first: a list never names one that is not there.
        std::optional<RecordedCleanup> added = recorded(report, id, file, write.error);
        if (!added) return write;
        moveListsToItemsFiles(*turn, file);
        turn->read.reports.push_back(std::move(*added));
        trim(*turn, file);
        write.error = finishTurn(*turn, file, true);
        if (write.error) {
          // Named by no list: it would only take up room.
          std::error_code ignored;
          fs::remove(itemsFileOf(file, id), ignored);
          return write;
        }
        write.id = id;
        return write;
      },
      outOfMemory());
}

HistoryWrite markPartlyDeleted(const fs::path& file, std::optional<std::int64_t> reportID,
                               const std::vector<CleanupLogEntry>& entries) {
  return changeStoredEntries(file, reportID, entries, [](CleanupLogEntry& stored, const CleanupLogEntry&) {
    if (stored.partlyDeleted) return false;
    stored.partlyDeleted = true;
    return true;
  });
}

namespace {

// Gives the stored entries of older records `entries` names their info file
// and trash directory (see addTrashPlaces).
HistoryWrite placeEntries(const fs::path& file, const std::vector<CleanupLogEntry>& entries) {
  if (entries.empty()) return {};
  return changeStoredEntries(file, std::nullopt, entries, [](CleanupLogEntry& stored, const CleanupLogEntry& entry) {
    if (stored.infoFile || !entry.infoFile) return false;
    stored.infoFile = entry.infoFile;
    stored.trashDirectory = entry.trashDirectory;
    return true;
  });
}

}  // namespace

HistoryWrite addTrashPlaces(const fs::path& file, const std::vector<CleanupInTrash>& found) {
  std::vector<CleanupLogEntry> entries;
  for (const CleanupInTrash& cleanup : found) {
    if (cleanup.olderRecordsFound) entries.insert(entries.end(), cleanup.entries.begin(), cleanup.entries.end());
  }
  return placeEntries(file, entries);
}

HistoryWrite keepTrashSearch(const fs::path& file, const TrashSearch& search) {
  HistoryWrite places = placeEntries(file, search.placed);
  if (places.error || search.gone.empty()) return places;
  return withoutAllocationFailure<HistoryWrite>(
      [&] {
        HistoryWrite write;
        std::optional<HistoryTurn> turn = startWriting(file, write, Unreadable::refuse);
        if (!turn) return write;
        const std::unordered_set<std::int64_t> gone(search.gone.begin(), search.gone.end());
        const auto isGone = [&gone](const RecordedCleanup& recorded) {
          return recorded.keepsItems() && gone.contains(recorded.report.id.value_or(0));
        };
        // The overflow keeps only cleanups with items in the Trash.
        if (turn->overflowWritable) {
          const auto before = turn->read.overflow.size();
          std::erase_if(turn->read.overflow, [&](const RecordedCleanup& recorded) {
            if (!isGone(recorded)) return false;
            letGo(recorded, turn->unneeded);
            return true;
          });
          turn->overflowChanged = turn->read.overflow.size() != before;
        }
        bool historyChanged = false;
        for (RecordedCleanup& recorded : turn->read.reports) {
          if (!isGone(recorded)) continue;
          letGo(recorded, turn->unneeded);
          // Only the summary is left, its counts for whoever shows it.
          recorded.itemsFile.reset();
          recorded.isInline = false;
          recorded.report.trashed = {};
          recorded.report.failures = {};
          historyChanged = true;
        }
        write.error = finishTurn(*turn, file, historyChanged);
        return write;
      },
      outOfMemory());
}

std::optional<std::string> trashedCopyName(const CleanupLogEntry& entry, const HeldTrash& trash, ItemState* found,
                                           std::optional<std::chrono::system_clock::time_point> cleanupDate) {
  if (!entry.trashedPath) return std::nullopt;
  std::optional<std::string> name = trash.childName(*entry.trashedPath);
  const std::optional<ItemState> state = name ? stateAt(trash.fd(), name->c_str()) : std::nullopt;
  if (!state || (entry.trashedIdentity && !isStillItemFoundByName(*entry.trashedIdentity, *state))) return std::nullopt;
  if (!isOwnTrashEntry(entry, trash, *name, cleanupDate)) return std::nullopt;
  if (found) *found = *state;
  return name;
}

std::optional<FileLock> lockTrashFollowUps(const HeldTrash& trash, const fs::path& historyFile) {
  if (auto lock = FileLock::acquire(trash.fd())) return lock;
  return lockFollowUpsBesideHistory(historyFile);
}

std::optional<FileLock> lockFollowUpsBesideHistory(const fs::path& historyFile) {
  std::error_code error;
  fs::create_directories(historyFile.parent_path(), error);
  return FileLock::acquire(historyFile.parent_path() / ("." + historyFile.filename().string() + ".trash.lock"));
}

}  // namespace tidemark
