// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/item_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "platform/fs/file_problem.h"
#include "platform/fs/last_error.h"

namespace tidemark {

namespace {

// Reads the identity and state of file-system items through statx and judges whether an item seen
// now is the one recorded earlier. The lookups by name or descriptor all go through statxState, so
// their times are in nanoseconds and can be compared directly. The comparison functions take such
// states without touching the disk; checkFoundObject joins both halves.
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const struct statx_timestamp& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosPerSecond + time.tv_nsec;
}

std::optional<ItemState> statxState(int folderFd, const char* name, int flags, struct statx& sx) {
  if (::statx(folderFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME,
              &sx) != 0) {
    return std::nullopt;
  }
  ItemState state;
  // The same encoding as st_dev, so identities read either way compare.
  state.identity = {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino,
                    nanoseconds(sx.stx_ctime)};
  state.owner = sx.stx_uid;
  state.mode = sx.stx_mode;
  // The mask says which fields the file system filled in; without this test, a missing birth time
  // would pass for a real one.
  if ((sx.stx_mask & STATX_BTIME) != 0) state.birthTime = nanoseconds(sx.stx_btime);
  return state;
}

std::optional<ItemState> statxState(int folderFd, const char* name, int flags) {
  struct statx sx {};
  return statxState(folderFd, name, flags, sx);
}

}  // namespace

std::optional<ItemState> stateAt(int folderFd, const char* name) { return statxState(folderFd, name, 0); }

// The empty name together with AT_EMPTY_PATH makes statx describe the descriptor itself.
std::optional<ItemState> stateOf(int fd) { return statxState(fd, "", AT_EMPTY_PATH); }

std::optional<EntryState> entryStateAt(int folderFd, const char* name) {
  struct statx sx {};
  std::optional<ItemState> state = statxState(folderFd, name, 0, sx);
  if (!state) return std::nullopt;
  return EntryState{*state, sx.stx_mode, static_cast<std::int64_t>(sx.stx_blocks) * 512};
}

std::optional<ItemIdentity> identityAt(int folderFd, const char* name) {
  const std::optional<ItemState> state = stateAt(folderFd, name);
  if (!state) return std::nullopt;
  return state->identity;
}

std::optional<ItemIdentity> identityAt(const std::filesystem::path& path) { return identityAt(AT_FDCWD, path.c_str()); }

bool isStillItem(const ItemIdentity& recorded, const ItemState& now) {
  return now.identity.device == recorded.device && isStillItemFoundByName(recorded, now);
}

bool isStillItemFoundByName(const ItemIdentity& recorded, const ItemState& now) {
  if (now.identity.inode != recorded.inode) return false;
  if (now.identity.changeTime == recorded.changeTime) return true;
  // With a recorded change time of 500 and a present one of 900, an object born at 300 is the same
  // one, while one born at 700 took over the inode number. Without a birth time, a changed item is
  // not accepted.
  return now.birthTime && *now.birthTime <= recorded.changeTime;
}

bool isFoundObject(const ItemIdentity& recorded, const ItemState& now) {
  // Here a missing birth time counts in the item's favour, unlike in isStillItemFoundByName:
  // device and inode are then enough.
  return now.identity.isSameObject(recorded) && !(now.birthTime && *now.birthTime > recorded.changeTime);
}

std::error_code checkFoundObject(int folderFd, const char* name, const std::optional<ItemIdentity>& found) {
  if (!found) return {};
  const std::optional<ItemState> now = stateAt(folderFd, name);
  // Must directly follow the failed lookup, whose errno it reads.
  if (!now) return lastError();
  return isFoundObject(*found, *now) ? std::error_code() : make_error_code(FileProblem::itemReplaced);
}

}  // namespace tidemark
