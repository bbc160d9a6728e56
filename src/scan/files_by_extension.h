// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stop_token>
#include <vector>

#include "rules/category_rule.h"
#include "rules/cleanup_item.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// Files (and packages, measured whole) below `root` whose extension is one of
// the rule's, compared without regard to case, in the order the walk meets
// them. Hidden items and package contents are never looked at, nor `fenced`
// folders entered. Unfiltered and unsorted. Walked and measured on every
// thread of `pool`; folders that cannot be read are noted in `unreadable`
// when given.
std::vector<CleanupItem> filesByExtension(const std::filesystem::path& root, const CategoryRule& rule,
                                          const std::filesystem::path& home, std::stop_token stop = {},
                                          WorkPool* pool = nullptr, UnreadableFolderLog* unreadable = nullptr,
                                          const std::vector<std::filesystem::path>& fenced = {});

}  // namespace tidemark
