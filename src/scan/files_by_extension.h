#pragma once

#include <filesystem>
#include <stop_token>
#include <vector>

#include "rules/category_rule.h"
#include "rules/cleanup_item.h"

namespace tidemark {

// Files (and packages, measured whole) below `root` whose extension is one of
// the rule's, compared without regard to case. Hidden items and package
// contents are never looked at. Unfiltered and unsorted.
std::vector<CleanupItem> filesByExtension(const std::filesystem::path& root, const CategoryRule& rule,
                                          const std::filesystem::path& home, std::stop_token stop = {});

}  // namespace tidemark
