// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/last_error.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace {

using Visit = std::function<bool(const FolderEntry&)>;

// Lists the folder open as `fd`, a descriptor of the listing's own.
std::error_code readEntries(UniqueFd fd, const Visit& visit) {
  DIR* dir = ::fdopendir(fd.get());
  // On this path fd still owns the descriptor and closes it.
  if (dir == nullptr) return lastError();
  fd.release();  // closedir closes it
  std::error_code error;
  while (true) {
    // readdir returns null both at the end and on failure, and leaves errno alone at the end.
    // Clearing it before each call, since visit may have changed it, is what tells the two apart.
    errno = 0;
    const dirent* found = ::readdir(dir);
    if (found == nullptr) {
      if (errno != 0) error = lastError();
      break;
    }
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    // The name points into readdir's own storage, which the next call may overwrite, so a visitor
    // must copy what it keeps. Stopping here leaves error empty: an early stop is a success.
    if (!visit(FolderEntry{name, found->d_ino, found->d_type})) break;
  }
  ::closedir(dir);
  return error;
}

bool addName(std::vector<std::string>& names, const FolderEntry& entry) {
  names.emplace_back(entry.name);
  return true;
}

}  // namespace

std::error_code forEachEntryAt(int folderFd, const Visit& visit) {
  UniqueFd fd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return lastError();
  return readEntries(std::move(fd), visit);
}

std::vector<std::string> entryNamesAt(int folderFd) {
  std::vector<std::string> names;
  // The result is dropped, so a listing that breaks off yields the names gathered until then.
  forEachEntryAt(folderFd, [&](const FolderEntry& entry) { return addName(names, entry); });
  return names;
}

std::vector<std::string> entryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) readEntries(std::move(fd), [&](const FolderEntry& entry) { return addName(names, entry); });
  return names;
}

}  // namespace tidemark
