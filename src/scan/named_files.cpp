/*
 * Makes items from a fixed list of paths, silently leaving out those that are missing or not
 * regular files.
 */
#include "scan/named_files.h"

#include <sys/stat.h>

#include "scan/item_detail.h"

namespace tidemark {

std::vector<CleanupItem> namedFiles(const std::vector<std::filesystem::path>& files,
                                    const std::filesystem::path& home) {
  std::vector<CleanupItem> items;
  for (const std::filesystem::path& file : files) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // st_blocks counts units of 512 bytes on Linux, whatever the file system's block size: 8
    // blocks are 4096 bytes.
    const std::int64_t size = static_cast<std::int64_t>(st.st_blocks) * 512;
    items.push_back({file, file.filename().string(), size, fileDetail(file, home, modificationTime(file)),
                     CleanupScope::standard()});
  }
  return items;
}

}  // namespace tidemark
