// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <system_error>

namespace tidemark {

// Refusals of this program's own file operations that no system error names.
enum class FileProblem {
  trashIsLink = 1,
  trashNotFolder,
  trashNotOwned,
  itemReplaced,
  itemMovedAway,
  partMovedAway,
  otherFileSystem,
  noVolumeTrash,
  diskNotConnected,
  readOnlyVolume,
  trashDirectoryIsLink,
  trashFilesIsLink,
  trashInfoIsLink,
  stopped,
};

const std::error_category& fileProblemCategory();

inline std::error_code make_error_code(FileProblem problem) {
  return {static_cast<int>(problem), fileProblemCategory()};
}

}  // namespace tidemark

template <>
struct std::is_error_code_enum<tidemark::FileProblem> : std::true_type {};
