// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "platform/fs/folder_identity.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/trash_directory_identity.h"

namespace tidemark {

// The user's Trash: the folder ".Trash" inside the home folder.
std::filesystem::path trashFolder(const std::filesystem::path& home);

// The Trash of one home, held open. It is used only when "<home>/.Trash" is a
// real folder of this user: a link there could lead anywhere, another user's
// folder is not ours to fill or empty. Everything done through it happens in
// the folder that was checked, even if the name is changed meanwhile.
//
// It may also hold one trash directory of the FreeDesktop Trash (see
// freedesktop_trash.h): then the items lie in its "files" folder, each with
// an info file in "info".
class HeldTrash {
 public:
  // Opens the Trash; with `create`, a missing one is made first (private).
  // Absent, with `error` saying why, when there is no usable Trash.
  static std::optional<HeldTrash> open(const std::filesystem::path& home, bool create, std::error_code& error);
  // Opens the FreeDesktop trash directory `directory` of `home` (see
  // freedesktop_trash.h); absent, with `error` saying why, when it is none
  // of the user's trash directories or cannot be used.
  static std::optional<HeldTrash> openFreedesktop(const std::filesystem::path& home,
                                                  const std::filesystem::path& directory, bool create,
                                                  std::error_code& error);
  // How: made when missing, only as it is, or as the history recorded it
  // (a home trash also below a data home that is no longer the environment's).
  enum class Opening { create, existing, recorded };
  static std::optional<HeldTrash> openFreedesktop(const std::filesystem::path& home,
                                                  const std::filesystem::path& directory, Opening opening,
                                                  std::error_code& error);

  HeldTrash(HeldTrash&& other) noexcept;
  HeldTrash& operator=(HeldTrash&&) = delete;
  HeldTrash(const HeldTrash&) = delete;
  ~HeldTrash();

  // The folder the items lie in.
  int fd() const { return folders_.items.get(); }
  // The home folder, held open with it.
  int homeFd() const { return folders_.home.get(); }
  // The info folder and the trash directory of a FreeDesktop trash; -1 for a home's ".Trash".
  int infoFd() const { return folders_.info.get(); }
  int directoryFd() const { return folders_.directory.get(); }
  // The folder the items lie in, by its path.
  const std::filesystem::path& path() const { return path_; }
  // The top of the volume a volume's own trash directory belongs to, which
  // its info files' paths are relative to; empty for the home's Trash.
  const std::filesystem::path& volumeTop() const { return volumeTop_; }
  // Which trash directory this is, for a FreeDesktop one.
  const std::optional<TrashDirectoryIdentity>& directoryIdentity() const { return directoryIdentity_; }

  // The name of `item` when its standardized path lies directly in this
  // Trash; absent for anything deeper, elsewhere, or no real name.
  std::optional<std::string> childName(const std::filesystem::path& item) const;

  // Whether the folder the items lie in is still this very folder.
  bool isStillInPlace() const;

  // The entry `name` has left the Trash for good or gone back: in a
  // FreeDesktop trash its info file goes at once, and its line of sizes
  // when this is let go, with those of every other entry forgotten, in one
  // rewrite of the file however many went. A kill before that leaves only
  // lines of missing entries, which every reader ignores.
  void forgetEntry(const std::string& name) const;
  // The two steps of forgetEntry, for entries forgotten side by side: the
  // info file goes (on any thread, several at once), and the line of sizes
  // is noted to go (on one thread).
  void dropInfoFile(const std::string& name) const;
  void forgetSizeLine(const std::string& name) const;

 private:
  struct Folders {
    UniqueFd home;
    UniqueFd items;
    UniqueFd info;
    UniqueFd directory;
  };

  HeldTrash(Folders folders, FolderIdentity identity, std::filesystem::path path, std::filesystem::path volumeTop)
      : folders_(std::move(folders)), identity_(identity), path_(std::move(path)), volumeTop_(std::move(volumeTop)) {}

  Folders folders_;
  FolderIdentity identity_;
  std::filesystem::path path_;
  std::filesystem::path volumeTop_;
  std::optional<TrashDirectoryIdentity> directoryIdentity_;
  // Entries forgotten whose lines of sizes are still to go.
  mutable std::set<std::string> forgotten_;
};

}  // namespace tidemark
