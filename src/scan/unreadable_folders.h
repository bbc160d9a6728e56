// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace tidemark {

// The folders a scan could not read: some of them by name, and how many in all.
struct UnreadableFolders {
  std::vector<std::filesystem::path> paths;  // sorted bytewise
  std::size_t count = 0;                     // at least paths.size()
};

// How many unreadable folders a scan keeps by name; the rest are only counted.
inline constexpr std::size_t kKeptUnreadableFolders = 300;

// True for a failure to open or list a folder that says it cannot be read
// (permission denied, an I/O error, no descriptors left), false for one that
// went away or was replaced by a file or a link while the scan ran.
bool isUnreadableFolderError(int error);

// Gathers the folders the walks of one scan could not read, from any number
// of threads; a folder met by several walks counts once. Memory stays small
// however many there are: past the first `keep` only a hash of each is held.
class UnreadableFolderLog {
 public:
  explicit UnreadableFolderLog(std::size_t keep = kKeptUnreadableFolders) : keep_(keep) {}

  void add(const std::filesystem::path& folder);
  // add, when `error` (an errno value) says the folder cannot be read.
  void addFailure(const std::filesystem::path& folder, int error);

  UnreadableFolders folders() const;

 private:
  const std::size_t keep_;
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> kept_;
  std::unordered_set<std::size_t> seen_;
};

}  // namespace tidemark
