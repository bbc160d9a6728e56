// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/held_trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs/file_problem.h"
#include "platform/fs/last_error.h"
#include "platform/fs/open_folder.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/directory_sizes.h"
#include "platform/trash/trash_directories.h"
#include "platform/trash/trash_info.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Opens a trash as a set of directory descriptors and checks them before handing them out as a
// HeldTrash. open handles the single folder in the home, openFreedesktop a trash directory with
// "files" and "info"; the first leaves the info and directory descriptors empty, and later methods
// tell the two kinds apart by that. Removals of info files take effect at once, while names whose
// size lines must go gather in forgotten_ until the destructor drops them together.
constexpr const char* kTrashName = ".Trash";

// The Trash below the home open as `homeFd`, never through a link.
UniqueFd openTrashFolder(int homeFd, bool create, std::error_code& error) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  UniqueFd fd(::openat(homeFd, kTrashName, flags));
  if (!fd && errno == ENOENT && create) {
    // EEXIST means someone else made it since the first open, which is just as good. The second
    // open has the same flags, so a link put there meanwhile is still refused.
    if (::mkdirat(homeFd, kTrashName, 0700) == 0 || errno == EEXIST) fd.reset(::openat(homeFd, kTrashName, flags));
  }
  if (fd) return fd;
  struct stat st {};
  // errno is still that of the last failed open or mkdirat. With O_DIRECTORY and O_NOFOLLOW a link
  // can show up as ENOTDIR just like a plain file, so the fstatat below tells them apart.
  if (errno != ELOOP && errno != ENOTDIR) {
    error = lastError();
  } else if (::fstatat(homeFd, kTrashName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    error = FileProblem::trashIsLink;
  } else {
    error = FileProblem::trashNotFolder;
  }
  return fd;
}

// Makes the missing folders of `path`, private, as the data home's are.
void makeFolders(const fs::path& path) {
  fs::path prefix;
  for (const fs::path& part : path) {
    // Goes from the root down, as in "/", "/home", "/home/u". Results are ignored: existing
    // folders fail harmlessly, and a folder that could not be made shows when openFreedesktop
    // opens the base.
    prefix /= part;
    ::mkdir(prefix.c_str(), 0700);
  }
}

// A folder of the trash directory: this user's own, or not to be used.
std::error_code checkOwner(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return lastError();
  // Asked of the open descriptor, so the answer holds for the very folder that will be used,
  // whatever its name points to later.
  return st.st_uid == ::getuid() ? std::error_code() : std::make_error_code(std::errc::permission_denied);
}

// Opens a folder of a trash directory. One that is a link is refused by
// name: trash-cli and GIO follow it, so the bare system error would puzzle.
UniqueFd openPart(int fd, const fs::path& relative, bool create, std::error_code& error, FileProblem whenLink) {
  UniqueFd part(openFolderBelow(fd, relative, create, error, 0700));
  if (error == std::errc::too_many_symbolic_link_levels) error = whenLink;
  return part;
}

