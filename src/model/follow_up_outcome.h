// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "clean/cleaner.h"

namespace tidemark {

// What one Undo or one removal from the Trash did, as the screens tell it:
// the cleaner's whole outcome, and the entries it did not finish.
struct FollowUpOutcome {
  enum class Kind { restore, removal };

  Kind kind = Kind::restore;
  RestoreOutcome restore;  // of a restore
  TrashRemoval removal;    // of a removal
  // The entries whose trashed copies are still in the Trash afterwards, in
  // whole or in part, each with the size of what is left of it: what a
  // retry acts on.
  std::vector<CleanupLogEntry> left;

  std::int64_t bytesLeft() const;
  // Nothing failed, nothing was left alone and nothing came back incomplete.
  bool isComplete() const;
};

// Built from the entries a follow-up was handed and what the cleaner did
// with them. Reads the Trash: run off the window's thread.
FollowUpOutcome restoreFollowUp(const std::vector<CleanupLogEntry>& entries, RestoreOutcome outcome);
FollowUpOutcome removalFollowUp(const std::vector<CleanupLogEntry>& entries, TrashRemoval removal);

// Gives each partly deleted entry the size of what is left of it: its
// recorded size is that of the whole item.
void measurePartlyDeleted(std::vector<CleanupLogEntry>& entries);

}  // namespace tidemark
