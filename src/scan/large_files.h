#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

// Regular files below `root` of at least `threshold` allocated bytes. Hidden
// items and package contents are never looked at. Unfiltered and unsorted.
std::vector<CleanupItem> largeFiles(const std::filesystem::path& root, std::int64_t threshold,
                                    const std::filesystem::path& home, std::stop_token stop = {});

}  // namespace tidemark
