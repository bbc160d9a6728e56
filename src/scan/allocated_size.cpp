#include "scan/allocated_size.h"

#include <sys/stat.h>
#include <unistd.h>

#include "scan/tree_walk.h"

namespace tidemark {

std::int64_t allocatedSize(const std::filesystem::path& url, std::stop_token stop) {
  struct stat st {};
  if (::lstat(url.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return 0;
  if (!S_ISDIR(st.st_mode)) return static_cast<std::int64_t>(st.st_blocks) * 512;
  std::int64_t total = 0;
  walkTree(url, {}, std::move(stop), [&total](const WalkEntry& entry) {
    if (entry.isRegularFile()) total += entry.allocatedBytes();
    return WalkAction::proceed;
  });
  return total;
}

bool isOwnedByCurrentUser(const std::filesystem::path& url) {
  struct stat st {};
  return ::lstat(url.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

}  // namespace tidemark
