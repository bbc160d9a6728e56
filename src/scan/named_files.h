// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

// One item for each of `files` that is a regular file now (never a folder nor
// a link), measured, with the folder it lies in and its day as the detail.
std::vector<CleanupItem> namedFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& home);

}  // namespace tidemark
