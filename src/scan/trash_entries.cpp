// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/trash_entries.h"

#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/home_trashes.h"
#include "scan/allocated_size.h"
#include "scan/item_detail.h"
#include "scan/item_walk.h"

namespace tidemark {

namespace fs = std::filesystem;

// Works in two passes: the loops first collect items marked as not measured, then one measureItems
// call handles the whole list. A stop request during collection returns the items gathered so far,
// still unmeasured.
std::vector<CleanupItem> freedesktopTrashItems(const fs::path& home, std::stop_token stop, WorkPool* pool,
                                               UnreadableFolderLog* unreadable) {
  std::vector<CleanupItem> items;
  HomeTrashes trashes(home, TrashKind::freedesktop);
  for (const HeldTrash* trash : trashes.all()) {
    for (const TrashEntry& entry : trashEntries(*trash)) {
      if (stop.stop_requested()) return items;
      const fs::path url = trash->path() / entry.name;
      if (!isOwnedByCurrentUser(url)) continue;
      const std::optional<fs::path>& original = entry.originalPath;
      std::optional<std::string> detail;
      // The url must stay the place inside the trash, while the label comes from the original
      // path: "a.2" trashed from "docs/a" is shown as "a".
      if (original) detail = fileDetail(*original, home, std::nullopt);
      const std::string name = original ? original->filename().string() : entry.name;
      items.push_back({url, name, kNotMeasured, std::move(detail), CleanupScope::standard()});
    }
  }
  measureItems(items, std::move(stop), pool, unreadable);
  return items;
}

}  // namespace tidemark
