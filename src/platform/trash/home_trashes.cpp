// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/home_trashes.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs/file_problem.h"
#include "platform/fs/mount_points.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/freedesktop_trash.h"

namespace tidemark {

namespace fs = std::filesystem;

// Opens the trash directories of one home on demand and keeps each result in a cache keyed by
// directory and opening mode, handing out pointers into it that this object owns. Lookups by
// trashed path derive the directory from the path; a failed opening is cached with its error and
// not tried again. When a recorded directory no longer matches, the search goes on at the same
// place on the other mounted volumes, whose list is read once.
const HeldTrash* HomeTrashes::opened(const fs::path& directory, std::error_code& error, HeldTrash::Opening opening) {
  auto found = held_.find({directory, opening});
  if (found == held_.end()) {
    std::error_code failure;
    // Only the FreeDesktop kind opens `directory` itself; for a home's ".Trash" it is just the
    // cache key, and the false keeps a missing Trash from being created.
    std::optional<HeldTrash> trash = kind_ == TrashKind::freedesktop
                                         ? HeldTrash::openFreedesktop(home_, directory, opening, failure)
                                         : HeldTrash::open(home_, false, failure);
    // Map nodes do not move on insertion, so pointers handed out earlier stay valid as more
    // trashes are added.
    found = held_.emplace(std::make_pair(directory, opening), std::make_pair(std::move(trash), failure)).first;
  }
  const auto& [trash, failure] = found->second;
  // `error` is written on failure only, so the public lookups clear it first.
  if (!trash) error = failure;
  return trash ? &*trash : nullptr;
}

const HeldTrash* HomeTrashes::holding(const fs::path& trashedPath, std::error_code& error) {
  error.clear();
  if (kind_ == TrashKind::homeFolder) return opened(trashFolder(home_), error);
  const fs::path files = standardized(trashedPath).parent_path();
  // An entry lies directly in "files": "/d/Trash/files/a" opens "/d/Trash", while
  // "/d/Trash/files/b/a" has the parent "b" and is refused.
  if (files.filename() != "files") {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  return opened(files.parent_path(), error);
}

const HeldTrash* HomeTrashes::holdingRecorded(const fs::path& trashedPath,
                                              const std::optional<TrashDirectoryIdentity>& recorded,
                                              std::error_code& error) {
  error.clear();
  if (kind_ == TrashKind::homeFolder) return holding(trashedPath, error);
  const fs::path files = standardized(trashedPath).parent_path();
  if (files.filename() != "files") {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  // Kept apart from `error` because this failure is not final when an identity was recorded:
  // mountedElsewhere may still find the directory or set an error of its own.
  std::error_code failure;
  const HeldTrash* trash = opened(files.parent_path(), failure, HeldTrash::Opening::recorded);
  if (!recorded) {
    error = failure;
    return trash;
  }
  const auto& now = trash ? trash->directoryIdentity() : std::nullopt;
  if (now && recorded->matches(*now)) return trash;
  return mountedElsewhere(files.parent_path(), *recorded, error);
}

const HeldTrash* HomeTrashes::mountedElsewhere(const fs::path& directory, const TrashDirectoryIdentity& recorded,
                                               std::error_code& error) {
  const std::optional<fs::path> place = volumeTrashPlace(directory);
  bool mounted = false;
  for (const auto& [point, fileSystem] : volumes()) {
    if (recorded.fileSystem.empty() || fileSystem != recorded.fileSystem) continue;
    // Set before the place is checked, so the error below can tell a connected disk without the
    // directory from a disk that is not there.
    mounted = true;
    // The directory itself was tried by holdingRecorded already. For example, "/mnt/a/.Trash-1000"
    // is looked for as "/mnt/b/.Trash-1000" when its file system is now at "/mnt/b".
    if (!place || point / *place == directory) continue;
    std::error_code ignored;
    const HeldTrash* trash = opened(point / *place, ignored);
    const auto& now = trash ? trash->directoryIdentity() : std::nullopt;
    if (now && recorded.matches(*now)) return trash;
  }
  // Without a recorded file system id nobody can say that the disk is missing, so that case
  // reports a missing entry instead.
  error = mounted || recorded.fileSystem.empty() ? std::make_error_code(std::errc::no_such_file_or_directory)
                                                 : make_error_code(FileProblem::diskNotConnected);
  return nullptr;
}

const std::vector<std::pair<fs::path, std::string>>& HomeTrashes::volumes() {
  if (volumes_) return *volumes_;
  // Filled once: a disk mounted after this call is not seen by this object.
  volumes_.emplace();
  for (const MountEntry& mount : mountTable()) {
    if (!isLocalWholeVolume(mount)) continue;
    const UniqueFd fd(::open(mount.point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) volumes_->emplace_back(standardized(mount.point), fileSystemIdOf(fd.get()));
  }
  return *volumes_;
}

std::vector<const HeldTrash*> HomeTrashes::all() {
  const std::vector<fs::path> directories =
      kind_ == TrashKind::freedesktop ? trashDirectoriesOf(home_) : std::vector<fs::path>{trashFolder(home_)};
  std::vector<const HeldTrash*> trashes;
  for (const fs::path& directory : directories) {
    std::error_code error;
    // The reason is dropped on purpose: the listed directories are places where a trash may be,
    // and many need not exist.
    if (const HeldTrash* trash = opened(directory, error)) trashes.push_back(trash);
  }
  return trashes;
}

bool isInsideTrash(const fs::path& url, const fs::path& home, TrashKind kind) {
  return kind == TrashKind::freedesktop ? isInFreedesktopTrash(url, home) : isInside(url, trashFolder(home));
}

}  // namespace tidemark
