// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/item_status.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace tidemark {

namespace {

std::int64_t nanoseconds(const struct statx_timestamp& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<ItemStatus> statusAt(int folderFd, const char* name) {
  struct statx sx {};
  if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &sx) != 0) {
    return std::nullopt;
  }
  ItemStatus status;
  status.mode = sx.stx_mode;
  status.owner = sx.stx_uid;
  // st_blocks counts 512-byte units whatever the file system's block size.
  status.allocatedBytes = static_cast<std::int64_t>(sx.stx_blocks) * 512;
  status.modified =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(nanoseconds(sx.stx_mtime))));
  // The same encoding as st_dev and as identityAt, so identities read either way compare.
  status.identity = {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino,
                     nanoseconds(sx.stx_ctime)};
  return status;
}

}  // namespace tidemark
