// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/allocated_size.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/fs/allocated_bytes.h"
#include "scan/tree_walk.h"
#include "scan/work_pool.h"

namespace tidemark {

namespace {

// The size of anything that is not a folder; none for a folder, whose size
// takes a walk.
std::optional<std::int64_t> sizeWithoutWalk(const std::filesystem::path& url) {
  struct stat st {};
  if (::lstat(url.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return 0;
  if (!S_ISDIR(st.st_mode)) return allocatedBytesOf(st);
  return std::nullopt;
}

// What the removal of the item would free: it never leaves the file system
// it starts on, so neither does the measure.
WalkOptions sizeWalk(UnreadableFolderLog* unreadable = nullptr) {
  WalkOptions options;
  options.oneFileSystem = true;
  options.unreadable = unreadable;
  return options;
}

WalkAction addFileSize(const WalkEntry& entry, std::int64_t& total) {
  if (entry.isRegularFile()) total += entry.allocatedBytes();
  return WalkAction::proceed;
}

}  // namespace

std::int64_t allocatedSize(const std::filesystem::path& url, std::stop_token stop) {
  if (const auto size = sizeWithoutWalk(url)) return *size;
  std::int64_t total = 0;
  walkTree(url, sizeWalk(), std::move(stop), [&total](const WalkEntry& entry) { return addFileSize(entry, total); });
  return total;
}

std::vector<std::int64_t> allocatedSizes(const std::vector<std::filesystem::path>& urls, std::stop_token stop,
                                         WorkPool& pool, UnreadableFolderLog* unreadable) {
  std::vector<std::int64_t> sizes(urls.size(), 0);
  pool.forEach(urls.size(), [&](std::size_t i) {
    if (const auto size = sizeWithoutWalk(urls[i])) {
      sizes[i] = *size;
      return;
    }
    walkTreeGathering<std::int64_t>(urls[i], sizeWalk(unreadable), stop, pool, addFileSize,
                                    [&sizes, i](std::int64_t share) { sizes[i] += share; });
  });
  return sizes;
}

bool isOwnedByCurrentUser(const std::filesystem::path& url) {
  struct stat st {};
  return ::lstat(url.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

}  // namespace tidemark
