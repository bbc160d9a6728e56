// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>

namespace tidemark {

// Which folder a descriptor holds, so that a folder reopened later (through
// ".." or by name) can be told from one moved or replaced in the meantime.
struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// Absent when the descriptor's metadata cannot be read.
std::optional<FolderIdentity> identityOf(int fd);

// Opens the folder above the one open as `childFd` through "..", and keeps it
// only when it is `expected`; otherwise returns -1.
int openParentFolder(int childFd, const FolderIdentity& expected);

}  // namespace tidemark
