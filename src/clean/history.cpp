#include "clean/history.h"
#include "clean/own_trash_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <ctime>
#include <iterator>
#include <limits>
#include <new>

#include "platform/env/application_support.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/file_problem.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"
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

// No file, or no folder for it: a history not started yet.
bool isMissing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// One stored file of reports, as read.
struct StoredReports {
  std::vector<CleanupReport> reports;
  bool unreadable = false;
  bool notRegular = false;  // something else in its place: never ours to replace
};

StoredReports readStored(const fs::path& file) {
  std::error_code error;
  const std::optional<std::string> data = readRegularFile(file, error, historySizeLimit);
  if (!data) return {{}, !isMissing(error) && error != notRegularFileError(), error == notRegularFileError()};
  // An empty file cannot have held a cleanup.
  if (data->empty()) return {};
  std::optional<std::vector<CleanupReport>> reports = decodeReports(*data);
  if (!reports) return {{}, true};
  return {std::move(*reports)};
}

// The id after `largest`. At the very end of the range (reached only by
// editing by hand) no larger one exists: it stays.
std::int64_t nextId(std::int64_t largest) {
  return largest < std::numeric_limits<std::int64_t>::max() ? largest + 1 : largest;
}

// Gives each report without an id (or with one out of order, edited by hand)
// the next id, oldest first, so that ids grow and are never given twice;
// returns the largest. Older versions write no ids: their reports get them
// by their place here once, and keep them from the next write on.
std::int64_t giveIds(std::vector<CleanupReport>& reports, std::int64_t largest) {
  for (CleanupReport& report : reports) {
    if (!report.id || *report.id <= largest) report.id = nextId(largest);
    largest = *report.id;
  }
  return largest;
}

// The largest id ever given that is still known: the newest report's, kept
// through the trimming as ids only grow.
std::int64_t largestId(const HistoryRead& read) {
  const auto& newest = !read.reports.empty() ? read.reports : read.overflow;
  return newest.empty() ? 0 : newest.back().id.value_or(0);
}

