// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/unreadable_folders.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>

namespace tidemark {

// Decides which errno values count as unreadable, and keeps a thread-shared log of such folders,
// deduplicated by path hash, that is read back as a sorted snapshot.
bool isUnreadableFolderError(int error) { return error != ENOENT && error != ENOTDIR && error != ELOOP && error != 0; }

void UnreadableFolderLog::add(const std::filesystem::path& folder) {
  const std::size_t hash = std::hash<std::string_view>{}(folder.native());
  const std::lock_guard lock(mutex_);
  if (!seen_.insert(hash).second) return;
  // The hash set supplies the count, so with keep_ at 2, three different folders give two paths
  // and a count of 3.
  if (kept_.size() < keep_) kept_.push_back(folder);
}

void UnreadableFolderLog::addFailure(const std::filesystem::path& folder, int error) {
  if (isUnreadableFolderError(error)) add(folder);
}

UnreadableFolders UnreadableFolderLog::folders() const {
  UnreadableFolders result;
  {
    const std::lock_guard lock(mutex_);
    result.paths = kept_;
    result.count = seen_.size();
  }
  std::sort(result.paths.begin(), result.paths.end(),
            [](const auto& a, const auto& b) { return a.native() < b.native(); });
  return result;
}

}  // namespace tidemark
