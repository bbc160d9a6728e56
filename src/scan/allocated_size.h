// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

namespace tidemark {

// Allocated bytes of a file, or of every regular file below a folder (hidden
// files and package contents included, file systems mounted inside it not).
// Links are never followed nor counted.
// 0 when nothing can be measured; a stop request returns the total so far.
std::int64_t allocatedSize(const std::filesystem::path& url, std::stop_token stop = {});

class WorkPool;

class UnreadableFolderLog;

// allocatedSize of each url, measured on every thread of `pool` at once.
// Folders that cannot be read are noted in `unreadable` when given.
std::vector<std::int64_t> allocatedSizes(const std::vector<std::filesystem::path>& urls, std::stop_token stop,
                                         WorkPool& pool, UnreadableFolderLog* unreadable = nullptr);

// True only when the item itself (not a link's target) belongs to getuid().
bool isOwnedByCurrentUser(const std::filesystem::path& url);

}  // namespace tidemark
