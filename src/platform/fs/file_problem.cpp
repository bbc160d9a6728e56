// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/file_problem.h"

#include <string>

namespace tidemark {

namespace {

// Gives the program's own refusals the form of a std::error_code, so callers handle them like
// system errors. A FileProblem becomes its number plus the one category object, and message turns
// that number back into the text shown to the user. Numbers start at 1 because 0 in an error_code
// means no error.
class FileProblemCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "tidemark.file"; }

  // Whole sentences: they are shown as the reason of a failed item.
  std::string message(int value) const override {
    // There is no default case, so a compiler that checks switches over enums can report a new
    // FileProblem left without a sentence. For example, 4 gives the sentence of itemReplaced.
    switch (static_cast<FileProblem>(value)) {
      case FileProblem::trashIsLink: return "~/.Trash is a symbolic link, not a folder of yours";
      case FileProblem::trashNotFolder: return "~/.Trash is not a folder";
      case FileProblem::trashNotOwned: return "~/.Trash belongs to another user";
      case FileProblem::itemReplaced: return "the item there is no longer the one moved to the Trash";
      case FileProblem::itemMovedAway: return "the item was moved elsewhere while it was being deleted";
      case FileProblem::partMovedAway: return "a folder inside it was moved elsewhere while it was being deleted";
      case FileProblem::otherFileSystem: return "a folder inside it is on another file system";
      case FileProblem::noVolumeTrash:
        return "its file system has no Trash of yours and none could be made there; it was left in place, "
               "as nothing is copied to the Trash of another file system";
      case FileProblem::diskNotConnected: return "on a disk that is not connected";
      case FileProblem::readOnlyVolume:
        return "it is on a read-only file system, where no Trash can be made; it was left in place";
      case FileProblem::trashDirectoryIsLink: return "its Trash folder is a symbolic link, not a folder of yours";
      case FileProblem::trashFilesIsLink:
        return "the folder \"files\" of its Trash is a symbolic link, not a folder of yours";
      case FileProblem::trashInfoIsLink:
        return "the folder \"info\" of its Trash is a symbolic link, not a folder of yours";
      case FileProblem::stopped: return "the removal was stopped";
    }
    // Reached for a number that matches no enumerator, such as 0 or 15.
    return "unknown problem";
  }
};

}  // namespace

// Error codes compare categories by address, so every caller must get this same object; it is
// built on the first call.
const std::error_category& fileProblemCategory() {
  static const FileProblemCategory category;
  return category;
}

}  // namespace tidemark
