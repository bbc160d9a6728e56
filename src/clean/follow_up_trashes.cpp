// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/follow_up_trashes.h"

#include "clean/history.h"

namespace tidemark {

bool FollowUpTrashes::takeTurn(const HeldTrash* trash, std::error_code& error) {
  if (!triedLock_) {
    triedLock_ = true;
    // A home's ".Trash" is locked itself; the trash directories of the
    // FreeDesktop Trash, taken in any order, by one lock for them all.
    std::optional<FileLock> lock =
        trash != nullptr ? lockTrashFollowUps(*trash, historyFile_) : lockFollowUpsBesideHistory(historyFile_);
    if (lock) lock_.emplace(std::move(*lock));
  }
  if (!lock_) error = std::make_error_code(std::errc::no_lock_available);
  return lock_.has_value();
}

const HeldTrash* FollowUpTrashes::holding(const std::filesystem::path& trashedPath, std::error_code& error) {
  error.clear();
  if (trashes_.kind() == TrashKind::freedesktop && !takeTurn(nullptr, error)) return nullptr;
  const HeldTrash* trash = trashes_.holding(trashedPath, error);
  if (trash == nullptr || !takeTurn(trash, error)) return nullptr;
  return trash;
}

const HeldTrash* FollowUpTrashes::holding(const CleanupLogEntry& entry, std::error_code& error) {
  error.clear();
  if (trashes_.kind() == TrashKind::freedesktop && !takeTurn(nullptr, error)) return nullptr;
  const HeldTrash* trash =
      trashes_.holdingRecorded(entry.trashedPath.value_or(entry.originalPath), entry.trashDirectory, error);
  if (trash == nullptr || !takeTurn(trash, error)) return nullptr;
  return trash;
}

}  // namespace tidemark
