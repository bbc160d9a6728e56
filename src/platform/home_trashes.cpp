/*
 * Opens each trash directory of a home at most once and lends out pointers to it. Lookups by
 * trashed path and the full listing both settle on a directory first and then share one cache,
 * which also remembers failures.
 */
#include "platform/home_trashes.h"

#include "platform/freedesktop_trash.h"
#include "platform/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

const HeldTrash* HomeTrashes::opened(const fs::path& directory, std::error_code& error) {
  auto found = held_.find(directory);
  if (found == held_.end()) {
    std::error_code failure;
    std::optional<HeldTrash> trash = kind_ == TrashKind::freedesktop
                                         ? HeldTrash::openFreedesktop(home_, directory, false, failure)
                                         : HeldTrash::open(home_, false, failure);
    // A failed opening is stored with its error, so this object never tries that directory again.
    // Map nodes stay put when others are added, so pointers already handed out remain valid.
    found = held_.emplace(directory, std::make_pair(std::move(trash), failure)).first;
  }
  const auto& [trash, failure] = found->second;
  if (!trash) error = failure;
  return trash ? &*trash : nullptr;
}

const HeldTrash* HomeTrashes::holding(const fs::path& trashedPath, std::error_code& error) {
  if (kind_ == TrashKind::homeFolder) return opened(trashFolder(home_), error);
  // For "/t/Trash/files/a.txt" the trash is "/t/Trash". A deeper path such as
  // "/t/Trash/files/dir/a.txt" is refused, because its parent is "dir".
  const fs::path files = standardized(trashedPath).parent_path();
  if (files.filename() != "files") {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  return opened(files.parent_path(), error);
}

std::vector<const HeldTrash*> HomeTrashes::all() {
  const std::vector<fs::path> directories =
      kind_ == TrashKind::freedesktop ? trashDirectoriesOf(home_) : std::vector<fs::path>{trashFolder(home_)};
  std::vector<const HeldTrash*> trashes;
  for (const fs::path& directory : directories) {
    std::error_code error;
    if (const HeldTrash* trash = opened(directory, error)) trashes.push_back(trash);
  }
  return trashes;
}

bool isInsideTrash(const fs::path& url, const fs::path& home, TrashKind kind) {
  return kind == TrashKind::freedesktop ? isInFreedesktopTrash(url, home) : isInside(url, trashFolder(home));
}

}  // namespace tidemark
