// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/item_identity.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_directories.h"

namespace tidemark {

// The FreeDesktop.org Trash that Linux file managers and trash-cli share: a
// trash directory holds each item in "files" and, beside it, where it came
// from in "info/<name>.trashinfo".

// Moves `item` into the FreeDesktop Trash as GIO does: into the home trash
// when the item is on its file system (for anything but a folder, the file
// system of the folder holding it), otherwise into the trash of the item's
// own volume, the shared one if it may be used, else the user's own. The info
// file is written first and claims the name (a taken one becomes
// "name.2.ext"…); the item then follows with one rename that never replaces,
// and the info file goes again if it fails. Nothing is ever copied: where no
// trash can be had on the item's file system it stays where it is
// (FileProblem::noVolumeTrash, or readOnlyVolume when the file system is
// mounted read-only). With `found`, only that very object moves.
TrashOutcome trashItemFreedesktop(const std::filesystem::path& item, const std::filesystem::path& home,
                                  const std::optional<ItemIdentity>& found = std::nullopt);

// The parts of that move, for a caller that moves many items and syncs
// their info files together.
// The trash directory an item on `device` (see trashItemFreedesktop) goes to.
std::optional<HeldTrash> freedesktopTrashFor(const std::filesystem::path& home, const std::filesystem::path& source,
                                             dev_t device, std::error_code& error);
// A name claimed in a trash directory by the info file written for it.
struct ClaimedEntry {
  std::string entry;
  int number = 1;
  std::string recordedPath;
  std::string date;
  std::optional<ItemState> written;
};
// Writes the info file for the item at `source` under the first free name
// from `firstNumber` on; with `sync` it is on disk when this returns.
std::error_code claimTrashEntry(const HeldTrash& trash, const std::filesystem::path& source, bool sync,
                                ClaimedEntry& claimed, int firstNumber = 1);
// The info file of a claim that will not be used goes.
void dropClaimedEntry(const HeldTrash& trash, const ClaimedEntry& claimed);
// Renames the entry of `source` in the folder `folderFd` to the claimed name
// (the info file must be on disk by now); a name taken in "files" meanwhile
// makes it claim the next one, synced, and try again.
TrashOutcome moveClaimedEntry(int folderFd, const std::filesystem::path& source, bool isFolder, const HeldTrash& trash,
                              ClaimedEntry& claimed);

// One entry of a trash directory.
struct TrashEntry {
  std::string name;  // in "files"
  // Where it came from, by its info file; absent without a readable one.
  std::optional<std::filesystem::path> originalPath;
  // When, by the same file.
  std::optional<std::time_t> deletedAt = std::nullopt;
};

// The info file of the entry `name` of `trash` as it is now: its identity
// and what it says; absent when it is missing, changing, or names no path.
std::optional<WrittenTrashInfo> infoFileOf(const HeldTrash& trash, const std::string& name);
// Whether the info file of the entry `name` of `trash` is still `written`:
// the same inode, untouched since (the same change time).
bool isInfoFileStill(const HeldTrash& trash, const std::string& name, const WrittenTrashInfo& written);
// The path the info file of an item moved from `original` into `trash` says
// (see TrashInfo::path).
std::string recordedPathIn(const HeldTrash& trash, const std::filesystem::path& original);

// Where an item moved from `original` into the trash directory
// `recordedDirectory` came from, now that this directory is `trash`: the
// same volume mounted elsewhere brings its items' places along. `original`
// itself when the directory is still where it was.
std::filesystem::path originalPathIn(const HeldTrash& trash, const std::filesystem::path& recordedDirectory,
                                     const std::filesystem::path& original);

// Whether the info file of the entry `name` of `trash` is one a move of
// `item` began to write and never finished: its name is one the move may
// have claimed for the item, it was last changed no earlier than `since`,
// and it holds nothing but a start of the text the move writes (nothing at
// all, or zeros where a crash lost what was written).
bool isTornInfoFile(const HeldTrash& trash, const std::string& name, const std::filesystem::path& item,
                    std::time_t since);

// The entries in the "files" folder of `trash`, in no particular order.
std::vector<TrashEntry> trashEntries(const HeldTrash& trash);
// The info files of `trash` with nothing of their name in "files": what a
// move cut off between writing its info file and the rename leaves behind.
std::vector<TrashEntry> entriesWithoutItem(const HeldTrash& trash);

}  // namespace tidemark
