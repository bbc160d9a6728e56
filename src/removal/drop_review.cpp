#include "removal/drop_review.h"

namespace tidemark {

std::vector<DropGroup> DropReview::appGroups() const {
  std::vector<DropGroup> apps;
  for (const DropGroup& group : groups) {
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
      if (entry.isPreselected) urls.insert(entry.item.url);
    }
  }
  return urls;
}

}  // namespace tidemark
