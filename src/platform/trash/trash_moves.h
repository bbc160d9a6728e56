// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/item_identity.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/held_trash.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"

namespace tidemark {

// Many items moved into the Trash of one home, each as trashItem or
// trashItemFreedesktop moves it, a batch at a time: the trash directories
// are opened once and looked at again once a batch, and the info files of a
// batch reach the disk with one sync of their file system before any of the
// batch's renames.
class TrashMoves {
 public:
  TrashMoves(std::filesystem::path home, TrashKind kind) : home_(std::move(home)), kind_(kind) {}
  TrashMoves(const TrashMoves&) = delete;
  TrashMoves& operator=(const TrashMoves&) = delete;
  ~TrashMoves() { endBatch(); }

  // The first step of moving `item`: its folder is held, the object checked
  // (with `found`, only that very object), the trash directory chosen and,
  // in a FreeDesktop trash, the name claimed by an info file not yet synced.
  // The number to finish it by, or why it cannot move (`error`).
  std::optional<std::size_t> begin(const std::filesystem::path& item, const std::optional<ItemIdentity>& found,
                                   std::error_code& error);
  // Makes the info files of the moves begun durable; then every trash held
  // is checked to be still in its place.
  void sync();
  // The rename of the move begun as `move`, after sync(): the object is
  // checked again first.
  TrashOutcome finish(std::size_t move);
  // The batch is over: moves not finished drop their info files, and the
  // folders held for it are let go.
  void endBatch();
  // The folders held for the batch; the caller keeps it small.
  std::size_t heldFolders() const { return folders_.size(); }

 private:
  struct Folder {
    UniqueFd fd;
    dev_t device = 0;
  };
  struct Begun {
    std::filesystem::path source;
    const Folder* folder = nullptr;
    dev_t device = 0;  // of the file system the rename stays on
    std::optional<ItemIdentity> found;
    bool isFolder = false;
    const HeldTrash* trash = nullptr;
    ClaimedEntry claimed;
    bool done = false;
  };

  const Folder* folderOf(const std::filesystem::path& parent, std::error_code& error);
  const HeldTrash* trashFor(const std::filesystem::path& source, dev_t device, std::error_code& error);

  std::filesystem::path home_;
  TrashKind kind_;
  // The trash directory of each file system items went from.
  std::map<dev_t, HeldTrash> trashes_;
  std::map<std::filesystem::path, Folder> folders_;
  std::vector<Begun> begun_;
  std::error_code syncError_;
};

}  // namespace tidemark
