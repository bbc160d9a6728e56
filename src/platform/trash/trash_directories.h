// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tidemark {

// Where the trash directories of the FreeDesktop Trash lie (see
// freedesktop_trash.h).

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

// Which trash directory a path names, and where it is opened from.
struct TrashPlace {
  std::filesystem::path base;      // opened as it is, links and all
  std::filesystem::path relative;  // below it, never through a link
  std::filesystem::path volumeTop;
  bool shared = false;  // below a ".Trash" that must keep its sticky bit
};

// Where the trash directory `directory` of `home` lies; absent when it is
// none of the user's. With `anyDataHome`, a "Trash" folder is taken as a
// home trash wherever it lies: one the history recorded under a data home
// the environment no longer names.
std::optional<TrashPlace> trashPlace(const std::filesystem::path& home, const std::filesystem::path& directory,
                                     bool anyDataHome = false);

}  // namespace tidemark
