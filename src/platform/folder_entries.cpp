/*
 * Lists one folder without descending into subfolders; an error partway ends the loop and keeps
 * the names already read.
 */
#include "platform/folder_entries.h"

namespace tidemark {

std::vector<std::string> entryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace tidemark
