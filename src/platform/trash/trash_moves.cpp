// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash_moves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/fs/last_error.h"
#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

const TrashMoves::Folder* TrashMoves::folderOf(const fs::path& parent, std::error_code& error) {
  if (const auto held = folders_.find(parent); held != folders_.end()) return &held->second;
  // O_PATH: a rename needs no right to list the folder.
  Folder folder{UniqueFd(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))};
  struct stat st {};
  if (!folder.fd || ::fstat(folder.fd.get(), &st) != 0) {
    error = lastError();
    return nullptr;
  }
  folder.device = st.st_dev;
  return &folders_.emplace(parent, std::move(folder)).first->second;
}

const HeldTrash* TrashMoves::trashFor(const fs::path& source, dev_t device, std::error_code& error) {
  // The home's ".Trash" is one for every item; a FreeDesktop trash is that of
  // the item's file system.
  const dev_t key = kind_ == TrashKind::freedesktop ? device : 0;
  if (const auto held = trashes_.find(key); held != trashes_.end()) return &held->second;
  std::optional<HeldTrash> trash = kind_ == TrashKind::freedesktop ? freedesktopTrashFor(home_, source, device, error)
                                                                   : HeldTrash::open(home_, true, error);
  if (!trash) return nullptr;
  return &trashes_.emplace(key, std::move(*trash)).first->second;
}

std::optional<std::size_t> TrashMoves::begin(const fs::path& item, const std::optional<ItemIdentity>& found,
                                             std::error_code& error) {
  error.clear();
  Begun move;
  move.source = standardized(item);
  move.found = found;
  const fs::path name = move.source.filename();
  if (name.empty() || name == "." || name == "..") {
    error = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
  }
  move.folder = folderOf(move.source.has_parent_path() ? move.source.parent_path() : fs::path("."), error);
  if (!move.folder) return std::nullopt;
  error = checkFoundObject(move.folder->fd.get(), name.c_str(), found);
  struct stat st {};
  if (!error && kind_ == TrashKind::freedesktop &&
      ::fstatat(move.folder->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    error = lastError();
  }
  if (error) return std::nullopt;
  // A file's own device may be an overlay's; the folder holding it says
  // which file system a rename stays on.
  move.isFolder = S_ISDIR(st.st_mode);
  move.device = move.isFolder ? st.st_dev : move.folder->device;
  move.trash = trashFor(move.source, move.device, error);
  if (!move.trash) return std::nullopt;
  if (kind_ == TrashKind::freedesktop) {
    error = claimTrashEntry(*move.trash, move.source, false, move.claimed);
    if (error) return std::nullopt;
  }
  begun_.push_back(std::move(move));
  return begun_.size() - 1;
}

void TrashMoves::sync() {
  std::set<const HeldTrash*> touched;
  for (const Begun& move : begun_) touched.insert(move.trash);
  // One sync of each file system puts every info file of the batch on disk
  // before any of their renames is made: a rename that reaches the disk
  // never leaves an item in the Trash beside a lost or torn info file. A
  // kill or a crash before the renames leaves info files without items,
  // which the cleanup's recovery takes away (each move was announced first).
  for (const HeldTrash* trash : touched) {
    if (kind_ == TrashKind::freedesktop && ::syncfs(trash->infoFd()) != 0) syncError_ = lastError();
  }
  // A trash moved away meanwhile is opened again for the next batch, and
  // the moves of this one claim their names there anew, synced one by one.
  for (const HeldTrash* trash : touched) {
    if (trash->isStillInPlace()) continue;
    for (Begun& move : begun_) {
      if (move.trash != trash) continue;
      if (kind_ == TrashKind::freedesktop) dropClaimedEntry(*trash, move.claimed);
      move.trash = nullptr;
    }
    for (auto held = trashes_.begin(); held != trashes_.end(); ++held) {
      if (&held->second == trash) {
        trashes_.erase(held);
        break;
      }
    }
  }
}

TrashOutcome TrashMoves::finish(std::size_t index) {
  Begun& move = begun_.at(index);
  move.done = true;
  const fs::path name = move.source.filename();
  if (syncError_) {
    if (kind_ == TrashKind::freedesktop && move.trash) dropClaimedEntry(*move.trash, move.claimed);
    return {{}, syncError_};
  }
  std::error_code error;
  if (!move.trash) {
    // Its trash was moved away after the claim: claimed again, on disk at once.
    move.trash = trashFor(move.source, move.device, error);
    move.claimed = {};
    if (move.trash && kind_ == TrashKind::freedesktop)
      error = claimTrashEntry(*move.trash, move.source, true, move.claimed);
    if (!move.trash || error) return {{}, error};
  }
  // The name may lead elsewhere since the claim.
  error = checkFoundObject(move.folder->fd.get(), name.c_str(), move.found);
  if (error) {
    if (kind_ == TrashKind::freedesktop) dropClaimedEntry(*move.trash, move.claimed);
    return {{}, error};
  }
  if (kind_ != TrashKind::freedesktop) return moveIntoHeldTrash(move.folder->fd.get(), name, *move.trash);
  return moveClaimedEntry(move.folder->fd.get(), move.source, move.isFolder, *move.trash, move.claimed);
}

void TrashMoves::endBatch() {
  for (const Begun& move : begun_) {
    if (!move.done && move.trash && kind_ == TrashKind::freedesktop) dropClaimedEntry(*move.trash, move.claimed);
  }
  begun_.clear();
  folders_.clear();
  syncError_.clear();
}

}  // namespace tidemark
