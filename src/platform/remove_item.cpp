#include "platform/remove_item.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

std::error_code removeEntry(int parentFd, const char* name);

std::vector<std::string> entryNames(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

// Empties the folder open as `fd` (taken over and closed here).
std::error_code removeContents(int fd) {
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const std::error_code error = lastError();
    ::close(fd);
    return error;
  }
  // Names first, removal after: the listing is never read while it changes.
  std::error_code first;
  for (const std::string& name : entryNames(dir)) {
    const std::error_code error = removeEntry(::dirfd(dir), name.c_str());
    if (error && !first) first = error;
  }
  ::closedir(dir);
  return first;
}

std::error_code unlinkEntry(int parentFd, const char* name, int flags) {
  return ::unlinkat(parentFd, name, flags) == 0 ? std::error_code() : lastError();
}

std::error_code removeEntry(int parentFd, const char* name) {
  struct stat st {};
  if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return unlinkEntry(parentFd, name, 0);

  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Replaced by a link or a file since the stat: remove that entry itself.
    if (errno == ELOOP || errno == ENOTDIR) return unlinkEntry(parentFd, name, 0);
    return lastError();
  }
  if (const std::error_code error = removeContents(fd)) return error;
  return unlinkEntry(parentFd, name, AT_REMOVEDIR);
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
