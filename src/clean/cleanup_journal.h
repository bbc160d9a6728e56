// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "clean/journal_file.h"
#include "platform/fs/item_identity.h"
#include "platform/trash/trash_kind.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// A cleanup's record kept on disk while it runs, one line per step, so that a
// cleanup killed midway can still be recorded: the next start finds the
// journal no process holds any more and turns it into the report it would
// have written. Each line reaches the file before the next item is touched,
// and the moves are announced a batch at a time, on disk before any of them
// happens; what a kill leaves open (the batch's moves announced and not
// confirmed) is looked for in the Trash by the moved item's identity.
class CleanupJournal {
 public:
  // Starts the journal of a cleanup begun at `date` beside the history
  // `historyFile`. Absent, with `error` set, when it cannot be written there.
  static std::shared_ptr<CleanupJournal> start(const std::filesystem::path& historyFile,
                                               std::chrono::system_clock::time_point date, std::error_code& error);

  CleanupJournal(const CleanupJournal&) = delete;
  CleanupJournal& operator=(const CleanupJournal&) = delete;
  ~CleanupJournal() = default;

  // Said before `item`, as it is now, is moved to the Trash; it is on disk
  // once sync() returns.
  void aboutToMove(const std::filesystem::path& item, std::int64_t size);
  // The moves announced so far reach the disk.
  void sync() { file_.sync(); }
  // Writes what `report` gained since the last call.
  void catchUp(const CleanupReport& report);
  // The report reached the history: the journal is no longer needed.
  void finish();

  std::chrono::system_clock::time_point date() const { return date_; }
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  CleanupJournal(JournalFile file, std::chrono::system_clock::time_point date) : file_(std::move(file)), date_(date) {}

  JournalFile file_;
  std::chrono::system_clock::time_point date_;
  std::size_t trashedWritten_ = 0;
  std::size_t failuresWritten_ = 0;
  std::int64_t deletedWritten_ = 0;
};

// One item's turn in a journal (none: nothing is written): announces the
// item's move when `moves`, and writes what the report gained when it ends.
class JournalTurn {
 public:
  JournalTurn(CleanupJournal* journal, const CleanupReport& report, const std::filesystem::path& item,
              std::int64_t size, bool moves = true)
      : journal_(journal), report_(report) {
    if (journal_ && moves) {
      journal_->aboutToMove(item, size);
      journal_->sync();
    }
  }
  JournalTurn(const JournalTurn&) = delete;
  JournalTurn& operator=(const JournalTurn&) = delete;
  ~JournalTurn() {
    if (journal_) journal_->catchUp(report_);
  }

 private:
  CleanupJournal* journal_;
  const CleanupReport& report_;
};

// Folds the journals of cleanups that ended without recording their report
// (killed, crashed, the machine went down) into the history `historyFile` of
// `home`, then deletes them. Journals of cleanups still running are left
// alone, and an info file a FreeDesktop move left behind when it was killed
// before its rename goes. Then settles the journals of follow-ups that were
// killed alike (see recoverAbandonedFollowUps). Returns the reports it
// recorded.
std::vector<CleanupReport> recoverAbandonedCleanups(const std::filesystem::path& historyFile,
                                                    const std::filesystem::path& home,
                                                    TrashKind kind = TrashKind::homeFolder);

}  // namespace tidemark
