// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/fs/item_identity.h"

namespace tidemark {

// What one statx of an item (links not followed) tells about it: enough for
// the safety rules, the size of anything but a folder, its date and its
// identity, so that nothing asks the disk about it again.
struct ItemStatus {
  mode_t mode = 0;
  uid_t owner = 0;
  std::int64_t allocatedBytes = 0;
  std::chrono::system_clock::time_point modified;
  ItemIdentity identity;

  bool isLink() const { return S_ISLNK(mode); }
  bool isFolder() const { return S_ISDIR(mode); }
  bool isRegularFile() const { return S_ISREG(mode); }
};

// The entry `name` of the folder open as `folderFd` (AT_FDCWD: a path);
// absent when it cannot be read.
std::optional<ItemStatus> statusAt(int folderFd, const char* name);

}  // namespace tidemark
