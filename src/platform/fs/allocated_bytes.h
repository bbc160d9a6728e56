// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace tidemark {

// The bytes the item takes on disk, what removing it frees: st_blocks counts
// 512-byte units whatever the file system's block size.
inline std::int64_t allocatedBytesOf(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

}  // namespace tidemark
