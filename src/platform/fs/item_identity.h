// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tidemark {

// Which file-system object a name leads to, and when its metadata last
// changed: recorded right after an item is moved, the change time is the
// moment of the move.
struct ItemIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t changeTime = 0;  // nanoseconds since 1970

  bool operator==(const ItemIdentity&) const = default;
  // The same object, whatever happened to its metadata since.
  bool isSameObject(const ItemIdentity& other) const { return device == other.device && inode == other.inode; }
};

// What a name leads to now.
struct ItemState {
  ItemIdentity identity;
  uid_t owner = 0;
  std::optional<std::int64_t> birthTime;  // nanoseconds since 1970, where the file system keeps it
  mode_t mode = 0;                        // its kind and permissions
};

// The entry `name` in the folder open as `folderFd` (AT_FDCWD: a path),
// links not followed; absent when it cannot be read.
std::optional<ItemState> stateAt(int folderFd, const char* name);
// The item open as `fd` itself.
std::optional<ItemState> stateOf(int fd);

// What stateAt says, with the entry's kind and the bytes it takes on disk.
struct EntryState {
  ItemState state;
  mode_t mode = 0;
  std::int64_t allocatedBytes = 0;  // st_blocks * 512
};
std::optional<EntryState> entryStateAt(int folderFd, const char* name);

std::optional<ItemIdentity> identityAt(int folderFd, const char* name);
std::optional<ItemIdentity> identityAt(const std::filesystem::path& path);

// Whether `now` is still the object recorded as `recorded`: the same device
// and inode, and either untouched since (the same change time) or, where the
// file system tells, born no later than that moment, so changed since (a
// file written into a trashed folder, say) but not a later object that
// reuses the inode number.
bool isStillItem(const ItemIdentity& recorded, const ItemState& now);

// As isStillItem, for an identity read back from the history and an item
// found by its name in a folder held open: the device number is not
// compared, as it belongs to the mount rather than the file system and
// changes when the same file system is mounted again (elsewhere, from
// another disk slot, as another subvolume). The held folder already says
// which file system the item is on.
bool isStillItemFoundByName(const ItemIdentity& recorded, const ItemState& now);

// Whether `now` is still the object recorded as `recorded` when it was found,
// whatever happened to it since (a folder changes whenever its contents do):
// the same device and inode, and not born after it was recorded where the
// file system tells, which would be a later object reusing the inode number.
bool isFoundObject(const ItemIdentity& recorded, const ItemState& now);

// Empty when the entry `name` of the folder open as `folderFd` (AT_FDCWD: a
// path) is the object found as `found`, or when nothing was recorded;
// FileProblem::itemReplaced when another object has taken the name; the
// system's error when the entry cannot be read.
std::error_code checkFoundObject(int folderFd, const char* name, const std::optional<ItemIdentity>& found);

}  // namespace tidemark
