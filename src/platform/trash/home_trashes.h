// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/trash/trash.h"
#include "platform/trash/trash_kind.h"

namespace tidemark {

// The Trash of one home, of either kind, opened (never made) as it is asked
// for and then held: the home's ".Trash", or the trash directories of the
// FreeDesktop Trash.
class HomeTrashes {
 public:
  HomeTrashes(std::filesystem::path home, TrashKind kind) : home_(std::move(home)), kind_(kind) {}

  // The trash whose items folder is the folder holding `trashedPath` (for a
  // home's ".Trash", that one whatever the path); null, with `error` saying
  // why, when it is none of the home's trashes or cannot be used.
  const HeldTrash* holding(const std::filesystem::path& trashedPath, std::error_code& error);

  // The trash holding an entry that went to `trashedPath` in the trash
  // directory `recorded` (an older record knows none): the directory it
  // went to, even below a data home the environment no longer names, while
  // it is still that directory; else that same directory of its file
  // system mounted elsewhere now. Null, with `error` saying why,
  // FileProblem::diskNotConnected when that file system is not mounted.
  const HeldTrash* holdingRecorded(const std::filesystem::path& trashedPath,
                                   const std::optional<TrashDirectoryIdentity>& recorded, std::error_code& error);

  // Every trash of the home that is there and can be used.
  std::vector<const HeldTrash*> all();

  TrashKind kind() const { return kind_; }

 private:
  const HeldTrash* opened(const std::filesystem::path& directory, std::error_code& error,
                          HeldTrash::Opening opening = HeldTrash::Opening::existing);
  const HeldTrash* mountedElsewhere(const std::filesystem::path& directory, const TrashDirectoryIdentity& recorded,
                                    std::error_code& error);
  // The local volumes mounted now, each with its file system's id.
  const std::vector<std::pair<std::filesystem::path, std::string>>& volumes();

  std::filesystem::path home_;
  TrashKind kind_;
  std::map<std::pair<std::filesystem::path, HeldTrash::Opening>, std::pair<std::optional<HeldTrash>, std::error_code>>
      held_;
  std::optional<std::vector<std::pair<std::filesystem::path, std::string>>> volumes_;
};

// Whether `url` lies inside a trash of `home` of the kind `kind`, by its path.
bool isInsideTrash(const std::filesystem::path& url, const std::filesystem::path& home, TrashKind kind);

}  // namespace tidemark
