// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/follow_up_outcome.h"

#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>

#include "platform/fs/paths.h"
#include "scan/allocated_size.h"

namespace tidemark {

namespace {

namespace fs = std::filesystem;

// Whether something is still at the entry's place in the Trash: an entry
// whose copy is gone has nothing left to retry.
bool copyStillThere(const CleanupLogEntry& entry) {
  std::error_code error;
  // symlink_status does not follow links, so a trashed link whose target is missing still counts
  // as there. The error code overload keeps a failed look from throwing.
  return entry.trashedPath && fs::exists(fs::symlink_status(*entry.trashedPath, error));
}

// Serves as the key for matching entries, so both sides of a comparison must go through it.
std::string placeInTrash(const CleanupLogEntry& entry) { return entry.trashedPath.value_or(entry.originalPath); }

}  // namespace

std::int64_t FollowUpOutcome::bytesLeft() const {
  std::int64_t total = 0;
  for (const CleanupLogEntry& entry : left) total += entry.size;
  return total;
}

bool FollowUpOutcome::isComplete() const {
  return kind == Kind::restore ? restore.failures.empty() && restore.incomplete.empty()
                               : removal.failures.empty() && removal.leftAlone.empty();
}

FollowUpOutcome restoreFollowUp(const std::vector<CleanupLogEntry>& entries, RestoreOutcome outcome) {
  // A failure names the entry's original place, standardized.
  std::set<std::string> failed;
  // The paths are collected before outcome is moved into the result below.
  for (const CleanupFailure& failure : outcome.failures) failed.insert(failure.path);
  FollowUpOutcome followUp{FollowUpOutcome::Kind::restore, std::move(outcome), {}, {}};
  for (const CleanupLogEntry& entry : entries) {
    if (failed.contains(standardized(entry.originalPath).string()) && copyStillThere(entry)) {
      followUp.left.push_back(entry);
    }
  }
  measurePartlyDeleted(followUp.left);
  return followUp;
}

FollowUpOutcome removalFollowUp(const std::vector<CleanupLogEntry>& entries, TrashRemoval removal) {
  FollowUpOutcome followUp{FollowUpOutcome::Kind::removal, {}, std::move(removal), {}};
  // By place in the Trash: a removal may take a hundred thousand entries.
  std::unordered_set<std::string> removed;
  // Reads the moved-in removal through followUp, since the parameter has been emptied into it.
  for (const CleanupLogEntry& entry : followUp.removal.removed) removed.insert(placeInTrash(entry));
  std::unordered_set<std::string> partly;
  for (const PartlyRemoved& part : followUp.removal.partlyRemoved) partly.insert(placeInTrash(part.entry));
  // Takes a copy, because the flag and the size are changed for the retry while the caller's
  // entries stay as they were.
  for (CleanupLogEntry entry : entries) {
    const std::string place = placeInTrash(entry);
    if (removed.contains(place) || !copyStillThere(entry)) continue;
    // An entry partly deleted by an earlier removal keeps its flag even when this one took nothing
    // from it.
    entry.partlyDeleted = entry.partlyDeleted || partly.contains(place);
    followUp.left.push_back(std::move(entry));
  }
  // Has to follow the loop, as only flagged entries are measured.
  measurePartlyDeleted(followUp.left);
  return followUp;
}

void measurePartlyDeleted(std::vector<CleanupLogEntry>& entries) {
  for (CleanupLogEntry& entry : entries) {
    // An entry recorded at 10 MB with 4 MB left in the Trash becomes 4 MB, and bytesLeft then adds
    // 4.
    if (entry.partlyDeleted && entry.trashedPath) entry.size = allocatedSize(*entry.trashedPath);
  }
}

}  // namespace tidemark
