// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleaner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include "clean/follow_up_journal.h"
#include "clean/follow_up_trashes.h"
#include "clean/history.h"
#include "clean/own_trash_entry.h"
#include "clean/side_by_side.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/last_error.h"
#include "platform/fs/open_folder.h"
#include "platform/fs/paths.h"
#include "platform/fs/remove_item.h"
#include "platform/fs/unique_fd.h"
#include "platform/text/utf8_text.h"
#include "platform/trash/trash_moves.h"
#include "rules/safety_rules.h"

namespace tidemark {

namespace fs = std::filesystem;
using Kind = CleanupFailure::Kind;

namespace {

void addFailure(CleanupReport& report, const fs::path& url, std::string reason, Kind kind) {
  report.failures.push_back({url.string(), std::move(reason), kind});
}

// A failed file operation, in the system's own words.
CleanupFailure fileFailure(const fs::path& url, const std::error_code& error) {
  const Kind kind = isPermissionError(error)        ? Kind::notPermitted
                    : error == FileProblem::stopped ? Kind::cancelled
                                                    : Kind::other;
  return {url.string(), validUtf8(error.message()), kind};
}

constexpr const char* kChangedSinceScan = "changed since the scan";
constexpr const char* kGoneSinceScan = "already gone since the scan";

// Nothing is at the item's place any more: another cleanup, or the user,
// took it away after the scan. That is no refusal and no fault of its own.
bool isGone(const fs::path& url) {
  struct stat st {};
  return ::lstat(standardized(url).c_str(), &st) != 0 && errno == ENOENT;
}

// A failed task; another object now at the item's name was left alone.
void addFileFailure(CleanupReport& report, const fs::path& url, const std::error_code& error) {
  if (error == FileProblem::itemReplaced) {
    addFailure(report, url, kChangedSinceScan, Kind::other);
  } else if (error == std::errc::no_such_file_or_directory && isGone(url)) {
    addFailure(report, url, kGoneSinceScan, Kind::other);
  } else {
    report.failures.push_back(fileFailure(url, error));
  }
}

CleanupFailure notInTrash(const fs::path& url, Kind kind) { return {url.string(), "not in Trash", kind}; }

bool existsHere(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool stopsFinderAttempts(Kind kind) { return kind == Kind::cancelled || kind == Kind::automationDenied; }

// The Finder prints one path a line, so a name holding a line feed comes back
// cut into pieces that may name other items in the Trash. A printed path is
// kept only when it is the very item that left its place; its identity is
// then what the move left it with.
std::optional<ItemIdentity> movedItemAt(const std::optional<ItemIdentity>& moved, const std::string& printed) {
  const std::optional<ItemIdentity> now = identityAt(standardized(printed));
  if (!moved || !now || !now->isSameObject(*moved)) return std::nullopt;
  return now;
}

// Follow-ups work only in a real Trash, one at a time (see
// FollowUpTrashes): a removal and a restore of one tree, in two processes,
// would otherwise interleave.
FollowUpTrashes followUpTrashes(const Cleaner& cleaner) {
  return FollowUpTrashes(cleaner.home, cleaner.trashKind(), cleaner.historyFile);
}

// Why an entry was not touched when there is no Trash to work in: a missing
// Trash holds nothing of it; any other problem is said as it is.
CleanupFailure followUpFailure(const fs::path& url, const std::error_code& error, Kind kind) {
  return error == std::errc::no_such_file_or_directory ? notInTrash(url, kind) : fileFailure(url, error);
}

// A removal that failed: part of a folder may be gone, and what is left
// still takes up space.
void noteFailedRemoval(TrashRemoval& removal, const CleanupLogEntry& entry, const fs::path& trashed,
                       const RemovalOutcome& outcome) {
  removal.failures.push_back(fileFailure(trashed, outcome.error));
  for (const LeftAlone& place : outcome.leftAlone) removal.leftAlone.push_back({trashed / place.place, place.why});
  if (outcome.removedCount == 0) return;
  removal.freedBytes += outcome.removedBytes;
  removal.partlyRemoved.push_back({entry, outcome.removedBytes, outcome.removedCount, removal.failures.back(),
                                   outcome.error == FileProblem::itemMovedAway});
}

// Where an entry may go back: a place below the home, or an app below an
// application folder, the places a cleanup may have taken it from.
struct PutBackPlace {
  fs::path root;  // empty: the home
  fs::path relative;
};

std::optional<PutBackPlace> putBackPlace(const Cleaner& cleaner, const fs::path& original) {
  if (std::string relative = relativePath(original, cleaner.home); !relative.empty()) return PutBackPlace{{}, relative};
  if (lowercaseExtension(original) != "app") return std::nullopt;
  for (const fs::path& folder : cleaner.appFolders) {
    if (std::string relative = relativePath(original, folder); !relative.empty()) {
      return PutBackPlace{standardized(folder), relative};
    }
  }
  return std::nullopt;
}

// The folders one batch of a restore puts items back into, each opened
// once for the batch through real folders only (see putBack), then held
// until the batch ends as a cleanup's batch holds the folders it moves from.
class PutBackFolders {
 public:
  // The folder `place` goes into, or -1 with `error` saying why.
  int folderOf(const HeldTrash& trash, const PutBackPlace& place, std::error_code& error) {
    const std::pair<fs::path, fs::path> key(place.root, place.relative.parent_path());
    if (const auto held = held_.find(key); held != held_.end()) return held->second.get();
    UniqueFd fd = open(trash, place, error);
    if (!fd) return -1;
    if (held_.size() >= kMostFolders) held_.clear();
    return held_.emplace(key, std::move(fd)).first->second.get();
  }
  void endBatch() { held_.clear(); }

 private:
  static constexpr std::size_t kMostFolders = 64;

  // Missing folders are made only inside the home: an application folder
  // that is gone is not ours to make.
  static UniqueFd open(const HeldTrash& trash, const PutBackPlace& place, std::error_code& error) {
    const bool inHome = place.root.empty();
    // The folder itself may lie behind a link, as the home may; below it none is followed.
    const UniqueFd root(inHome ? -1 : ::open(place.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!inHome && !root) {
      error = lastError();
      return UniqueFd();
    }
    return UniqueFd(openFolderBelow(inHome ? trash.homeFd() : root.get(), place.relative.parent_path(), inHome, error));
  }

  std::map<std::pair<fs::path, fs::path>, UniqueFd> held_;
};

// Moves the Trash's entry `name` to its place, through real folders only and
// never over anything.
std::error_code putBack(const HeldTrash& trash, const std::string& name, const PutBackPlace& place,
                        PutBackFolders& folders) {
  std::error_code error;
  const int parentFd = folders.folderOf(trash, place, error);
  if (parentFd < 0) return error;
  return moveWithoutReplacing(trash.fd(), name.c_str(), parentFd, place.relative.filename().c_str());
}

// Deleting in the Trash for good takes the follow-ups' turn at its first
// item and keeps it to the end of the cleanup, so a restore (here or in
// another process) never takes back a folder while it is being emptied. The
// items are reached from the held Trash without links, and a tree that
// leaves the Trash meanwhile is left alone from then on.
class TrashTurn {
 public:
  explicit TrashTurn(const Cleaner& cleaner) : trashes_(followUpTrashes(cleaner)) {}

  RemovalOutcome deleteForGood(const fs::path& url, const std::optional<ItemIdentity>& expected) {
    std::error_code error;
    const HeldTrash* trash = trashes_.holding(url, error);
    if (trash == nullptr) return RemovalOutcome::failure(error);
    const fs::path relative = relativePath(standardized(url), trash->path());
    UniqueFd parentFd(openFolderBelow(trash->fd(), relative.parent_path(), false, error));
    if (!parentFd) return RemovalOutcome::failure(error);
    RemovalOutcome outcome = removeEntryAt(parentFd.get(), relative.filename().string(), expected,
                                           [trash] { return trash->isStillInPlace(); });
    parentFd.reset();
    if (!outcome.error && !relative.has_parent_path()) trash->forgetEntry(relative.string());
    return outcome;
  }

 private:
  FollowUpTrashes trashes_;
};

// The moves of a cleanup: through the Trash held for the whole cleanup, a
// batch at a time (see TrashMoves), or each at once through the mover the
// caller set.
class MoveRoad {
 public:
  explicit MoveRoad(const Cleaner& cleaner) : cleaner_(cleaner), moves_(cleaner.home, cleaner.trashKind()) {}

  // The first step; a set mover moves the item at once into `done`.
  std::optional<std::size_t> begin(const CleanupTask& task, std::optional<TrashOutcome>& done) {
    if (cleaner_.trashMover) {
      done = cleaner_.trashMover(task.item.url, cleaner_.home, task.item.identity);
      return std::nullopt;
    }
    std::error_code error;
    std::optional<std::size_t> move = moves_.begin(task.item.url, task.item.identity, error);
    if (!move) done = TrashOutcome{{}, error};
    return move;
  }
  void sync() { moves_.sync(); }
  TrashOutcome finish(std::size_t move) { return moves_.finish(move); }
  void endBatch() { moves_.endBatch(); }
  std::size_t heldFolders() const { return moves_.heldFolders(); }

 private:
  const Cleaner& cleaner_;
  TrashMoves moves_;
};

// What became of one move; app items the Trash move may not touch go to
// `forFinder`.
void noteMove(const CleanupTask& task, const TrashOutcome& outcome, CleanupReport& report,
              std::vector<CleanupTask>& forFinder) {
  const fs::path& url = task.item.url;
  if (!outcome.error) {
    std::optional<std::string> trashedPath;
    if (!outcome.trashedPath.empty()) trashedPath = outcome.trashedPath.string();
    report.trashed.push_back({url.string(), std::move(trashedPath), task.item.size, outcome.identity, false,
                              outcome.infoFile, outcome.trashDirectory});
  } else if (task.scope.kind != CleanupScope::Kind::standard && isPermissionError(outcome.error)) {
    forFinder.push_back(task);
  } else {
    addFileFailure(report, url, outcome.error);
  }
}

// The first step of one task of a cleanup: the move begun (its number), or
// the task done.
std::optional<std::size_t> cleanOne(const Cleaner& cleaner, const CleanupTask& task, TrashTurn& trashTurn,
                                    MoveRoad& road, CleanupReport& report, std::vector<CleanupTask>& forFinder) {
  const fs::path& url = task.item.url;
  // Judged afresh from the disk as it is now, each fact read once.
  if (!passesSafetyRules(JudgedPath(url, cleaner.home), task.scope, cleaner.ownBundleID, cleaner.safety)) {
    // The mount rules cannot place a missing item, so they refuse it.
    if (isGone(url)) {
      addFailure(report, url, kGoneSinceScan, Kind::other);
    } else {
      addFailure(report, url, "protected", Kind::protected_);
    }
  } else if (task.action == CleanupAction::deletePermanently) {
    if (!cleaner.isInTrash(url)) {
      addFailure(report, url, "not in Trash", Kind::protected_);
    } else if (const RemovalOutcome outcome = trashTurn.deleteForGood(url, task.item.identity); outcome.error) {
      // Only what went counts as freed; the failure says that the rest is left.
      report.deletedBytes += outcome.removedBytes;
      addFileFailure(report, url, outcome.error);
      if (outcome.removedCount > 0)
        report.failures.back().reason += " (partly deleted: the rest is still in the Trash)";
    } else {
      report.deletedBytes += task.item.size;
    }
  } else {
    std::optional<TrashOutcome> done;
    if (std::optional<std::size_t> move = road.begin(task, done)) return move;
    noteMove(task, *done, report, forFinder);
  }
  return std::nullopt;
}

// A batch is a run of tasks of one action, moves a few hundred at most, in
// not too many folders: they are held open until the batch ends.
constexpr std::size_t kBatchTasks = 512;
constexpr std::size_t kBatchFolders = 64;

std::size_t batchEnd(const std::vector<CleanupTask>& tasks, std::size_t first) {
  const CleanupAction action = tasks[first].action;
  if (action != CleanupAction::moveToTrash) return first + 1;
  std::set<fs::path> folders;
  std::size_t end = first;
  while (end < tasks.size() && end - first < kBatchTasks && tasks[end].action == action) {
    folders.insert(tasks[end].item.url.parent_path());
    if (folders.size() > kBatchFolders) break;
    ++end;
  }
  return std::max(end, first + 1);
}

// A follow-up works a batch of entries at a time: each is looked at in its
// trash and, while it is the cleanup's own, announced; the batch is synced
// to the journal once, every trash it touches is checked to be still in its
// place, and then each entry is touched after one more look.
constexpr std::size_t kFollowUpBatch = 512;

// One entry of a follow-up's batch, as found before the batch is announced.
struct FollowUpEntry {
  CleanupLogEntry here;  // as it lies in its trash now
  const HeldTrash* trash = nullptr;
  std::error_code error;            // why there is no trash
  std::optional<std::string> name;  // its trashed copy's, while the cleanup's own
  ItemState found;
  bool mayTouch = true;  // a restore's: it has a place to go back to
  bool announced = false;
  // A file's removal, made side by side with the batch's other files before their turns.
  std::optional<RemovalOutcome> fileRemoval;
};

FollowUpEntry lookUp(FollowUpTrashes& trashes, const CleanupLogEntry& entry) {
  FollowUpEntry looked;
  looked.trash = trashes.holding(entry, looked.error);
  // A volume mounted elsewhere now holds its items there.
  looked.here = looked.trash ? entryIn(entry, *looked.trash) : entry;
  if (looked.trash) looked.name = trashedCopyName(looked.here, *looked.trash, &looked.found);
  // Its device number is the one of this mount, which need not be the one recorded.
  if (looked.name && looked.here.trashedIdentity) looked.here.trashedIdentity->device = looked.found.identity.device;
  return looked;
}

// The entries of a batch to touch are on disk in the journal; those whose
// trash left its place since it was held are not the cleanup's to touch.
void announceBatch(std::vector<FollowUpEntry>& batch, FollowUpJournal& journal) {
  std::map<const HeldTrash*, bool> inPlace;
  for (FollowUpEntry& looked : batch) {
    if (!looked.name || !looked.mayTouch) continue;
    journal.announce(looked.here, *looked.trash, *looked.name, looked.found);
    looked.announced = true;
    inPlace.emplace(looked.trash, false);
  }
  if (inPlace.empty()) return;
  journal.sync();
  for (auto& [trash, stays] : inPlace) stays = trash->isStillInPlace();
  for (FollowUpEntry& looked : batch) {
    if (looked.announced && !inPlace.at(looked.trash)) looked.name.reset();
  }
}

// A removal of the entry `name` that failed before anything went because
// its trashed copy was no longer there as found.
bool lostCopy(const RemovalOutcome& outcome) {
  return outcome.removedCount == 0 &&
         (outcome.error == std::errc::no_such_file_or_directory || outcome.error == FileProblem::itemReplaced);
}

bool isFileToRemove(const FollowUpEntry& looked) {
  return looked.announced && looked.name && !S_ISDIR(looked.found.mode);
}

// The files of a batch of a removal from `first` on, up to the next folder
// to delete, deleted side by side before their turns: each is looked at
// again right before it goes, as its turn would, and its info file goes
// once it is gone. A folder that took a file's name is not entered here.
void removeFiles(const Cleaner& cleaner, std::vector<FollowUpEntry>& batch, std::size_t first) {
  std::vector<FollowUpEntry*> files;
  for (std::size_t i = first; i < batch.size(); ++i) {
    if (isFileToRemove(batch[i])) {
      files.push_back(&batch[i]);
    } else if (batch[i].announced && batch[i].name) {
      break;
    }
  }
  sideBySide(files.size(), [&](std::size_t i) {
    FollowUpEntry& looked = *files[i];
    if (cleaner.stop.stop_requested()) return;
    if (!isOwnTrashEntry(looked.here, *looked.trash, *looked.name, std::nullopt)) {
      looked.fileRemoval = RemovalOutcome::failure(std::make_error_code(std::errc::no_such_file_or_directory));
      return;
    }
    looked.fileRemoval =
        removeEntryAt(looked.trash->fd(), *looked.name, looked.here.trashedIdentity, [] { return false; });
    if (!looked.fileRemoval->error) looked.trash->dropInfoFile(*looked.name);
  });
}

// One entry's turn in a removal from the Trash.
void removeOne(const Cleaner& cleaner, const CleanupLogEntry& entry, FollowUpEntry& looked, FollowUpJournal& followUp,
               TrashRemoval& removal) {
  const fs::path trashed = entry.trashedPath.value_or(entry.originalPath);
  const HeldTrash* trash = looked.trash;
  if (!trash) {
    removal.failures.push_back(followUpFailure(trashed, looked.error, Kind::protected_));
    return;
  }
  if (!looked.announced) {
    removal.failures.push_back(notInTrash(trashed, Kind::protected_));
    return;
  }
  RemovalTurn turn(followUp, removal);
  // Still the cleanup's own: its info file is looked at again here, the item
  // itself by the removal right before it goes.
  if (!looked.name || (!looked.fileRemoval && !isOwnTrashEntry(looked.here, *trash, *looked.name, std::nullopt))) {
    removal.failures.push_back(notInTrash(trashed, Kind::protected_));
    return;
  }
  const KeepRemoving trashStays = [&cleaner, trash] {
    return trash->isStillInPlace() && (!cleaner.keepRemoving || cleaner.keepRemoving());
  };
  const RemovalOutcome outcome = looked.fileRemoval
                                     ? *looked.fileRemoval
                                     : turn.remove(looked.here, *trash, *looked.name, trashStays, cleaner.stop);
  if (outcome.error && lostCopy(outcome)) {
    removal.failures.push_back(notInTrash(trashed, Kind::protected_));
  } else if (outcome.error) {
    noteFailedRemoval(removal, entry, trashed, outcome);
  } else {
    // Its info file goes only now that all of it is gone.
    if (!looked.fileRemoval) trash->dropInfoFile(*looked.name);
    trash->forgetSizeLine(*looked.name);
    removal.freedBytes += entry.size;
    removal.removed.push_back(entry);
  }
}

// One entry's turn in a restore.
void restoreOne(const Cleaner& cleaner, const CleanupLogEntry& entry, FollowUpEntry& looked, FollowUpJournal& followUp,
                PutBackFolders& folders, RestoreOutcome& outcome) {
  // Checked where the move goes: the standardized place, reached without
  // links, never "x/.." through a link x.
  const fs::path original = standardized(looked.here.originalPath);
  const std::optional<PutBackPlace> place = putBackPlace(cleaner, original);
  const HeldTrash* trash = looked.trash;
  if (!entry.trashedPath) {
    outcome.failures.push_back({original.string(), "its place in the Trash was not recorded", Kind::other});
    return;
  }
  if (!trash) {
    outcome.failures.push_back(followUpFailure(original, looked.error, Kind::other));
    return;
  }
  if (!looked.announced) {
    outcome.failures.push_back(!looked.name ? notInTrash(original, Kind::other)
                                            : CleanupFailure{original.string(), "not in home", Kind::protected_});
    return;
  }
  RestoreTurn turn(followUp, outcome);
  // Still the cleanup's own copy, looked at again right before it moves.
  const std::optional<std::string> name = looked.name ? trashedCopyName(looked.here, *trash) : std::nullopt;
  if (!name || *name != *looked.name) {
    outcome.failures.push_back(notInTrash(original, Kind::other));
  } else if (const std::error_code failed = putBack(*trash, *name, *place, folders)) {
    outcome.failures.push_back(failed == std::errc::file_exists
                                   ? CleanupFailure{original.string(), "something else is in its place", Kind::other}
                                   : fileFailure(original, failed));
  } else {
    trash->forgetEntry(*name);
    ++outcome.restoredCount;
    if (entry.partlyDeleted) outcome.incomplete.push_back(original.string());
  }
}

}  // namespace

bool isPermissionError(const std::error_code& error) {
  return error == std::errc::operation_not_permitted || error == std::errc::permission_denied;
}

bool Cleaner::isInTrash(const fs::path& url) const { return isInsideTrash(url, home, trashKind_); }

CleanupReport Cleaner::clean(const std::vector<CleanupTask>& tasks) const {
  CleanupReport report;
  if (journal) report.date = journal->date();
  std::vector<CleanupTask> forFinder;
  TrashTurn trashTurn(*this);
  MoveRoad road(*this);
  std::size_t done = 0;
  reportProgress(0, tasks.size());
  // Items left for the Finder count as done once it has had them.
  const auto taskDone = [&] { reportProgress(++done - forFinder.size(), tasks.size()); };
  for (std::size_t first = 0, end = 0; first < tasks.size(); first = end) {
    end = batchEnd(tasks, first);
    // Every move of the batch is on disk in the journal before the first of them.
    if (journal && tasks[first].action == CleanupAction::moveToTrash) {
      for (std::size_t i = first; i < end; ++i) journal->aboutToMove(tasks[i].item.url, tasks[i].item.size);
      journal->sync();
    }
    std::vector<std::pair<std::size_t, std::size_t>> begun;  // task, move
    for (std::size_t i = first; i < end; ++i) {
      if (stop.stop_requested()) return report;
      if (const std::optional<std::size_t> move = cleanOne(*this, tasks[i], trashTurn, road, report, forFinder)) {
        begun.emplace_back(i, *move);
        continue;
      }
      if (journal) journal->catchUp(report);
      taskDone();
    }
    if (begun.empty()) continue;
    road.sync();
    for (const auto& [task, move] : begun) {
      // A stop leaves the moves begun and not made where they are.
      if (stop.stop_requested()) return report;
      noteMove(tasks[task], road.finish(move), report, forFinder);
      if (journal) journal->catchUp(report);
      taskDone();
    }
    road.endBatch();
  }
  if (!forFinder.empty()) {
    trashWithFinder(forFinder, report);
    reportProgress(tasks.size(), tasks.size());
  }
  return report;
}

void Cleaner::reportProgress(std::size_t done, std::size_t total) const {
  if (progress) progress(done, total);
}

void Cleaner::trashWithFinder(const std::vector<CleanupTask>& tasks, CleanupReport& report) const {
  for (auto task = tasks.begin(); task != tasks.end(); ++task) {
    if (stop.stop_requested()) return;
    const CleanupItem& item = task->item;
    // The place the safety rules judged; "x/.." would be resolved through x.
    const fs::path place = standardized(item.url);
    if (checkFoundObject(AT_FDCWD, place.c_str(), item.identity) == FileProblem::itemReplaced) {
      addFailure(report, item.url, kChangedSinceScan, Kind::other);
      continue;
    }
    const std::optional<ItemIdentity> moved = identityAt(place);
    const JournalTurn turn(journal.get(), report, place, item.size);
    const FinderTrashResult result = runFinderTrash({place});
    if (const auto& failure = result.failure) {
      addFailure(report, item.url, failure->message, failure->kind);
      if (!stopsFinderAttempts(failure->kind)) continue;
      for (auto later = task + 1; later != tasks.end(); ++later) {
        addFailure(report, later->item.url, failure->message, failure->kind);
      }
      return;
    }
    if (existsHere(place)) {
      addFailure(report, item.url, "still exists", Kind::notPermitted);
      continue;
    }
    std::optional<std::string> trashedPath;
    std::optional<ItemIdentity> identity;
    if (!result.paths.empty()) identity = movedItemAt(moved, result.paths.front());
    if (identity) trashedPath = result.paths.front();
    report.trashed.push_back({item.url.string(), std::move(trashedPath), item.size, identity});
  }
}

TrashRemoval Cleaner::removeFromTrash(const std::vector<CleanupLogEntry>& entries) const {
  TrashRemoval removal;
  FollowUpTrashes trashes = followUpTrashes(*this);
  FollowUpJournal followUp(historyFile, FollowUpJournal::Kind::removal, knownCleanups);
  for (std::size_t first = 0; first < entries.size() && !stop.stop_requested(); first += kFollowUpBatch) {
    const std::size_t end = std::min(entries.size(), first + kFollowUpBatch);
    std::vector<FollowUpEntry> batch;
    for (std::size_t i = first; i < end; ++i) batch.push_back(lookUp(trashes, entries[i]));
    announceBatch(batch, followUp);
    for (std::size_t i = first; i < end; ++i) {
      FollowUpEntry& looked = batch[i - first];
      if (!stop.stop_requested() && !looked.fileRemoval && isFileToRemove(looked)) removeFiles(*this, batch, i - first);
      // After a stop only the files already gone are told; the others stay untouched.
      if (stop.stop_requested() && !looked.fileRemoval) {
        if (looked.announced) followUp.settled(FollowUpJournal::Outcome::untouched);
        continue;
      }
      reportProgress(removal.removed.size() + removal.failures.size(), entries.size());
      removeOne(*this, entries[i], looked, followUp, removal);
    }
  }
  bool recorded = true;
  if (!removal.partlyRemoved.empty()) {
    // So that putting one back says it comes back incomplete.
    std::vector<CleanupLogEntry> partly;
    for (const auto& part : removal.partlyRemoved) partly.push_back(part.entry);
    recorded = !markPartlyDeleted(historyFile, std::nullopt, partly).error;
  }
  // Kept while the history does not know: the next start marks them from there.
  if (recorded) followUp.finish();
  reportProgress(entries.size(), entries.size());
  return removal;
}

RestoreOutcome Cleaner::restore(const std::vector<CleanupLogEntry>& entries) const {
  RestoreOutcome outcome;
  FollowUpTrashes trashes = followUpTrashes(*this);
  FollowUpJournal followUp(historyFile, FollowUpJournal::Kind::restore, knownCleanups);
  PutBackFolders folders;
  // Newest first: a folder trashed after something inside it must be back in
  // its place before that part can return into it.
  std::vector<const CleanupLogEntry*> newestFirst;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) newestFirst.push_back(&*it);
  for (std::size_t first = 0; first < newestFirst.size() && !stop.stop_requested(); first += kFollowUpBatch) {
    const std::size_t end = std::min(newestFirst.size(), first + kFollowUpBatch);
    std::vector<FollowUpEntry> batch;
    for (std::size_t i = first; i < end; ++i) {
      const CleanupLogEntry& entry = *newestFirst[i];
      FollowUpEntry looked;
      looked.here = entry;
      if (entry.trashedPath) looked = lookUp(trashes, entry);
      // Only where a cleanup may have taken it from.
      looked.mayTouch = putBackPlace(*this, standardized(looked.here.originalPath)).has_value();
      batch.push_back(std::move(looked));
    }
    announceBatch(batch, followUp);
    for (std::size_t i = first; i < end; ++i) {
      reportProgress(i, entries.size());
      if (stop.stop_requested()) break;
      restoreOne(*this, *newestFirst[i], batch[i - first], followUp, folders, outcome);
    }
    folders.endBatch();
  }
  followUp.finish();
  reportProgress(entries.size(), entries.size());
  return outcome;
}

}  // namespace tidemark
