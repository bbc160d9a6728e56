// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ios_backups.h"

#include "format/date_text.h"
#include "platform/apps/property_list.h"
#include "scan/allocated_size.h"
#include "scan/item_detail.h"
#include "scan/item_walk.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// The backup's item, its size still to be measured.
std::optional<CleanupItem> describedBackup(const fs::path& backup, std::stop_token stop) {
  if (stop.stop_requested()) return std::nullopt;
  // The folder's own name stands unless the property list gives a device name, so a backup without
  // a readable Info.plist is still listed, with no detail.
  std::string name = backup.filename().string();
  std::vector<std::string> detail;
  const auto info = PropertyList::fromFile(backup / "Info.plist");
  if (info && info->isDictionary()) {
    if (auto device = info->string("Device Name")) name = std::move(*device);
    if (auto product = info->string("Product Name")) detail.push_back(std::move(*product));
    if (const auto date = info->date("Last Backup Date")) detail.push_back(formatMediumDate(*date));
  }
  return CleanupItem{backup, std::move(name), kNotMeasured, joinedDetail(detail), CleanupScope::standard()};
}

}  // namespace

std::vector<CleanupItem> iOSBackups(const fs::path& root, std::stop_token stop, WorkPool* pool,
                                    UnreadableFolderLog* unreadable) {
  std::vector<CleanupItem> items;
  std::error_code ec;
  // The error code keeps the iteration from throwing: a root that cannot be opened gives an empty
  // list, and a failure midway ends the loop with the items found so far.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // After a stop request each remaining entry yields nothing, so the list stops growing.
    if (auto item = describedBackup(it->path(), stop)) items.push_back(std::move(*item));
  }
  measureItems(items, std::move(stop), pool, unreadable);
  return items;
}

std::optional<CleanupItem> backupItem(const fs::path& backup, std::stop_token stop) {
  auto item = describedBackup(backup, stop);
  // A stop during the walk still returns the item, with the total reached by then as its size.
  if (item) item->size = allocatedSize(backup, std::move(stop));
  return item;
}

}  // namespace tidemark
