#pragma once

#include <filesystem>
#include <system_error>

namespace tidemark {

// The user's Trash: the folder ".Trash" inside the home folder.
std::filesystem::path trashFolder(const std::filesystem::path& home);

// Where a trashed item went, or why it did not move.
struct TrashOutcome {
  std::filesystem::path trashedPath;  // empty on failure
  std::error_code error;

  bool succeeded() const { return !error; }
};

// Moves `item` into the Trash of `home` (created, private, when missing) with
// one rename: never a copy, so an item on another volume fails with EXDEV.
// A taken name becomes "name 2.ext", "name 3.ext"…; nothing in the Trash is
// ever replaced, not even by something appearing there during the move.
TrashOutcome trashItem(const std::filesystem::path& item, const std::filesystem::path& home);

// Renames `from` to `to` unless something already exists at `to`; the check
// and the move are one atomic step (EEXIST when the place is taken).
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tidemark
