#include "platform/remove_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_problem.h"
#include "platform/folder_identity.h"
#include "platform/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Entries removed between two checks that the tree is still in its place.
constexpr std::size_t kBatch = 256;

std::error_code lastError() { return {errno, std::system_category()}; }

std::error_code unlinkEntry(int parentFd, const char* name, int flags) {
  return ::unlinkat(parentFd, name, flags) == 0 ? std::error_code() : lastError();
}

// The tree being removed: where it hangs, and who else may stop the removal.
class Tree {
 public:
  Tree(int anchorFd, std::string name, FolderIdentity top, const KeepRemoving& keepGoing)
      : anchorFd_(anchorFd), name_(std::move(name)), top_(top), keepGoing_(keepGoing) {}

  int anchorFd() const { return anchorFd_; }
  const std::string& name() const { return name_; }
  FolderIdentity top() const { return top_; }
  bool stopped() const { return stopped_; }

  // False, for good, once the tree no longer hangs where it was found (moved
  // out of the Trash, say) or the caller wants it stopped.
  bool stillInPlace() {
    if (stopped_) return false;
    const auto now = identityAt(anchorFd_, name_.c_str());
    const bool inPlace = now && now->device == top_.device && now->inode == top_.inode;
    stopped_ = !inPlace || (keepGoing_ && !keepGoing_());
    return !stopped_;
  }

 private:
  int anchorFd_;
  std::string name_;
  FolderIdentity top_;
  const KeepRemoving& keepGoing_;
  bool stopped_ = false;
};

// A folder being emptied. Only the deepest one is open: a tree of any depth
// needs a few descriptors and no recursion.
struct Level {
  std::string name;  // in its parent
  FolderIdentity identity;
  std::vector<std::string> folders;  // subfolders still to empty
  std::error_code error;             // first failure inside
};

bool isFolder(int dirFd, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat st {};
  return ::fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Removes every non-folder in the folder open as `fd` and notes its subfolders.
void removeFiles(int fd, Level& level, Tree& tree) {
  DIR* dir = ::fdopendir(::dup(fd));
  if (dir == nullptr) {
    level.error = lastError();
    return;
  }
  // Names first, removal after: the listing is never read while it changes.
  std::vector<std::string> files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    (isFolder(fd, *entry) ? level.folders : files).emplace_back(name);
  }
  ::closedir(dir);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i % kBatch == kBatch - 1 && !tree.stillInPlace()) return;
    const std::error_code error = unlinkEntry(fd, files[i].c_str(), 0);
    if (error && !level.error) level.error = error;
  }
}

// Opens `name` below `parentFd` as a folder and lists it onto `levels`.
// Returns the descriptor, or -1 with `error` set. Something that is no longer
// a folder (a link put in its place) is removed as it is.
int enter(int parentFd, const std::string& name, std::vector<Level>& levels, std::error_code& error, Tree& tree) {
  if (!tree.stillInPlace()) return -1;
  const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const std::optional<FolderIdentity> identity = fd >= 0 ? identityOf(fd) : std::nullopt;
  if (identity) {
    levels.push_back({name, *identity, {}, {}});
    removeFiles(fd, levels.back(), tree);
    return fd;
  }
  error = fd < 0 && (errno == ELOOP || errno == ENOTDIR) ? unlinkEntry(parentFd, name.c_str(), 0) : lastError();
  if (fd >= 0) ::close(fd);
  return -1;
}

// Empties and removes the folder open as `topFd` (taken over), which hangs
// at the tree's name in its anchor folder.
std::error_code removeFolder(int topFd, Tree& tree) {
  std::vector<Level> levels{{tree.name(), tree.top(), {}, {}}};
  removeFiles(topFd, levels.back(), tree);
  int fd = topFd;
  while (!tree.stopped()) {
    Level& top = levels.back();
    if (!top.folders.empty()) {
      const std::string child = std::move(top.folders.back());
      top.folders.pop_back();
      std::error_code childError;
      const int childFd = enter(fd, child, levels, childError, tree);
      if (childFd < 0) {
        if (childError && !top.error) top.error = childError;
        continue;
      }
      ::close(fd);
      fd = childFd;
      continue;
    }
    // Emptied (or given up on): remove it from its parent and go up, through
    // ".." to the very folder the removal came down from; if the tree was
    // moved meanwhile it stops.
    const Level done = std::move(top);
    levels.pop_back();
    if (levels.empty()) {
      ::close(fd);
      if (done.error) return done.error;
      return tree.stillInPlace() ? unlinkEntry(tree.anchorFd(), done.name.c_str(), AT_REMOVEDIR)
                                 : make_error_code(FileProblem::itemMovedAway);
    }
    const int up = openParentFolder(fd, levels.back().identity);
    ::close(fd);
    if (up < 0) return FileProblem::itemMovedAway;
    const std::error_code removed = done.error ? done.error : unlinkEntry(up, done.name.c_str(), AT_REMOVEDIR);
    if (removed && !levels.back().error) levels.back().error = removed;
    fd = up;
  }
  ::close(fd);
  return FileProblem::itemMovedAway;
}

}  // namespace

std::error_code removeEntryAt(int folderFd, const std::string& name, const std::optional<ItemIdentity>& expected,
                              const KeepRemoving& keepGoing) {
  // A folder is judged through the descriptor the removal then works with,
  // so it cannot be swapped between the check and the work.
  const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOTDIR && errno != ELOOP) return lastError();
  const std::optional<ItemState> state = fd >= 0 ? stateOf(fd) : stateAt(folderFd, name.c_str());
  std::error_code problem;
  if (!state) {
    problem = lastError();
  } else if (expected && !isStillItem(*expected, *state)) {
    problem = FileProblem::itemReplaced;
  }
  if (problem) {
    if (fd >= 0) ::close(fd);
    return problem;
  }
  if (fd < 0) return unlinkEntry(folderFd, name.c_str(), 0);
  const ItemIdentity& top = state->identity;
  Tree tree(folderFd, name, FolderIdentity{static_cast<dev_t>(top.device), static_cast<ino_t>(top.inode)}, keepGoing);
  return removeFolder(fd, tree);
}

std::error_code removeItem(const fs::path& item) {
  const fs::path path = standardized(item);
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::make_error_code(std::errc::invalid_argument);
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return lastError();
  const std::error_code error = removeEntryAt(parentFd, name.string(), std::nullopt);
  ::close(parentFd);
  return error;
}

}  // namespace tidemark
