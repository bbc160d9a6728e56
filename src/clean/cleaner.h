// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

#include "clean/cleanup_index.h"
#include "clean/cleanup_journal.h"
#include "clean/finder_trash.h"
#include "clean/history.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/remove_item.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"
#include "rules/cleanup_report.h"
#include "rules/safety_rules.h"

namespace tidemark {

// An entry of which only a part could be deleted before its removal failed.
struct PartlyRemoved {
  CleanupLogEntry entry;
  std::int64_t removedBytes = 0;   // allocated bytes of what went
  std::uint64_t removedCount = 0;  // files, links and folders that went
  CleanupFailure failure;          // why the rest is still there (also in `failures`)
  // The rest left the Trash while it was being deleted (taken back, say).
  bool restMovedAway = false;

  bool operator==(const PartlyRemoved&) const = default;
};

// What a removal from the Trash did: the entries deleted for good, in order,
// and why each other entry was not (its trashed path, or its original path
// when no trashed path is known).
struct TrashRemoval {
  std::vector<CleanupLogEntry> removed;
  std::vector<CleanupFailure> failures;
  // The sizes of the removed entries, plus what went of the partly removed ones.
  std::int64_t freedBytes = 0;
  std::vector<PartlyRemoved> partlyRemoved;
  // Folders inside the entries that were not entered (full paths).
  std::vector<LeftAlone> leftAlone;
};

// What a restore did: how many items went back, and why each other entry did
// not (its original path).
struct RestoreOutcome {
  std::int64_t restoredCount = 0;
  std::vector<CleanupFailure> failures;
  // The original paths of items put back that a removal from the Trash had
  // partly deleted: only what was left of them came back.
  std::vector<std::string> incomplete = {};
};

// Carries out confirmed removals in one home folder. A plain value made for
// each operation; every operation is synchronous and runs on the caller's
// thread, never throws and reports per-item problems as records.
struct Cleaner {
  // Moves one item to the Trash of a home folder; with `found`, only that
  // very object (see trashItem).
  using TrashMover = std::function<TrashOutcome(const std::filesystem::path& item, const std::filesystem::path& home,
                                                const std::optional<ItemIdentity>& found)>;

  // `kind` is which Trash the home uses; the Trash move follows it.
  explicit Cleaner(std::filesystem::path homeFolder, TrashKind kind = TrashKind::homeFolder)
      : home(std::move(homeFolder)), trashKind_(kind) {}

  std::filesystem::path home;
  // Besides the home, where restore may put apps back: the application
  // folders apps may be removed from. Tests point them elsewhere.
  std::vector<std::filesystem::path> appFolders = [this] {
    const auto folders = applicationFolders(home);
    return std::vector<std::filesystem::path>(folders.begin(), folders.end());
  }();
  // The program that runs the Finder script.
  std::filesystem::path osascriptPath = kOsascriptPath;
  // This program's own bundle identifier, which the app gate never removes.
  std::optional<std::string> ownBundleID = ownBundleIdentifier();
  // Empty: the platform's Trash move of the home's kind, the Trash held for
  // the whole cleanup and the moves made a batch at a time. Tests set one to
  // make it refuse; it then moves each item at once.
  TrashMover trashMover;
  // The history, beside which the follow-ups lock where the Trash itself
  // cannot be locked.
  std::filesystem::path historyFile = historyURL(home);
  // Told by clean, removeFromTrash and restore how many of their items are
  // done: 0 first, never fewer than before, the number of items last. Called
  // on the caller's thread.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Where clean writes each step as it goes, when given.
  std::shared_ptr<CleanupJournal> journal;
  // The cleanup each entry of a follow-up belongs to, when the caller knows
  // (it found them by cleanup); else the follow-up reads the whole history
  // for its journal.
  std::shared_ptr<const CleanupIndex> knownCleanups;
  // Asked before each item of clean and restore, and before each entry of
  // removeFromTrash and each batch it deletes: a stop leaves the items not
  // reached where they are and reports what was done (an entry whose
  // removal it cut short is partly removed, FileProblem::stopped).
  std::stop_token stop;
  // Asked by removeFromTrash, besides its own checks, before each folder it
  // enters and each file or folder it deletes; false stops the removal there.
  KeepRemoving keepRemoving;
  // The home layout's safety rules, checked again before each item moves.
  SafetyRules safety;

  // Whether `url` lies inside the home's Trash (of its kind), by its path.
  bool isInTrash(const std::filesystem::path& url) const;

  // Checks each task's safety rule again, then trashes it or (only inside the
  // Trash, reached without links, taking turns with the follow-ups) deletes
  // it; app items the Trash move may not touch are retried through the Finder
  // at the end. An item that carries the identity it was found with is acted
  // on only while that object still has its name ("changed since the scan").
  CleanupReport clean(const std::vector<CleanupTask>& tasks) const;

  // Deletes for good the trashed copies still in this Trash (see
  // trashedCopyName). An entry counts as removed only when all of it is gone,
  // else as partly removed when some of it went; a tree or a folder in it
  // that leaves the Trash while it is being deleted is left alone from then
  // on, and so are other file systems mounted inside. Each step is written
  // to a journal beside the history first (see FollowUpJournal).
  TrashRemoval removeFromTrash(const std::vector<CleanupLogEntry>& entries) const;

  // Puts trashed copies still in this Trash back where they were: inside the
  // home (making missing folders) or, for an app, below one of `appFolders`
  // that still holds the folder it left. Never through a link and never over
  // something that took their place. Journaled as removeFromTrash is.
  RestoreOutcome restore(const std::vector<CleanupLogEntry>& entries) const;

  // The Finder attempt of `clean`: one run per task, in order; a cancel or a
  // refusal to automate the Finder ends the attempt for every later task.
  void trashWithFinder(const std::vector<CleanupTask>& tasks, CleanupReport& report) const;

  void reportProgress(std::size_t done, std::size_t total) const;

  FinderTrashResult runFinderTrash(const std::vector<std::filesystem::path>& urls) const {
    return tidemark::runFinderTrash(osascriptPath, urls);
  }

  TrashKind trashKind() const { return trashKind_; }

 private:
  // Fixed at construction, with the Trash move chosen for it.
  TrashKind trashKind_;
};

// EPERM or EACCES: the system refused access.
bool isPermissionError(const std::error_code& error);

}  // namespace tidemark
