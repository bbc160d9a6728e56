// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/drop_review.h"

namespace tidemark {

std::int64_t DropGroup::totalSize() const {
  std::int64_t total = 0;
  // Counts every entry, ticked or not; selectedSize() is the one that follows the user's choice.
  for (const DropEntry& entry : entries) total += entry.item.size;
  return total;
}

std::vector<DropGroup> DropReview::appGroups() const {
  std::vector<DropGroup> apps;
  for (const DropGroup& group : groups) {
    // The groups are copied, so changing the result leaves the review as it is.
    if (group.appURL) apps.push_back(group);
  }
  return apps;
}

std::vector<DropEntry> DropReview::allEntries() const {
  std::vector<DropEntry> entries;
  for (const DropGroup& group : groups) entries.insert(entries.end(), group.entries.begin(), group.entries.end());
  return entries;
}

std::set<std::filesystem::path> DropReview::preselectedURLs() const {
  std::set<std::filesystem::path> urls;
  for (const DropGroup& group : groups) {
    for (const DropEntry& entry : group.entries) {
      // Being a set, it holds a path once even if two groups list it.
      if (entry.isPreselected) urls.insert(entry.item.url);
    }
  }
  return urls;
}

std::int64_t DropReview::selectedSize(const std::set<std::filesystem::path>& selection) const {
  std::int64_t total = 0;
  for (const DropGroup& group : groups) {
    for (const DropEntry& entry : group.entries) {
      // Entries are matched by exact path, and a selected path that the review lacks adds nothing.
      // With entries of 100 and 50 bytes and only the second selected, the total is 50.
      if (selection.contains(entry.item.url)) total += entry.item.size;
    }
  }
  return total;
}

}  // namespace tidemark
