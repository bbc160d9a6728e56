// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tidemark {

// Which trash directory, on which file system, an entry went to. Two disks
// formatted alike hand out the same inode numbers, and a disk may come back
// at another mount point with another device number: what tells them apart
// is the file system's own id and the birth of the "files" folder on it.
struct TrashDirectoryIdentity {
  // The file system's id (statfs's f_fsid, from its UUID on disk file
  // systems) as 16 hex digits; empty where it gives none.
  std::string fileSystem;
  std::uint64_t filesInode = 0;
  std::optional<std::int64_t> filesBirthTime;  // nanoseconds since 1970, where the file system keeps it

  bool operator==(const TrashDirectoryIdentity&) const = default;

  // Whether `now` is this very directory: what either side does not know is
  // not compared.
  bool matches(const TrashDirectoryIdentity& now) const;
};

// The id of the file system the descriptor `fd` lies on; empty where it has none.
std::string fileSystemIdOf(int fd);

// The identity of the trash directory whose "files" folder is open as
// `filesFd`; absent when its metadata cannot be read.
std::optional<TrashDirectoryIdentity> trashDirectoryIdentityOf(int filesFd);

}  // namespace tidemark
