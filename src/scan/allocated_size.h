#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>

namespace tidemark {

// Allocated bytes of a file, or of every regular file below a folder (hidden
// files and package contents included). Links are never followed nor counted.
// 0 when nothing can be measured; a stop request returns the total so far.
std::int64_t allocatedSize(const std::filesystem::path& url, std::stop_token stop = {});

// True only when the item itself (not a link's target) belongs to getuid().
bool isOwnedByCurrentUser(const std::filesystem::path& url);

}  // namespace tidemark
