// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "clean/cleanup_index.h"
#include "clean/journal_file.h"
#include "platform/fs/remove_item.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"
#include "rules/cleanup_report.h"

namespace tidemark {

struct TrashRemoval;
struct RestoreOutcome;

// What a follow-up (deleting entries of cleanups from the Trash, putting
// them back) keeps beside the history while it runs, so that one killed
// midway leaves the history and the Trash as a finished one would. Before
// entries are touched, a line names each (as the history does, with the
// cleanup it belongs to) and the identity of its item and of its info file
// at that moment; after each, a line says what became of the oldest entry
// not yet settled. A follow-up announces a batch of entries and syncs once
// before it touches any of them. Nothing is written for a follow-up that
// touches no entry.
class FollowUpJournal {
 public:
  enum class Kind { removal, restore };
  enum class Outcome { untouched, removed, partlyDeleted, restored };

  // `known`, when given, says which cleanup each entry belongs to; else the
  // history is read for it when the first entry is announced.
  FollowUpJournal(std::filesystem::path historyFile, Kind kind, std::shared_ptr<const CleanupIndex> known = nullptr)
      : historyFile_(std::move(historyFile)), kind_(kind), known_(std::move(known)) {}
  FollowUpJournal(const FollowUpJournal&) = delete;
  FollowUpJournal& operator=(const FollowUpJournal&) = delete;

  // Right before the copy of `entry`, the entry `name` of `trash`, is
  // deleted or put back: the line is written at once.
  void aboutToTouch(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name);
  // Names `entry`, whose copy was just found to be the cleanup's own entry
  // `name` of `trash` as `found` (see trashedCopyName), to be touched once
  // sync() has put it on disk.
  void announce(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name, const ItemState& found);
  // The entries announced are on disk when this returns.
  void sync();
  // The removal of the oldest entry not settled begins to delete inside it.
  void deleting();
  // What became of the oldest entry not settled. Unless its removal had
  // begun to delete, the line waits for the next one written at once: a
  // kill that loses it leaves an entry whose outcome the recovery finds in
  // the Trash as it would have said it.
  void settled(Outcome outcome);
  // What the follow-up owes the history is recorded: the journal goes.
  void finish();

 private:
  void start();
  void write(const CleanupLogEntry& entry, std::optional<ItemIdentity> item, std::optional<ItemIdentity> info);
  std::optional<std::int64_t> cleanupOf(const CleanupLogEntry& entry) const {
    return known_ ? known_->cleanupOf(entry) : std::nullopt;
  }

  std::filesystem::path historyFile_;
  Kind kind_;
  bool started_ = false;
  std::optional<JournalFile> file_;
  // The cleanup of each of the history's entries.
  std::shared_ptr<const CleanupIndex> known_;
  // The oldest entry not settled has begun to be deleted.
  bool deletingOldest_ = false;
};

// One announced entry's turn in a removal from the Trash: the oldest entry
// not settled is settled, when the turn ends, by what `removal` gained
// meanwhile.
class RemovalTurn {
 public:
  RemovalTurn(FollowUpJournal& journal, const TrashRemoval& removal);
  RemovalTurn(const RemovalTurn&) = delete;
  RemovalTurn& operator=(const RemovalTurn&) = delete;
  ~RemovalTurn();

  // Deletes the entry `name` of `trash`, announced, as removeEntryAt does,
  // `keepGoing` and `stop` asked before each batch. A removal that `stop`
  // ended fails with FileProblem::stopped.
  RemovalOutcome remove(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                        const KeepRemoving& keepGoing, const std::stop_token& stop);

 private:
  FollowUpJournal& journal_;
  const TrashRemoval& removal_;
  std::size_t removedBefore_;
  std::size_t partlyBefore_;
};

// One announced entry's turn in a restore, settled by what `outcome` gained.
class RestoreTurn {
 public:
  RestoreTurn(FollowUpJournal& journal, const RestoreOutcome& outcome);
  RestoreTurn(const RestoreTurn&) = delete;
  RestoreTurn& operator=(const RestoreTurn&) = delete;
  ~RestoreTurn();

 private:
  FollowUpJournal& journal_;
  const RestoreOutcome& outcome_;
  std::int64_t restoredBefore_;
};

// What the journals of killed follow-ups left to do, once done.
struct FollowUpRecovery {
  // Entries the history now marks as partly deleted.
  std::vector<CleanupLogEntry> partlyDeleted;
  // Entries whose restore was cut off after the move, found back at their place.
  std::vector<CleanupLogEntry> restored;
  // Entries that had left the Trash whose info file (and line of sizes) went.
  std::vector<CleanupLogEntry> forgotten;
};

// Settles the journals of follow-ups beside the history `historyFile` of
// `home` that ended without finishing (killed, crashed), then deletes them.
// An entry a removal had partly deleted, or had begun to delete when it was
// cut off and that is still there, is marked partly deleted in the history.
// Every entry announced and not settled that is no longer in the Trash (deleted, put back)
// loses its info file and its line in "directorysizes" there, but only while
// that info file is still the very one the journal saw before the step:
// another program may have made a new entry of that name since. A journal
// whose marks cannot be written is kept for the next start.
FollowUpRecovery recoverAbandonedFollowUps(const std::filesystem::path& historyFile, const std::filesystem::path& home,
                                           TrashKind kind);

}  // namespace tidemark
