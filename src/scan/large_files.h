// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// Regular files below `root` of at least `threshold` allocated bytes, in the
// order the walk meets them. Hidden items and package contents are never
// looked at, nor `fenced` folders entered. Unfiltered and unsorted. Walked on
// every thread of `pool`; folders that cannot be read are noted in
// `unreadable` when given.
std::vector<CleanupItem> largeFiles(const std::filesystem::path& root, std::int64_t threshold,
                                    const std::filesystem::path& home, std::stop_token stop = {},
                                    WorkPool* pool = nullptr, UnreadableFolderLog* unreadable = nullptr,
                                    const std::vector<std::filesystem::path>& fenced = {});

}  // namespace tidemark
