// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/own_trash_entry.h"

#include <algorithm>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"

namespace tidemark {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// The DeletionDates an older record's move may have written. The info file
// is dated just before the rename that gives the identity its change time;
// the two clocks are read a moment apart.
std::vector<std::string> possibleDates(const CleanupLogEntry& entry,
                                       std::optional<std::chrono::system_clock::time_point> date) {
  std::vector<std::string> dates;
  if (date) dates.push_back(trashInfoDate(std::chrono::system_clock::to_time_t(*date)));
  if (entry.trashedIdentity) {
    const std::time_t moved = static_cast<std::time_t>(entry.trashedIdentity->changeTime / kNanosPerSecond);
    for (std::time_t second = moved - 2; second <= moved + 1; ++second) dates.push_back(trashInfoDate(second));
  }
  return dates;
}

bool isOlderRecordsEntry(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                         std::optional<std::chrono::system_clock::time_point> date) {
  const std::optional<WrittenTrashInfo> info = infoFileOf(trash, name);
  if (!info || info->path != recordedPathIn(trash, entry.originalPath)) return false;
  const std::vector<std::string> dates = possibleDates(entry, date);
  return std::find(dates.begin(), dates.end(), info->deletionDate) != dates.end();
}

}  // namespace

bool isOwnTrashEntry(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                     std::optional<std::chrono::system_clock::time_point> date) {
  if (trash.infoFd() < 0) return true;
  const auto& directory = trash.directoryIdentity();
  if (entry.trashDirectory && (!directory || !entry.trashDirectory->matches(*directory))) return false;
  if (entry.infoFile) return isInfoFileStill(trash, name, *entry.infoFile);
  return isOlderRecordsEntry(entry, trash, name, date);
}

CleanupLogEntry entryIn(const CleanupLogEntry& entry, const HeldTrash& trash) {
  CleanupLogEntry here = entry;
  // Only the very trash directory the entry went to, found elsewhere: any
  // other path (deeper in a trash, below a link there) stays as it is, for
  // the checks to refuse.
  const auto& directory = trash.directoryIdentity();
  if (!entry.trashedPath || !entry.trashDirectory || !directory || !entry.trashDirectory->matches(*directory)) {
    return here;
  }
  const std::filesystem::path recorded = standardized(*entry.trashedPath);
  if (recorded.parent_path() == trash.path() || recorded.parent_path().filename() != "files") return here;
  here.trashedPath = (trash.path() / recorded.filename()).string();
  here.originalPath = originalPathIn(trash, recorded.parent_path().parent_path(), entry.originalPath).string();
  return here;
}

}  // namespace tidemark
