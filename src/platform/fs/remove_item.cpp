// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/remove_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/fs/allocated_bytes.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/last_error.h"
#include "platform/fs/owner_access.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// "../.." and so on, well within PATH_MAX.
constexpr std::size_t kDotDotsPerCall = 1000;

// `steps` times "../" (1 to kDotDotsPerCall), without building a path for
// each of the checks made before every unlink.
const char* upwards(std::size_t steps) {
  static const std::string all = [] {
    std::string text;
    for (std::size_t i = 0; i < kDotDotsPerCall; ++i) text += "../";
    return text;
  }();
  return all.c_str() + (kDotDotsPerCall - steps) * 3;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Holds an entry whatever its permissions, without following a link.
constexpr int kPathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

FolderIdentity folderIdentity(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// A folder on the way down. Only the deepest one is open: a tree of any
// depth needs a few descriptors and no recursion.
struct Level {
  std::string name;  // in the level above; the item's own name at the top
  FolderIdentity identity;
  std::int64_t bytes = 0;            // the folder's own
  std::vector<std::string> files;    // everything but folders, still to unlink, the next last
  std::vector<std::string> folders;  // subfolders still to empty
  std::error_code error;             // the first failure inside
};

bool isFolder(int dirFd, const FolderEntry& entry) {
  if (entry.type != DT_UNKNOWN) return entry.type == DT_DIR;
  const std::string name(entry.name);
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Names first, removal after: the listing is never read while it changes.
void list(int fd, Level& level) {
  level.error = forEachEntryAt(fd, [&](const FolderEntry& entry) {
    (isFolder(fd, entry) ? level.folders : level.files).emplace_back(entry.name);
    return true;
  });
  std::reverse(level.files.begin(), level.files.end());  // taken from the back, in listing order
}

// Reopens `level` by its name in the folder open as `parentFd`, only when it
// is still that very folder; otherwise none.
UniqueFd reopen(int parentFd, const Level& level) {
  UniqueFd fd(::openat(parentFd, level.name.c_str(), kFolderFlags));
  if (fd && identityOf(fd.get()) != level.identity) fd.reset();
  return fd;
}

// Empties and removes one folder tree hanging in the anchor folder.
class Removal {
 public:
  Removal(int anchorFd, dev_t device, const KeepRemoving& keepGoing)
      : anchorFd_(anchorFd), device_(device), keepGoing_(keepGoing) {}
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;

  // The folder `name` of the anchor, held as `pathFd`.
  RemovalOutcome run(const std::string& name, UniqueFd pathFd, const struct stat& st) {
    enter(name, std::move(pathFd), st, true);
    while (!levels_.empty()) step();
    return std::move(outcome_);
  }

 private:
  // One file, one folder entered, or one emptied folder removed.
  void step() {
    const Level& level = levels_.back();
    if (!level.files.empty()) {
      unlinkNextFile();
    } else if (!level.folders.empty()) {
      enterNextFolder();
    } else if (levels_.size() == 1) {
      finishTop();
    } else {
      finishFolder();
    }
  }

  void unlinkNextFile() {
    if (!mayUnlink()) return;
    Level& level = levels_.back();
    const std::string name = std::move(level.files.back());
    level.files.pop_back();
    struct stat st {};
    const bool measured = ::fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (::unlinkat(fd_.get(), name.c_str(), 0) == 0) {
      counted(measured ? allocatedBytesOf(st) : 0);
    } else if (errno == EISDIR) {
      level.folders.push_back(name);  // a folder took its place: emptied like the others
    } else if (errno != ENOENT) {
      noteError(lastError());
    }
  }

  void enterNextFolder() {
    if (!chainHolds()) return;
    Level& level = levels_.back();
    std::string name = std::move(level.folders.back());
    level.folders.pop_back();
    UniqueFd fd(::openat(fd_.get(), name.c_str(), kFolderFlags));
    // A folder that may not be read is held all the same, to be judged.
    const bool held = !fd && errno == EACCES;
    if (held) fd.reset(::openat(fd_.get(), name.c_str(), kPathFlags | O_DIRECTORY));
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0) {
      enter(std::move(name), std::move(fd), st, held);
    } else if (fd || errno == ENOTDIR || errno == ELOOP) {
      // No longer a folder (a link put in its place, say): removed as it is.
      level.files.push_back(std::move(name));
    } else if (errno != ENOENT) {
      noteError(lastError());
    }
  }

  // Makes the folder `fd` the deepest level, unless it lies on another file
  // system or the removal may not work in it. A `held` descriptor (O_PATH)
  // is opened for reading once its owner's access is back.
  void enter(std::string name, UniqueFd fd, const struct stat& st, bool held) {
    if (st.st_dev != device_) {
      leaveAlone(placeOf(name, levels_.size()), LeftAlone::Why::otherFileSystem);
      return;
    }
    if (!mayGoInto(fd.get(), st)) {
      noteError(std::make_error_code(std::errc::permission_denied));
      return;
    }
    if (held) {
      fd.reset(::openat(fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!fd) {
        noteError(lastError());
        return;
      }
    }
    Level level{std::move(name), folderIdentity(st), allocatedBytesOf(st), {}, {}, {}};
    list(fd.get(), level);
    fd_ = std::move(fd);
    levels_.push_back(std::move(level));
  }

  // Whether the removal may work inside the folder `fd`: without search
  // permission nothing in it can go, nor can ".." be reached from it. A
  // folder of the caller's own gets its owner's access back first.
  bool mayGoInto(int fd, const struct stat& st) const {
    if (st.st_uid == euid_) return grantOwnerAccess(fd, st);
    return euid_ == 0 || ::faccessat(fd, ".", X_OK, AT_EACCESS) == 0;
  }

  // Removes the emptied deepest folder from the level above, reached through
  // "..": if it is no longer in that folder it was moved away, and is left.
  void finishFolder() {
    const std::size_t deepest = levels_.size() - 1;
    UniqueFd up(openParentFolder(fd_.get(), levels_[deepest - 1].identity));
    if (!up) {
      if (topInPlace()) resumeAbove(deepest);
      return;
    }
    fd_ = std::move(up);
    const Level done = std::move(levels_.back());
    levels_.pop_back();
    if (done.error) {
      noteError(done.error);
    } else if (!mayUnlink()) {
      return;
    } else if (::unlinkat(fd_.get(), done.name.c_str(), AT_REMOVEDIR) == 0) {
      counted(done.bytes);
    } else if (errno != ENOENT) {
      noteError(lastError());
    }
  }

  void finishTop() {
    if (!levels_.front().error && !mayUnlink()) return;
    fd_.reset();
    const Level done = std::move(levels_.front());
    levels_.clear();
    if (done.error) {
      outcome_.error = done.error;
    } else if (::unlinkat(anchorFd_, done.name.c_str(), AT_REMOVEDIR) == 0) {
      counted(done.bytes);
    } else {
      outcome_.error = lastError();
    }
  }

  // The whole way down is checked before every unlink: once a folder, or
  // the tree, has left its place, only an unlink already under way can still
  // reach into it. False when the current folder is no longer to be emptied.
  bool mayUnlink() { return chainHolds(); }

  bool chainHolds() {
    if (!topInPlace()) return false;
    if (stillInsideTop()) return true;
    const std::size_t moved = deepestMovedLevel();
    if (moved == 0) return true;
    resumeAbove(moved);
    return false;
  }

  // Whether the deepest level still lies as many levels below the top as
  // when it was entered, its ancestors reached through ".." a thousand at a
  // time: one call for a tree up to a thousand folders deep.
  bool stillInsideTop() const {
    std::size_t below = levels_.size() - 1;
    UniqueFd above;  // the folder reached so far, when not the deepest level's
    const auto at = [&] { return above ? above.get() : fd_.get(); };
    while (below > kDotDotsPerCall) {
      above.reset(::openat(at(), upwards(kDotDotsPerCall), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!above) return false;
      below -= kDotDotsPerCall;
    }
    struct stat st {};
    return below == 0 || (::fstatat(at(), upwards(below), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          folderIdentity(st) == levels_.front().identity);
  }

  // The first part of the check: the caller lets the removal go on and the
  // tree still hangs at its name in the anchor. Stops the removal otherwise.
  bool topInPlace() {
    const Level& top = levels_.front();
    struct stat st {};
    if ((!keepGoing_ || keepGoing_()) && ::fstatat(anchorFd_, top.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        folderIdentity(st) == top.identity) {
      return true;
    }
    stop();
    return false;
  }

  // Walks up through ".." from the deepest level: the deepest level that no
  // longer hangs in the level above it, or 0 when every one still does.
  std::size_t deepestMovedLevel() const {
    UniqueFd above;  // the level reached so far, when not the deepest
    for (std::size_t i = levels_.size() - 1; i > 0; --i) {
      above.reset(openParentFolder(above ? above.get() : fd_.get(), levels_[i - 1].identity));
      if (!above) return i;
    }
    return 0;
  }

  // Level `moved` left the level above it. The levels above are reached
  // again by name from the anchor, each still the very folder it was; the
  // removal goes on in the deepest one reached, and what lies below it is
  // left alone.
  void resumeAbove(std::size_t moved) {
    UniqueFd fd = reopen(anchorFd_, levels_.front());
    std::size_t reached = 0;
    while (fd && reached + 1 < moved) {
      UniqueFd next = reopen(fd.get(), levels_[reached + 1]);
      if (!next) break;
      fd = std::move(next);
      ++reached;
    }
    if (!fd) {
      stop();
      return;
    }
    const std::size_t lost = reached + 1;
    fs::path place = placeOf(levels_[lost].name, lost);
    levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(lost), levels_.end());
    fd_ = std::move(fd);
    leaveAlone(std::move(place), LeftAlone::Why::movedAway);
  }

  // The tree left its place, or the caller wants no more.
  void stop() {
    levels_.clear();
    fd_.reset();
    outcome_.error = FileProblem::itemMovedAway;
  }

  void leaveAlone(fs::path place, LeftAlone::Why why) {
    outcome_.leftAlone.push_back({std::move(place), why});
    noteError(why == LeftAlone::Why::otherFileSystem ? FileProblem::otherFileSystem : FileProblem::partMovedAway);
  }

  // Where `name`, inside the level `depth` - 1, lies below the item.
  fs::path placeOf(const std::string& name, std::size_t depth) const {
    fs::path place;
    for (std::size_t i = 1; i < depth; ++i) place /= levels_[i].name;
    return place / name;
  }

  void noteError(const std::error_code& error) {
    std::error_code& first = levels_.empty() ? outcome_.error : levels_.back().error;
    if (!first) first = error;
  }

  void counted(std::int64_t bytes) {
    ++outcome_.removedCount;
    outcome_.removedBytes += bytes;
  }

  int anchorFd_;
  dev_t device_;
  const KeepRemoving& keepGoing_;
  const uid_t euid_ = ::geteuid();
  std::vector<Level> levels_;
  UniqueFd fd_;  // the deepest level
  RemovalOutcome outcome_;
};

}  // namespace

RemovalOutcome removeEntryAt(int folderFd, const std::string& name, const std::optional<ItemIdentity>& expected,
                             const KeepRemoving& keepGoing) {
  // Anything but a folder is judged by its name right before the unlink of
  // that name, which is all an unlink can do.
  const std::optional<EntryState> entry = entryStateAt(folderFd, name.c_str());
  if (!entry) return RemovalOutcome::failure(lastError());
  if (expected && !isStillItem(*expected, entry->state)) return RemovalOutcome::failure(FileProblem::itemReplaced);
  if (!S_ISDIR(entry->mode)) {
    if (::unlinkat(folderFd, name.c_str(), 0) != 0) return RemovalOutcome::failure(lastError());
    RemovalOutcome outcome;
    outcome.removedBytes = entry->allocatedBytes;
    outcome.removedCount = 1;
    return outcome;
  }
  // A folder is judged through the descriptor the removal then works with,
  // so it cannot be swapped between the check and the work.
  UniqueFd pathFd(::openat(folderFd, name.c_str(), kPathFlags));
  if (!pathFd) return RemovalOutcome::failure(lastError());
  struct stat st {};
  struct stat anchor {};
  const std::optional<ItemState> state = stateOf(pathFd.get());
  std::error_code problem;
  if (!state || ::fstat(pathFd.get(), &st) != 0 || ::fstat(folderFd, &anchor) != 0) {
    problem = lastError();
  } else if (expected ? !isStillItem(*expected, *state) : !state->identity.isSameObject(entry->state.identity)) {
    problem = FileProblem::itemReplaced;  // another object took the name since it was judged
  } else if (st.st_dev != anchor.st_dev) {
    problem = std::make_error_code(std::errc::cross_device_link);  // a mount point: never emptied
  }
  if (problem) return RemovalOutcome::failure(problem);
  Removal removal(folderFd, anchor.st_dev, keepGoing);
  return removal.run(name, std::move(pathFd), st);
}

std::error_code removeItem(const fs::path& item) {
  const fs::path path = standardized(item);
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::make_error_code(std::errc::invalid_argument);
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parentFd) return lastError();
  return removeEntryAt(parentFd.get(), name.string(), std::nullopt).error;
}

}  // namespace tidemark
