// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/item_identity.h"

namespace tidemark {

// A folder inside a removal that was not entered.
struct LeftAlone {
  enum class Why {
    otherFileSystem,  // a mount point: a removal stays on the file system it started on
    movedAway,        // moved out of the tree while the removal ran
  };
  std::filesystem::path place;  // below the removed item
  Why why = Why::otherFileSystem;

  bool operator==(const LeftAlone&) const = default;
};

// What a removal did. `error` is none only when all of the item is gone;
// otherwise the counts say how much of it went.
struct RemovalOutcome {
  std::error_code error;           // the first failure
  std::int64_t removedBytes = 0;   // allocated bytes (st_blocks * 512) of all that was unlinked
  std::uint64_t removedCount = 0;  // files, links and folders unlinked
  std::vector<LeftAlone> leftAlone;

  // Nothing removed, because of `error`.
  static RemovalOutcome failure(std::error_code error) {
    RemovalOutcome outcome;
    outcome.error = error;
    return outcome;
  }
};

// Deletes a file, a symbolic link or a folder with everything in it, for good.
// Symbolic links are removed, never followed: a link inside a folder (or put
// in place of a subfolder while the removal runs) cannot lead it outside.
// Goes on past entries it cannot remove and returns the first error.
std::error_code removeItem(const std::filesystem::path& item);

// Asked before each unlink of a removal and before each folder is entered;
// false stops it.
using KeepRemoving = std::function<bool()>;

// Deletes the entry `name` of the folder open as `folderFd` the same way.
// With `expected`, only when the entry is still that very item (else
// FileProblem::itemReplaced).
//
// Before each unlink in a folder tree, and before each folder it enters, the
// removal asks `keepGoing` and makes sure that the tree still hangs at `name`
// in `folderFd` and the folder it works in still lies in the tree (two
// fstatat calls for a tree up to a thousand folders deep, one at its top),
// so that once a part has left, at most the unlink already under way
// reaches into it. When the tree itself left its place, or `keepGoing` says
// no, it stops at once (FileProblem::itemMovedAway); a folder inside it that
// was moved away is left alone from then on, and the rest of the tree is
// still emptied.
// Folders on another file system (mount points) are never entered. Folders
// of the caller's own that are read-only get their owner's access back
// first; anything else that cannot be removed is a failure, and the
// removal goes on past it.
RemovalOutcome removeEntryAt(int folderFd, const std::string& name, const std::optional<ItemIdentity>& expected,
                             const KeepRemoving& keepGoing = {});

}  // namespace tidemark
