// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/env/xdg_dirs.h"
#include "platform/fs/mount_points.h"
#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Lists the paths where a home's trash directories may lie and, the other way round, recognises a
// path as one of them. Names come from the user id and the data home, and trashPlace accepts a
// volume trash only directly below a volume's top, which is found by comparing device numbers.
// Nothing is created here, so a listed directory need not exist.
std::string uidText() { return std::to_string(::getuid()); }

std::optional<dev_t> deviceOf(const fs::path& path) {
  struct stat st {};
  // lstat gives the device a symbolic link itself lies on, not that of its target.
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
  // With "/home/u" and "/home" on one device and "/" on another, the climb stops at "/home".
  fs::path top = standardized(path);
  while (top != top.root_path() && deviceOf(top.parent_path()) == device) top = top.parent_path();
  return top;
}

}  // namespace

std::optional<TrashPlace> trashPlace(const fs::path& home, const fs::path& directory, bool anyDataHome) {
  const fs::path dir = standardized(directory);
  if (dir == homeTrashOf(home) || (anyDataHome && dir.filename() == "Trash" && dir.has_relative_path())) {
    // The empty volume top marks a home trash, as opposed to the volume trashes below.
    return TrashPlace{dir.parent_path(), dir.filename(), {}};
  }
  const fs::path parent = dir.parent_path();
  // For user 1000 and a volume at "/mnt/usb", "/mnt/usb/.Trash-1000" gives that base and
  // ".Trash-1000"; "/mnt/usb/.Trash/1000" gives the same base, ".Trash/1000" and the shared mark.
  if (dir.filename() == ".Trash-" + uidText() && isVolumeTop(parent)) return TrashPlace{parent, dir.filename(), parent};
  if (dir.filename() == uidText() && parent.filename() == ".Trash" && isVolumeTop(parent.parent_path())) {
    return TrashPlace{parent.parent_path(), fs::path(".Trash") / dir.filename(), parent.parent_path(), true};
  }
  return std::nullopt;
}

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
  // When the data home is on another file system, the home's own one needs its volume trashes
  // listed too; its top may lie above the home, where the loop over mount points does not look.
  if (homeDevice && dataDevice && homeDevice != dataDevice) tops.push_back(volumeTopOf(place, *homeDevice));
  std::vector<fs::path> directories{homeTrashOf(home)};
  for (const fs::path& top : tops) {
    for (const fs::path& dir : {sharedVolumeTrashOf(top), ownVolumeTrashOf(top)}) {
      // The same top can come from both sources, so repeats are dropped; the home trash stays
      // first.
      if (std::find(directories.begin(), directories.end(), dir) == directories.end()) directories.push_back(dir);
    }
  }
  return directories;
}

bool isInFreedesktopTrash(const fs::path& url, const fs::path& home) {
  // Climbs from the parent, so items deep inside a trashed folder count, but the "files" folder
  // itself does not.
  for (fs::path files = standardized(url).parent_path(); files != files.root_path(); files = files.parent_path()) {
    if (files.filename() == "files" && trashPlace(home, files.parent_path())) return true;
  }
  return false;
}

std::optional<fs::path> volumeTrashPlace(const fs::path& directory) {
  const fs::path dir = standardized(directory);
  // Goes by the name alone, without isVolumeTop, so it also answers for a volume that is no longer
  // mounted there.
  if (dir.filename() == ".Trash-" + uidText()) return dir.filename();
  if (dir.filename() == uidText() && dir.parent_path().filename() == ".Trash") return fs::path(".Trash") / uidText();
  return std::nullopt;
}

}  // namespace tidemark
