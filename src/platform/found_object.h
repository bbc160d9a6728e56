#pragma once

#include <optional>
#include <system_error>

#include "platform/item_identity.h"

namespace tidemark {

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
