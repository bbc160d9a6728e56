#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/item_identity.h"
#include "platform/trash/trash.h"

namespace tidemark {

// The FreeDesktop.org Trash that Linux file managers and trash-cli share: a
// trash directory holds each item in "files" and, beside it, where it came
// from in "info/<name>.trashinfo".

// The folder of user data of `home` by the process's environment, as
// xdgBaseFolder says: $XDG_DATA_HOME for the user's own home, otherwise
// "<home>/.local/share". A home that is not the user's own (another user's,
// a copy) keeps its Trash inside itself.
std::filesystem::path dataHomeOf(const std::filesystem::path& home);
// "<data home>/Trash": where items of the data home's file system go.
std::filesystem::path homeTrashOf(const std::filesystem::path& home);

// The trash directories of the volume whose top folder is `top`: the shared
// one an administrator made, "<top>/.Trash/<uid>" (used only while ".Trash"
// is a real folder with the sticky bit), and the user's own, "<top>/.Trash-<uid>".
std::filesystem::path sharedVolumeTrashOf(const std::filesystem::path& top);
std::filesystem::path ownVolumeTrashOf(const std::filesystem::path& top);

// Where the volume trash directory `directory` lies below the top of its
// volume: ".Trash-<uid>" or ".Trash/<uid>"; absent for any other folder.
std::optional<std::filesystem::path> volumeTrashPlace(const std::filesystem::path& directory);

// Every trash directory of `home` that may hold entries: the home trash,
// then the volume trashes of the file systems mounted at or inside the home
// (and of the home's own one when the home trash lies on another).
std::vector<std::filesystem::path> trashDirectoriesOf(const std::filesystem::path& home);

// Whether `url` lies inside the "files" folder of a trash directory of
// `home` (judged by its path).
bool isInFreedesktopTrash(const std::filesystem::path& url, const std::filesystem::path& home);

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