HistoryRead combined(StoredReports history, StoredReports overflow) {
  HistoryRead read{std::move(history.reports), history.unreadable, std::move(overflow.reports),
                   overflow.unreadable};
  // A writer stopped between writing the overflow and the history leaves a
  // report in both; the history's copy counts.
  std::erase_if(read.overflow, [&read](const CleanupReport& old) {
    return old.id && std::any_of(read.reports.begin(), read.reports.end(),
                                 [&old](const CleanupReport& report) { return report.id == old.id; });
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

// The history held for one read-modify-write: locked, with what is stored.
struct HistoryTurn {
  FileLock lock;
  HistoryRead read;
  bool overflowWritable = true;
};

// Takes the history's lock and reads it; a history that cannot be read is set
// aside (an overflow file too, which then merely starts anew).
std::optional<HistoryTurn> startWriting(const fs::path& file, HistoryWrite& write) {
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
  StoredReports history = readStored(file);
  if (history.notRegular) {
    write.error = notRegularFileError();
    return std::nullopt;
  }
  // The earlier cleanups stay on disk for whoever can still read them.
  const auto now = std::chrono::system_clock::now();
  if (history.unreadable) {
    write.setAside = setAsideHistory(file, now, write.error);
    if (!write.setAside) return std::nullopt;
  }
  StoredReports overflow = readStored(overflowFile);
  bool overflowWritable = !overflow.notRegular;
  if (overflow.unreadable) {
    std::error_code ignored;
    write.overflowSetAside = setAsideHistory(overflowFile, now, ignored);
    overflowWritable = write.overflowSetAside.has_value();
  }
  return HistoryTurn{std::move(*lock), combined(std::move(history), std::move(overflow)), overflowWritable};
}

// Whether an entry's trashed copy still lies where it went. The home's Trash
// is not at hand here; a copy is looked for by its path, which is enough to
// decide what to keep.
bool isStillWhereItWent(const CleanupLogEntry& entry) {
  if (!entry.trashedPath) return false;
  const std::optional<ItemState> state = stateAt(AT_FDCWD, entry.trashedPath->c_str());
  return state && (!entry.trashedIdentity || isStillItemFoundByName(*entry.trashedIdentity, *state));
}

bool hasItemStillInTrash(const CleanupReport& report) {
  return isInTrash(report) && std::any_of(report.trashed.begin(), report.trashed.end(), isStillWhereItWent);
}

// Moves the reports beyond the limit, oldest first, out of the history; those
// with items still in the Trash go to the overflow file, which keeps only
// such reports. Where it cannot be written they stay in the history, so
// nothing still findable is forgotten.
void trim(HistoryTurn& turn, const fs::path& file) {
  std::vector<CleanupReport>& reports = turn.read.reports;
  if (reports.size() <= historyLimit) return;
  const auto firstKept = reports.end() - static_cast<std::ptrdiff_t>(historyLimit);
  if (std::any_of(reports.begin(), firstKept, hasItemStillInTrash)) {
    if (!turn.overflowWritable) return;
    std::vector<CleanupReport> overflow = turn.read.overflow;
    overflow.insert(overflow.end(), reports.begin(), firstKept);
    std::erase_if(overflow, [](const CleanupReport& report) { return !hasItemStillInTrash(report); });
    if (writeFileAtomically(historyOverflowURL(file), encodeReports(overflow))) return;
    turn.read.overflow = std::move(overflow);
  }
  reports.erase(reports.begin(), firstKept);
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

// Applies `change` to the entries of `reports` (of the report `reportID`,
// any when absent) that one of `entries` names; says whether any changed.
bool changeIn(std::vector<CleanupReport>& reports, std::optional<std::int64_t> reportID,
              const std::vector<CleanupLogEntry>& entries, const EntryChange& change) {
  bool changed = false;
  for (CleanupReport& report : reports) {
    if (reportID && report.id != reportID) continue;
    for (CleanupLogEntry& stored : report.trashed) {
      const auto named = std::find_if(entries.begin(), entries.end(),
                                      [&](const CleanupLogEntry& entry) { return isSameCopy(stored, entry); });
      if (named != entries.end() && change(stored, *named)) changed = true;
    }
  }
  return changed;
}

// Changes the stored entries, in the history and its overflow, that one of
// `entries` names, under the history's lock.
HistoryWrite changeStoredEntries(const fs::path& file, std::optional<std::int64_t> reportID,
                                 const std::vector<CleanupLogEntry>& entries, const EntryChange& change) {
  return withoutAllocationFailure<HistoryWrite>(
      [&] {
        HistoryWrite write;
        std::optional<HistoryTurn> turn = startWriting(file, write);
        if (!turn) return write;
        HistoryRead& read = turn->read;
        if (turn->overflowWritable && changeIn(read.overflow, reportID, entries, change)) {
          write.error = writeFileAtomically(historyOverflowURL(file), encodeReports(read.overflow));
        }
        if (!write.error && changeIn(read.reports, reportID, entries, change)) {
          write.error = writeFileAtomically(file, encodeReports(read.reports));
        }
        return write;
      },
      outOfMemory());
}

}  // namespace

std::vector<CleanupReport> HistoryRead::all() const {
  std::vector<CleanupReport> reports = overflow;
  reports.insert(reports.end(), this->reports.begin(), this->reports.end());
  return reports;
}

HistoryRead readHistory(const fs::path& file) {
  return withoutAllocationFailure<HistoryRead>(
      [&file] { return combined(readStored(file), readStored(historyOverflowURL(file))); }, {{}, true, {}, true});
}

std::vector<CleanupReport> loadHistory(const fs::path& file) { return readHistory(file).reports; }

std::optional<fs::path> setAsideHistory(const fs::path& file, std::chrono::system_clock::time_point when,
                                        std::error_code& error) {
  const std::string name = file.stem().string() + ".unreadable-" + utcStamp(when) + file.extension().string();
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
        startWriting(file, write);
        return write;
      },
      outOfMemory());
}

HistoryWrite appendToHistory(const CleanupReport& report, const fs::path& file) {
  return withoutAllocationFailure<HistoryWrite>(
      [&] {
        HistoryWrite write;
        std::optional<HistoryTurn> turn = startWriting(file, write);
        if (!turn) return write;
        write.id = nextId(largestId(turn->read));
        turn->read.reports.push_back(report);
        turn->read.reports.back().id = write.id;
        trim(*turn, file);
        write.error = writeFileAtomically(file, encodeReports(turn->read.reports));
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

HistoryWrite addTrashPlaces(const fs::path& file, const std::vector<CleanupInTrash>& found) {
  std::vector<CleanupLogEntry> entries;
  for (const CleanupInTrash& cleanup : found) {
    if (cleanup.olderRecordsFound) entries.insert(entries.end(), cleanup.entries.begin(), cleanup.entries.end());
  }
  if (entries.empty()) return {};
  return changeStoredEntries(file, std::nullopt, entries, [](CleanupLogEntry& stored, const CleanupLogEntry& entry) {
    if (stored.infoFile || !entry.infoFile) return false;
    stored.infoFile = entry.infoFile;
    stored.trashDirectory = entry.trashDirectory;
    return true;
  });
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

bool isStillInTrash(const CleanupLogEntry& entry, const HeldTrash& trash, std::unordered_set<std::string>& seen,
                    ItemState* found, std::optional<std::chrono::system_clock::time_point> cleanupDate) {
  if (!entry.trashedPath || !trash.childName(*entry.trashedPath)) return false;
  if (!seen.insert(standardized(*entry.trashedPath).string()).second) return false;
  ItemState state;
  if (!trashedCopyName(entry, trash, &state, cleanupDate) || state.owner != ::getuid()) return false;
  if (found) *found = state;
  return true;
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

namespace {

// `entry` as found in `trash`, when its trashed copy is still there and the
// cleanup's: its place where the volume is mounted now, compared from here
// on within this mount and session, and, for an older record, with the info
// file and trash directory that make it known from then on.
std::optional<CleanupLogEntry> foundInTrash(const CleanupLogEntry& entry, const HeldTrash& trash,
                                            std::unordered_set<std::string>& seen,
                                            std::chrono::system_clock::time_point date) {
  CleanupLogEntry found = entryIn(entry, trash);
  const fs::path recorded = standardized(*entry.trashedPath);
  ItemState state;
  if (!isStillInTrash(found, trash, seen, &state, date)) return std::nullopt;
  if (found.trashedIdentity) found.trashedIdentity->device = state.identity.device;
  if (!found.infoFile && trash.infoFd() >= 0) {
    found.infoFile = infoFileOf(trash, recorded.filename().string());
    found.trashDirectory = trash.directoryIdentity();
  }
  return found;
}

}  // namespace

std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home,
                                                     TrashKind kind) {
  HomeTrashes trashes(home, kind);
  std::unordered_set<std::string> seen;
  std::vector<CleanupInTrash> cleanups;
  for (std::size_t index = history.size(); index-- > 0;) {
    const CleanupReport& report = history[index];
    CleanupInTrash cleanup{report.id.value_or(static_cast<std::int64_t>(index) + 1), report.date, {}};
    for (const CleanupLogEntry& entry : report.trashed) {
      std::error_code error;
      const HeldTrash* trash =
          entry.trashedPath ? trashes.holdingRecorded(*entry.trashedPath, entry.trashDirectory, error) : nullptr;
      if (trash != nullptr) {
        if (std::optional<CleanupLogEntry> found = foundInTrash(entry, *trash, seen, report.date)) {
          cleanup.olderRecordsFound |= !entry.infoFile && found->infoFile;
          cleanup.entries.push_back(std::move(*found));
        }
      } else if (isInTrash(report) && !entry.trashedPath) {
        cleanup.unlocated.push_back(entry);
      } else if (isInTrash(report) && error == FileProblem::diskNotConnected) {
        cleanup.disconnected.push_back(entry);
      }
    }
    if (!cleanup.entries.empty() || !cleanup.disconnected.empty()) cleanups.push_back(std::move(cleanup));
  }
  return cleanups;
}

std::vector<CleanupLogEntry> entriesOf(std::vector<CleanupInTrash> cleanups) {
  std::vector<CleanupLogEntry> entries;
  for (auto& cleanup : cleanups) std::move(cleanup.entries.begin(), cleanup.entries.end(), std::back_inserter(entries));
  return entries;
}

std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home,
                                                   TrashKind kind) {
  return entriesOf(findCleanupsStillInTrash(history, home, kind));
}

}  // namespace tidemark
