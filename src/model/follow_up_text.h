// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clean/cleaner.h"

namespace tidemark {

// The words for what a follow-up on trashed items did (an Undo, a removal
// from the Trash), shared by the window and the command line so that both
// say the same.

// "1 item", "2 items".
QString itemCountText(std::int64_t count);
// "1 file or folder", "2 files and folders".
QString filesAndFoldersText(std::int64_t count);

// One item the follow-up could not carry out in full.
struct FollowUpNote {
  std::string path;  // as the cleaner named it
  QString label;     // what became of it: "Partly deleted", "Could not put back", …
  QString detail;    // more about it, without the reason; may be empty
  std::optional<CleanupFailure> failure = std::nullopt;  // why, when something failed

  bool operator==(const FollowUpNote&) const = default;
};

struct FollowUpText {
  QString headline;  // "Deleted 2 items for good and part of 1 more; 7 MB freed."
  // What was partly done, left alone or not done at all, in that order.
  std::vector<FollowUpNote> notes;
};

FollowUpText describeRemoval(const TrashRemoval& removal);
FollowUpText describeRestore(const RestoreOutcome& outcome);

// Said when nothing this program moved to the Trash is still there.
QString nothingToDeleteText();

}  // namespace tidemark
