#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/folder_identity.h"
#include "platform/item_identity.h"

namespace tidemark {

// The user's Trash: the folder ".Trash" inside the home folder.
std::filesystem::path trashFolder(const std::filesystem::path& home);

// The Trash of one home, held open. It is used only when "<home>/.Trash" is a
// real folder of this user: a link there could lead anywhere, another user's
// folder is not ours to fill or empty. Everything done through it happens in
// the folder that was checked, even if the name is changed meanwhile.
class HeldTrash {
 public:
  // Opens the Trash; with `create`, a missing one is made first (private).
  // Absent, with `error` saying why, when there is no usable Trash.
  static std::optional<HeldTrash> open(const std::filesystem::path& home, bool create, std::error_code& error);

  HeldTrash(HeldTrash&& other) noexcept;
  HeldTrash& operator=(HeldTrash&&) = delete;
  HeldTrash(const HeldTrash&) = delete;
  ~HeldTrash();

  int fd() const { return fd_; }
  // The home folder, held open with it.
  int homeFd() const { return homeFd_; }
  const std::filesystem::path& path() const { return path_; }

  // The name of `item` when its standardized path lies directly in this
  // Trash; absent for anything deeper, elsewhere, or no real name.
  std::optional<std::string> childName(const std::filesystem::path& item) const;

  // Whether the home's ".Trash" is still this very folder.
  bool isStillInPlace() const;

 private:
  HeldTrash(int homeFd, int fd, FolderIdentity identity, std::filesystem::path path)
      : homeFd_(homeFd), fd_(fd), identity_(identity), path_(std::move(path)) {}

  int homeFd_ = -1;
  int fd_ = -1;
  FolderIdentity identity_;
  std::filesystem::path path_;
};

// Where a trashed item went, or why it did not move.
struct TrashOutcome {
  std::filesystem::path trashedPath;  // empty on failure
  std::error_code error;
  // The item as it lies in the Trash right after the move.
  std::optional<ItemIdentity> identity = std::nullopt;

  bool succeeded() const { return !error; }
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

// Renames `fromName` in the folder `fromFolder` to `toName` in `toFolder`
// unless something already exists there; the check and the move are one
// atomic step (EEXIST when the place is taken). AT_FDCWD takes paths.
std::error_code moveWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName);

}  // namespace tidemark
