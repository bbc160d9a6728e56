// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/file_lock.h"
#include "platform/trash/home_trashes.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// The trashes the follow-ups of one home (deleting from the Trash, putting
// back) work in, one follow-up at a time, across processes too: the turn is
// taken with the first trash asked for and held until this is destroyed.
// Only real trashes of the home are used (see HomeTrashes).
class FollowUpTrashes {
 public:
  FollowUpTrashes(const std::filesystem::path& home, TrashKind kind, std::filesystem::path historyFile)
      : trashes_(home, kind), historyFile_(std::move(historyFile)) {}

  // The trash holding `trashedPath` directly, with the turn taken; null, with
  // `error` saying why, when there is none or the turn cannot be had.
  const HeldTrash* holding(const std::filesystem::path& trashedPath, std::error_code& error);
  // As above for a recorded entry's trashed copy, in the trash directory it
  // went to (see HomeTrashes::holdingRecorded).
  const HeldTrash* holding(const CleanupLogEntry& entry, std::error_code& error);

 private:
  bool takeTurn(const HeldTrash* trash, std::error_code& error);

  HomeTrashes trashes_;
  std::filesystem::path historyFile_;
  bool triedLock_ = false;
  std::optional<FileLock> lock_;
};

}  // namespace tidemark
