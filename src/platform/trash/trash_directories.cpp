// Where the FreeDesktop Trash of a home lies, and opening its trash
// directories without following links into them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/env/xdg_dirs.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/mount_points.h"
#include "platform/fs/open_folder.h"
#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

std::string uidText() { return std::to_string(::getuid()); }

std::optional<dev_t> deviceOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

// The root, or a folder on another file system than the one above it.
bool isVolumeTop(const fs::path& folder) {
  if (folder == folder.root_path()) return true;
  const std::optional<dev_t> device = deviceOf(folder);
  return device && device != deviceOf(folder.parent_path());
}

// The top of the file system `device` that `path` lies on: the highest
// folder above it still on that file system.
fs::path volumeTopOf(const fs::path& path, dev_t device) {
  fs::path top = standardized(path);
  while (top != top.root_path() && deviceOf(top.parent_path()) == device) top = top.parent_path();
  return top;
}

// Which trash directory a path names, and where it is opened from.
struct TrashPlace {
  fs::path base;      // opened as it is, links and all
  fs::path relative;  // below it, never through a link
  fs::path volumeTop;
  bool shared = false;  // below a ".Trash" that must keep its sticky bit
};

// With `anyDataHome`, a "Trash" folder is taken as a home trash wherever it
// lies: one the history recorded under a data home the environment no
// longer names.
std::optional<TrashPlace> trashPlace(const fs::path& home, const fs::path& directory, bool anyDataHome = false) {
  const fs::path dir = standardized(directory);
  if (dir == homeTrashOf(home) || (anyDataHome && dir.filename() == "Trash" && dir.has_relative_path())) {
    return TrashPlace{dir.parent_path(), dir.filename(), {}};
  }
  const fs::path parent = dir.parent_path();
  if (dir.filename() == ".Trash-" + uidText() && isVolumeTop(parent)) return TrashPlace{parent, dir.filename(), parent};
  if (dir.filename() == uidText() && parent.filename() == ".Trash" && isVolumeTop(parent.parent_path())) {
    return TrashPlace{parent.parent_path(), fs::path(".Trash") / dir.filename(), parent.parent_path(), true};
  }
  return std::nullopt;
}

// Makes the missing folders of `path`, private, as the data home's are.
void makeFolders(const fs::path& path) {
  fs::path prefix;
  for (const fs::path& part : path) {
    prefix /= part;
    ::mkdir(prefix.c_str(), 0700);
  }
}

// A folder of the trash directory: this user's own, or not to be used.
std::error_code checkOwner(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return lastError();
  return st.st_uid == ::getuid() ? std::error_code() : std::make_error_code(std::errc::permission_denied);
}

// Opens a folder of a trash directory. One that is a link is refused by
// name: trash-cli and GIO follow it, so the bare system error would puzzle.
int openPart(int fd, const fs::path& relative, bool create, std::error_code& error, FileProblem whenLink) {
  const int part = openFolderBelow(fd, relative, create, error, 0700);
  if (error == std::errc::too_many_symbolic_link_levels) error = whenLink;
  return part;
}

// An administrator's ".Trash" must be a real folder with the sticky bit,
// so that no other user can take away what lies in it.
std::error_code checkShared(int topFd) {
  struct stat st {};
  if (::fstatat(topFd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
  if (!S_ISDIR(st.st_mode) || (st.st_mode & S_ISVTX) == 0) return std::make_error_code(std::errc::permission_denied);
  return {};
}

}  // namespace

fs::path dataHomeOf(const fs::path& home) { return xdgBaseFolder(processEnvironment, "XDG_DATA_HOME", home); }

fs::path homeTrashOf(const fs::path& home) { return dataHomeOf(home) / "Trash"; }

fs::path sharedVolumeTrashOf(const fs::path& top) { return standardized(top) / ".Trash" / uidText(); }

fs::path ownVolumeTrashOf(const fs::path& top) { return standardized(top) / (".Trash-" + uidText()); }

std::vector<fs::path> trashDirectoriesOf(const fs::path& home) {
  const fs::path place = standardized(home);
  std::vector<fs::path> tops;
  for (const fs::path& point : mountPoints()) {
    if (standardized(point) == place || isInside(point, place)) tops.push_back(standardized(point));
  }
  const std::optional<dev_t> homeDevice = deviceOf(place);
  const std::optional<dev_t> dataDevice = deviceOf(dataHomeOf(home));
  if (homeDevice && dataDevice && homeDevice != dataDevice) tops.push_back(volumeTopOf(place, *homeDevice));
  std::vector<fs::path> directories{homeTrashOf(home)};
  for (const fs::path& top : tops) {
    for (const fs::path& dir : {sharedVolumeTrashOf(top), ownVolumeTrashOf(top)}) {
      if (std::find(directories.begin(), directories.end(), dir) == directories.end()) directories.push_back(dir);
    }
  }
  return directories;
}

bool isInFreedesktopTrash(const fs::path& url, const fs::path& home) {
  for (fs::path files = standardized(url).parent_path(); files != files.root_path(); files = files.parent_path()) {
    if (files.filename() == "files" && trashPlace(home, files.parent_path())) return true;
  }
  return false;
}

std::optional<fs::path> volumeTrashPlace(const fs::path& directory) {
  const fs::path dir = standardized(directory);
  if (dir.filename() == ".Trash-" + uidText()) return dir.filename();
  if (dir.filename() == uidText() && dir.parent_path().filename() == ".Trash") return fs::path(".Trash") / uidText();
  return std::nullopt;
}

std::optional<HeldTrash> HeldTrash::openFreedesktop(const fs::path& home, const fs::path& directory, bool create,
                                                    std::error_code& error) {
  return openFreedesktop(home, directory, create ? Opening::create : Opening::existing, error);
}

std::optional<HeldTrash> HeldTrash::openFreedesktop(const fs::path& home, const fs::path& directory, Opening opening,
                                                    std::error_code& error) {
  const bool create = opening == Opening::create;
  const std::optional<TrashPlace> place = trashPlace(home, directory, opening == Opening::recorded);
  if (!place) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  if (create && place->volumeTop.empty()) makeFolders(place->base);
  Folders folders;
  folders.home = ::open(standardized(home).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int baseFd = ::open(place->base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folders.home < 0 || baseFd < 0) error = lastError();
  if (!error && place->shared) error = checkShared(baseFd);
  if (!error) folders.directory = openPart(baseFd, place->relative, create, error, FileProblem::trashDirectoryIsLink);
  if (!error) error = checkOwner(folders.directory);
  if (!error) folders.items = openPart(folders.directory, "files", create, error, FileProblem::trashFilesIsLink);
  if (!error) error = checkOwner(folders.items);
  if (!error) folders.info = openPart(folders.directory, "info", create, error, FileProblem::trashInfoIsLink);
  if (!error) error = checkOwner(folders.info);
  if (baseFd >= 0) ::close(baseFd);
  const std::optional<FolderIdentity> identity = error ? std::nullopt : identityOf(folders.items);
  if (!identity) {
    if (!error) error = lastError();
    for (const int fd : {folders.home, folders.directory, folders.items, folders.info}) {
      if (fd >= 0) ::close(fd);
    }
    return std::nullopt;
  }
  HeldTrash trash(folders, *identity, standardized(directory) / "files", place->volumeTop);
  trash.directoryIdentity_ = trashDirectoryIdentityOf(folders.items);
  return trash;
}

}  // namespace tidemark
