// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs/item_identity.h"
#include "platform/trash/held_trash.h"
#include "platform/trash/trash_directory_identity.h"
#include "platform/trash/trash_info.h"

namespace tidemark {

// Where a trashed item went, or why it did not move (`error`).
struct TrashOutcome {
  std::filesystem::path trashedPath;  // empty on failure
  std::error_code error;
  // The item as it lies in the Trash right after the move.
  std::optional<ItemIdentity> identity = std::nullopt;
  // In a FreeDesktop trash: the info file the move wrote, and the trash
  // directory it went to, which tell the entry from others of its name.
  std::optional<WrittenTrashInfo> infoFile = std::nullopt;
  std::optional<TrashDirectoryIdentity> trashDirectory = std::nullopt;
};

// Moves `item` into the Trash of `home` (created, private, when missing) with
// one rename: never a copy, so an item on another volume fails with EXDEV.
// A taken name becomes "name 2.ext", "name 3.ext"…; nothing in the Trash is
// ever replaced, not even by something appearing there during the move.
// Nothing moves when the Trash is not a usable folder (see HeldTrash). With
// `found`, only that very object moves (see isFoundObject); another one at
// the name fails with FileProblem::itemReplaced.
TrashOutcome trashItem(const std::filesystem::path& item, const std::filesystem::path& home,
                       const std::optional<ItemIdentity>& found = std::nullopt);

// Moves the entry `name` of the folder open as `folderFd` into the held home
// Trash `trash` as trashItem does, under the first numbered name that is free.
TrashOutcome moveIntoHeldTrash(int folderFd, const std::filesystem::path& name, const HeldTrash& trash);

// Renames `fromName` in the folder `fromFolder` to `toName` in `toFolder`
// unless something already exists there; the check and the move are one
// atomic step (EEXIST when the place is taken). AT_FDCWD takes paths.
std::error_code moveWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName);

}  // namespace tidemark
