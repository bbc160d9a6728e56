// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/refusal_cause.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace {

// Judges from the present state of an item and its folder why a move may have been refused. The
// causes are tried in a fixed order and the first that fits wins; an item or folder whose state
// cannot be read does not count as a match.
bool isLocked(const std::filesystem::path& path) {
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; a symbolic link fails under
  // O_NOFOLLOW and so counts as not locked.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  int flags = 0;
  const bool known = fd && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0;
  return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

bool isReadOnly(const std::filesystem::path& path) {
  struct statvfs st {};
  return ::statvfs(path.c_str(), &st) == 0 && (st.f_flag & ST_RDONLY) != 0;
}

// Moving an item out needs write access to its folder; in a sticky folder
// (/tmp-like) also that the item or the folder is one's own.
bool isOtherUsers(const std::filesystem::path& item, const std::filesystem::path& folder) {
  struct stat itemStat {};
  struct stat folderStat {};
  if (::lstat(item.c_str(), &itemStat) != 0 || ::stat(folder.c_str(), &folderStat) != 0) return false;
  const uid_t me = ::geteuid();
  if (::access(folder.c_str(), W_OK) != 0 && folderStat.st_uid != me) return true;
  // With user 1000, an item of user 1001 in a /tmp owned by root gives true here, although the
  // folder is writable.
  return (folderStat.st_mode & S_ISVTX) != 0 && itemStat.st_uid != me && folderStat.st_uid != me;
}

}  // namespace

RefusalCause refusalCause(const std::filesystem::path& item) {
  const std::filesystem::path path = standardized(item);
  const std::filesystem::path folder = path.parent_path();
  // Asked first because access() also denies writing on a read-only file system, which
  // isOtherUsers could take for a matter of ownership.
  if (isReadOnly(folder)) return RefusalCause::readOnlyFileSystem;
  if (isLocked(path) || isLocked(folder)) return RefusalCause::locked;
  if (isOtherUsers(path, folder)) return RefusalCause::otherOwner;
  return RefusalCause::unknown;
}

}  // namespace tidemark
