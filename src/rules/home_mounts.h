// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

#include "platform/fs/mount_points.h"

namespace tidemark {

// The file systems mounted inside a home, as the Linux safety rules treat
// them.
struct HomeMounts {
  // Never entered, nothing at or below them offered: FUSE mounts (the
  // document portal, gvfs, sshfs), network and virtual file systems, bind
  // mounts, a file system mounted twice, and any mount inside the cache or
  // settings folders (a tmpfs on ~/.cache itself may be a volume).
  std::vector<std::filesystem::path> guarded;
  // The user's own data volumes: a local disk (a /dev source) or a tmpfs,
  // mounted whole and only here, not inside the cache or settings folders.
  // What lies on them may go, to the volume's own trash.
  std::vector<std::filesystem::path> volumes;
};

// The mounts of `table` strictly inside `home`, sorted into the two kinds;
// `sealed` are the folders strictly inside which every mount is guarded.
HomeMounts homeMounts(const std::filesystem::path& home, const std::vector<std::filesystem::path>& sealed,
                      const std::vector<MountEntry>& table);

}  // namespace tidemark