// An administrator's ".Trash" must be a real folder with the sticky bit,
// so that no other user can take away what lies in it.
std::error_code checkShared(int topFd) {
  struct stat st {};
  if (::fstatat(topFd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
  // Mode 1777 passes and 0777 does not. A link fails the folder test, because the lookup does not
  // follow it.
  if (!S_ISDIR(st.st_mode) || (st.st_mode & S_ISVTX) == 0) return std::make_error_code(std::errc::permission_denied);
  return {};
}

}  // namespace

fs::path trashFolder(const fs::path& home) { return standardized(home) / kTrashName; }

std::optional<HeldTrash> HeldTrash::open(const fs::path& home, bool create, std::error_code& error) {
  error.clear();
  // The home itself may lie behind a link (/home -> /var/home); only the
  // Trash inside it must not.
  Folders folders;
  folders.home.reset(::open(standardized(home).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folders.home) {
    error = lastError();
    return std::nullopt;
  }
  folders.items = openTrashFolder(folders.home.get(), create, error);
  // Serves twice: for the owner check, and for the device and inode that isStillInPlace compares
  // later.
  struct stat st {};
  if (folders.items && ::fstat(folders.items.get(), &st) != 0) error = lastError();
  if (folders.items && !error && st.st_uid != ::getuid()) error = FileProblem::trashNotOwned;
  if (error) return std::nullopt;
  return HeldTrash(std::move(folders), FolderIdentity{st.st_dev, st.st_ino}, trashFolder(home), {});
}

std::optional<HeldTrash> HeldTrash::openFreedesktop(const fs::path& home, const fs::path& directory, bool create,
                                                    std::error_code& error) {
  return openFreedesktop(home, directory, create ? Opening::create : Opening::existing, error);
}

std::optional<HeldTrash> HeldTrash::openFreedesktop(const fs::path& home, const fs::path& directory, Opening opening,
                                                    std::error_code& error) {
  error.clear();
  const bool create = opening == Opening::create;
  // Only Opening::recorded lets trashPlace accept a home trash below a data home other than the
  // environment's.
  const std::optional<TrashPlace> place = trashPlace(home, directory, opening == Opening::recorded);
  if (!place) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  // Only a home trash gets its base made. A volume's top has to exist already, so a missing one
  // fails at the open below instead of being created as an ordinary folder.
  if (create && place->volumeTop.empty()) makeFolders(place->base);
  Folders folders;
  folders.home.reset(::open(standardized(home).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const UniqueFd base(::open(place->base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folders.home || !base) error = lastError();
  // Comes before openPart, so nothing is created inside a shared ".Trash" that fails the check.
  if (!error && place->shared) error = checkShared(base.get());
  if (!error) {
    folders.directory = openPart(base.get(), place->relative, create, error, FileProblem::trashDirectoryIsLink);
  }
  // From here each step runs only while no error is set: the first failure is the one reported,
  // and no descriptor that failed to open is used. Folders opened up to then close on return.
  if (!error) error = checkOwner(folders.directory.get());
  if (!error) folders.items = openPart(folders.directory.get(), "files", create, error, FileProblem::trashFilesIsLink);
  if (!error) error = checkOwner(folders.items.get());
  if (!error) folders.info = openPart(folders.directory.get(), "info", create, error, FileProblem::trashInfoIsLink);
  if (!error) error = checkOwner(folders.info.get());
  const std::optional<FolderIdentity> identity = error ? std::nullopt : identityOf(folders.items.get());
  if (!identity) {
    if (!error) error = lastError();
    return std::nullopt;
  }
  // Has to be read before the next line moves the descriptors out of `folders`.
  std::optional<TrashDirectoryIdentity> directoryIdentity = trashDirectoryIdentityOf(folders.items.get());
  HeldTrash trash(std::move(folders), *identity, standardized(directory) / "files", place->volumeTop);
  trash.directoryIdentity_ = std::move(directoryIdentity);
  return trash;
}

HeldTrash::HeldTrash(HeldTrash&& other) noexcept
    : folders_(std::move(other.folders_)),
      identity_(other.identity_),
      path_(std::move(other.path_)),
      volumeTop_(std::move(other.volumeTop_)),
      directoryIdentity_(std::move(other.directoryIdentity_)),
      forgotten_(std::move(other.forgotten_)) {
  // A moved-from set may still hold names, and the other object's destructor would then try to
  // drop size lines through descriptors it no longer owns.
  other.forgotten_.clear();
}

HeldTrash::~HeldTrash() {
  // The destructor's body runs before the members are destroyed, so both descriptors are still
  // open here.
  if (!forgotten_.empty()) dropDirectorySizes(directoryFd(), fd(), forgotten_);
}

std::optional<std::string> HeldTrash::childName(const fs::path& item) const {
  const fs::path place = standardized(item);
  const std::string name = place.filename().string();
  // The parent must equal the items' folder exactly: with /home/u/.Trash, the item
  // /home/u/.Trash/a gives "a" and /home/u/.Trash/a/b gives nothing.
  if (place.parent_path() != path_ || name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

bool HeldTrash::isStillInPlace() const {
  const bool freedesktop = static_cast<bool>(folders_.directory);
  struct stat st {};
  // Looks the name up again from the held parent and compares device and inode, so a folder
  // renamed away or replaced by a new one gives false. The parent's own path is not checked.
  return ::fstatat(freedesktop ? directoryFd() : homeFd(), freedesktop ? "files" : kTrashName, &st,
                   AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(st.st_mode) && FolderIdentity{st.st_dev, st.st_ino} == identity_;
}

void HeldTrash::forgetEntry(const std::string& name) const {
  dropInfoFile(name);
  forgetSizeLine(name);
}

void HeldTrash::dropInfoFile(const std::string& name) const {
  // Does nothing for a home's ".Trash", which has no info folder. The unlink's result is ignored,
  // so an entry without an info file is fine.
  if (folders_.info) ::unlinkat(infoFd(), (name + std::string(kTrashInfoSuffix)).c_str(), 0);
}

void HeldTrash::forgetSizeLine(const std::string& name) const {
  // Works on a const trash because forgotten_ is mutable; being a set, it keeps a name forgotten
  // twice just once.
  if (folders_.info) forgotten_.insert(name);
}

}  // namespace tidemark
