#include "platform/remove_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/folder_identity.h"
#include "platform/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

std::error_code unlinkEntry(int parentFd, const char* name, int flags) {
  return ::unlinkat(parentFd, name, flags) == 0 ? std::error_code() : lastError();
}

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
void removeFiles(int fd, Level& level) {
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
  for (const std::string& name : files) {
    const std::error_code error = unlinkEntry(fd, name.c_str(), 0);
    if (error && !level.error) level.error = error;
  }
}

// Opens `name` below `parentFd` as a folder and lists it onto `levels`.
// Returns the descriptor, or -1 with `error` set. Something that is no longer
// a folder (a link put in its place) is removed as it is.
int enter(int parentFd, const std::string& name, std::vector<Level>& levels, std::error_code& error) {
  const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const std::optional<FolderIdentity> identity = fd >= 0 ? identityOf(fd) : std::nullopt;
  if (identity) {
    levels.push_back({name, *identity, {}, {}});
    removeFiles(fd, levels.back());
    return fd;
  }
  error = fd < 0 && (errno == ELOOP || errno == ENOTDIR) ? unlinkEntry(parentFd, name.c_str(), 0) : lastError();
  if (fd >= 0) ::close(fd);
  return -1;
}

std::error_code removeFolder(int anchorFd, const std::string& name) {
  std::vector<Level> levels;
  std::error_code error;
  int fd = enter(anchorFd, name, levels, error);
  while (fd >= 0) {
    Level& top = levels.back();
    if (!top.folders.empty()) {
      const std::string child = std::move(top.folders.back());
      top.folders.pop_back();
      std::error_code childError;
      const int childFd = enter(fd, child, levels, childError);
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
    const int up = levels.empty() ? anchorFd : openParentFolder(fd, levels.back().identity);
    ::close(fd);
    if (up < 0) return std::make_error_code(std::errc::no_such_file_or_directory);
    const std::error_code removed = done.error ? done.error : unlinkEntry(up, done.name.c_str(), AT_REMOVEDIR);
    if (levels.empty()) return removed;
    if (removed && !levels.back().error) levels.back().error = removed;
    fd = up;
  }
  return error;
}

std::error_code removeEntry(int parentFd, const char* name) {
  struct stat st {};
  if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return unlinkEntry(parentFd, name, 0);
  return removeFolder(parentFd, name);
}

}  // namespace

std::error_code removeItem(const fs::path& item) {
  const fs::path path = standardized(item);
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::make_error_code(std::errc::invalid_argument);
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return lastError();
  const std::error_code error = removeEntry(parentFd, name.c_str());
  ::close(parentFd);
  return error;
}

}  // namespace tidemark
