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
// is still that very folder; otherwise -1.
int reopen(int parentFd, const Level& level) {
  const int fd = ::openat(parentFd, level.name.c_str(), kFolderFlags);
  if (fd >= 0 && identityOf(fd) == level.identity) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Empties and removes one folder tree hanging in the anchor folder.
class Removal {
 public:
  Removal(int anchorFd, dev_t device, const KeepRemoving& keepGoing)
      : anchorFd_(anchorFd), device_(device), keepGoing_(keepGoing) {}
  ~Removal() { closeCurrent(); }
  Removal(const Removal&) = delete;
  Removal& operator=(const Removal&) = delete;

  // The folder `name` of the anchor, held as `pathFd` (taken over).
  RemovalOutcome run(const std::string& name, int pathFd, const struct stat& st) {
    enter(name, pathFd, st, true);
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
    const bool measured = ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (::unlinkat(fd_, name.c_str(), 0) == 0) {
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
    int fd = ::openat(fd_, name.c_str(), kFolderFlags);
    // A folder that may not be read is held all the same, to be judged.
    const bool held = fd < 0 && errno == EACCES;
    if (held) fd = ::openat(fd_, name.c_str(), kPathFlags | O_DIRECTORY);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
      enter(std::move(name), fd, st, held);
    } else if (fd >= 0 || errno == ENOTDIR || errno == ELOOP) {
      // No longer a folder (a link put in its place, say): removed as it is.
      if (fd >= 0) ::close(fd);
      level.files.push_back(std::move(name));
    } else if (errno != ENOENT) {
      noteError(lastError());
    }
  }

  // Makes the folder `fd` (taken over) the deepest level, unless it lies on
  // another file system or the removal may not work in it. A `held`
  // descriptor (O_PATH) is opened for reading once its owner's access is back.
  void enter(std::string name, int fd, const struct stat& st, bool held) {
    if (st.st_dev != device_) {
      ::close(fd);
      leaveAlone(placeOf(name, levels_.size()), LeftAlone::Why::otherFileSystem);
      return;
    }
    if (!mayGoInto(fd, st)) {
      ::close(fd);
      noteError(std::make_error_code(std::errc::permission_denied));
      return;
    }
    if (held) {
      const int readable = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const std::error_code error = readable < 0 ? lastError() : std::error_code();
      ::close(fd);
      if (readable < 0) {
        noteError(error);
        return;
      }
      fd = readable;
    }
    Level level{std::move(name), folderIdentity(st), allocatedBytesOf(st), {}, {}, {}};
    list(fd, level);
    closeCurrent();
    fd_ = fd;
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
    const int up = openParentFolder(fd_, levels_[deepest - 1].identity);
    if (up < 0) {
      if (topInPlace()) resumeAbove(deepest);
      return;
    }
    closeCurrent();
    fd_ = up;
    const Level done = std::move(levels_.back());
    levels_.pop_back();
    if (done.error) {
      noteError(done.error);
    } else if (!mayUnlink()) {
      return;
    } else if (::unlinkat(fd_, done.name.c_str(), AT_REMOVEDIR) == 0) {
      counted(done.bytes);
    } else if (errno != ENOENT) {
      noteError(lastError());
    }
  }

  void finishTop() {
    if (!levels_.front().error && !mayUnlink()) return;
    closeCurrent();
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
    int fd = fd_;
    while (below > kDotDotsPerCall && fd >= 0) {
      const int next = ::openat(fd, upwards(kDotDotsPerCall), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd != fd_) ::close(fd);
      fd = next;
      below -= kDotDotsPerCall;
    }
    struct stat st {};
    const bool inside = below == 0 || (fd >= 0 && ::fstatat(fd, upwards(below), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                       folderIdentity(st) == levels_.front().identity);
    if (fd >= 0 && fd != fd_) ::close(fd);
    return inside;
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
    int fd = fd_;
    std::size_t moved = 0;
    for (std::size_t i = levels_.size() - 1; i > 0 && moved == 0; --i) {
      const int up = openParentFolder(fd, levels_[i - 1].identity);
      if (fd != fd_) ::close(fd);
      fd = up;
      if (up < 0) moved = i;
    }
    if (fd >= 0 && fd != fd_) ::close(fd);
    return moved;
  }

  // Level `moved` left the level above it. The levels above are reached
  // again by name from the anchor, each still the very folder it was; the
  // removal goes on in the deepest one reached, and what lies below it is
  // left alone.
  void resumeAbove(std::size_t moved) {
    int fd = reopen(anchorFd_, levels_.front());
    std::size_t reached = 0;
    while (fd >= 0 && reached + 1 < moved) {
      const int next = reopen(fd, levels_[reached + 1]);
      if (next < 0) break;
      ::close(fd);
      fd = next;
      ++reached;
    }
    if (fd < 0) {
      stop();
      return;
    }
    const std::size_t lost = reached + 1;
    fs::path place = placeOf(levels_[lost].name, lost);
    levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(lost), levels_.end());
    closeCurrent();
    fd_ = fd;
    leaveAlone(std::move(place), LeftAlone::Why::movedAway);
  }

  // The tree left its place, or the caller wants no more.
  void stop() {
    levels_.clear();
    closeCurrent();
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

  void closeCurrent() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int anchorFd_;
  dev_t device_;
  const KeepRemoving& keepGoing_;
  const uid_t euid_ = ::geteuid();
  std::vector<Level> levels_;
  int fd_ = -1;  // the deepest level
  RemovalOutcome outcome_;
};

}  // namespace

RemovalOutcome removeEntryAt(int folderFd, const std::string& name, const std::optional<ItemIdentity>& expected,
                             const KeepRemoving& keepGoing) {
  // The item is judged through the descriptor the removal then works with,
  // so it cannot be swapped between the check and the work.
  const int pathFd = ::openat(folderFd, name.c_str(), kPathFlags);
  if (pathFd < 0) return RemovalOutcome::failure(lastError());
  struct stat st {};
  struct stat anchor {};
  const std::optional<ItemState> state = stateOf(pathFd);
  std::error_code problem;
  if (!state || ::fstat(pathFd, &st) != 0 || ::fstat(folderFd, &anchor) != 0) {
    problem = lastError();
  } else if (expected && !isStillItem(*expected, *state)) {
    problem = FileProblem::itemReplaced;
  } else if (S_ISDIR(st.st_mode) && st.st_dev != anchor.st_dev) {
    problem = std::make_error_code(std::errc::cross_device_link);  // a mount point: never emptied
  }
  if (problem || !S_ISDIR(st.st_mode)) ::close(pathFd);
  if (problem) return RemovalOutcome::failure(problem);
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folderFd, name.c_str(), 0) != 0) return RemovalOutcome::failure(lastError());
    RemovalOutcome outcome;
    outcome.removedBytes = allocatedBytesOf(st);
    outcome.removedCount = 1;
    return outcome;
  }
  Removal removal(folderFd, anchor.st_dev, keepGoing);
  return removal.run(name, pathFd, st);
}

std::error_code removeItem(const fs::path& item) {
  const fs::path path = standardized(item);
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::make_error_code(std::errc::invalid_argument);
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return lastError();
  const std::error_code error = removeEntryAt(parentFd, name.string(), std::nullopt).error;
  ::close(parentFd);
  return error;
}

}  // namespace tidemark
