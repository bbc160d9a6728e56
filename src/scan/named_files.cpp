// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/named_files.h"

#include <sys/stat.h>

#include "platform/fs/allocated_bytes.h"
#include "scan/item_detail.h"

namespace tidemark {

// Checks each listed path on its own, without a walk, and makes items in the order of the list; a
// path listed twice gives two items.
std::vector<CleanupItem> namedFiles(const std::vector<std::filesystem::path>& files,
                                    const std::filesystem::path& home) {
  std::vector<CleanupItem> items;
  for (const std::filesystem::path& file : files) {
    struct stat st {};
    // lstat looks at a link itself, so a link to a regular file is skipped, as is a missing path.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::int64_t size = allocatedBytesOf(st);
    items.push_back({file, file.filename().string(), size, fileDetail(file, home, modificationTime(file)),
                     CleanupScope::standard()});
  }
  return items;
}

}  // namespace tidemark
