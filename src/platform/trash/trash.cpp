#include "platform/trash/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/fs/file_problem.h"
#include "platform/fs/paths.h"
#include "platform/trash/directory_sizes.h"
#include "platform/trash/trash_name.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

constexpr const char* kTrashName = ".Trash";

// The Trash below the home open as `homeFd`, never through a link.
int openTrashFolder(int homeFd, bool create, std::error_code& error) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(homeFd, kTrashName, flags);
  if (fd < 0 && errno == ENOENT && create) {
    if (::mkdirat(homeFd, kTrashName, 0700) == 0 || errno == EEXIST) fd = ::openat(homeFd, kTrashName, flags);
  }
  if (fd >= 0) return fd;
  struct stat st {};
  if (errno != ELOOP && errno != ENOTDIR) {
    error = lastError();
  } else if (::fstatat(homeFd, kTrashName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    error = FileProblem::trashIsLink;
  } else {
    error = FileProblem::trashNotFolder;
  }
  return -1;
}

constexpr int kMaxNameAttempts = 10000;

// The longest name the Trash's file system takes.
std::size_t longestName(int trashFd) {
  const long limit = ::fpathconf(trashFd, _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Moves the entry `name` of the folder open as `folderFd` into the Trash,
// under the first of its numbered names that is free.
TrashOutcome moveIntoTrash(int folderFd, const fs::path& name, const HeldTrash& trash) {
  const std::size_t maxBytes = longestName(trash.fd());
  for (int number = 1; number <= kMaxNameAttempts; ++number) {
    const std::string candidate = numberedTrashName(name.native(), number, maxBytes);
    const std::error_code error = moveWithoutReplacing(folderFd, name.c_str(), trash.fd(), candidate.c_str());
    if (!error) return {trash.path() / candidate, {}, identityAt(trash.fd(), candidate.c_str())};
    if (error != std::errc::file_exists) return {{}, error};
  }
  return {{}, std::make_error_code(std::errc::file_exists)};
}

}  // namespace

fs::path trashFolder(const fs::path& home) { return standardized(home) / kTrashName; }

std::optional<HeldTrash> HeldTrash::open(const fs::path& home, bool create, std::error_code& error) {
  // The home itself may lie behind a link (/home -> /var/home); only the
  // Trash inside it must not.
  const int homeFd = ::open(standardized(home).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (homeFd < 0) {
    error = lastError();
    return std::nullopt;
  }
  const int fd = openTrashFolder(homeFd, create, error);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) != 0) error = lastError();
  if (fd >= 0 && !error && st.st_uid != ::getuid()) error = FileProblem::trashNotOwned;
  if (error) {
    if (fd >= 0) ::close(fd);
    ::close(homeFd);
    return std::nullopt;
  }
  return HeldTrash({homeFd, fd}, FolderIdentity{st.st_dev, st.st_ino}, trashFolder(home), {});
}

HeldTrash::HeldTrash(HeldTrash&& other) noexcept
    : folders_(other.folders_),
      identity_(other.identity_),
      path_(std::move(other.path_)),
      volumeTop_(std::move(other.volumeTop_)),
      directoryIdentity_(std::move(other.directoryIdentity_)),
      forgotten_(std::move(other.forgotten_)) {
  other.folders_ = {};
  other.forgotten_.clear();
}

HeldTrash::~HeldTrash() {
  if (!forgotten_.empty()) dropDirectorySizes(folders_.directory, folders_.items, forgotten_);
  for (const int fd : {folders_.items, folders_.info, folders_.directory, folders_.home}) {
    if (fd >= 0) ::close(fd);
  }
}

std::optional<std::string> HeldTrash::childName(const fs::path& item) const {
  const fs::path place = standardized(item);
  const std::string name = place.filename().string();
  if (place.parent_path() != path_ || name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

bool HeldTrash::isStillInPlace() const {
  const bool freedesktop = folders_.directory >= 0;
  struct stat st {};
  return ::fstatat(freedesktop ? folders_.directory : folders_.home, freedesktop ? "files" : kTrashName, &st,
                   AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(st.st_mode) && FolderIdentity{st.st_dev, st.st_ino} == identity_;
}

TrashOutcome trashItem(const fs::path& item, const fs::path& home, const std::optional<ItemIdentity>& found) {
  const fs::path source = standardized(item);
  const fs::path name = source.filename();
  if (name.empty() || name == "." || name == "..") return {{}, std::make_error_code(std::errc::invalid_argument)};

  std::error_code error;
  const std::optional<HeldTrash> trash = HeldTrash::open(home, true, error);
  if (!trash) return {{}, error};

  // The check and the move go through one descriptor of the folder, so only
  // a change of the name itself in between could slip through. O_PATH: a
  // rename needs no right to list the folder.
  const fs::path parent = source.has_parent_path() ? source.parent_path() : fs::path(".");
  const int parentFd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return {{}, lastError()};
  TrashOutcome outcome{{}, checkFoundObject(parentFd, name.c_str(), found)};
  if (!outcome.error) outcome = moveIntoTrash(parentFd, name, *trash);
  ::close(parentFd);
  return outcome;
}

std::error_code moveWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName) {
  if (::renameat2(fromFolder, fromName, toFolder, toName, RENAME_NOREPLACE) == 0) return {};
  return lastError();
}

}  // namespace tidemark
