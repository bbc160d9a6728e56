// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/follow_up_text.h"

#include <QCoreApplication>

#include "format/byte_count.h"
#include "format/number_text.h"
#include "model/category_text.h"

namespace tidemark {

namespace {

// Turns what a removal or a restore did into a headline and a list of notes. For a removal, the
// counts of whole and partial deletions choose the headline, and the notes tell partial deletions
// first, then places left alone, then the failures not told yet. For a restore, items that came
// back incomplete precede those that could not be put back. A note carries its failure where one
// still stands, and none where the item was left alone or came back incomplete.
QString number(std::int64_t value) { return QString::fromStdString(formatInteger(value)); }
QString bytes(std::int64_t value) { return QString::fromStdString(formatByteCount(value)); }

QString deletedSentence(std::size_t whole, std::size_t partly, std::int64_t freed) {
  const auto wholeCount = static_cast<std::int64_t>(whole);
  const auto partlyCount = static_cast<std::int64_t>(partly);
  // Both strings go into one arg call, so a percent sign inside the first is not taken for a place
  // marker.
  if (partly == 0) return Tidemark::tr("Deleted %1 for good; %2 freed.").arg(itemCountText(wholeCount), bytes(freed));
  if (whole == 0) return Tidemark::tr("Deleted part of %1; %2 freed.").arg(itemCountText(partlyCount), bytes(freed));
  // Reached only with both counts above zero: 3 and 2 give "Deleted 3 items for good and part of 2
  // more".
  return Tidemark::tr("Deleted %1 for good and part of %2 more; %3 freed.")
      .arg(itemCountText(wholeCount), number(partlyCount), bytes(freed));
}

QString leftAloneText(LeftAlone::Why why) {
  return why == LeftAlone::Why::otherFileSystem ? Tidemark::tr("on another file system")
                                                : Tidemark::tr("moved out of the Trash while it was being deleted");
}

}  // namespace

QString itemCountText(std::int64_t count) {
  return count == 1 ? Tidemark::tr("1 item") : Tidemark::tr("%1 items").arg(number(count));
}

QString filesAndFoldersText(std::int64_t count) {
  return count == 1 ? Tidemark::tr("1 file or folder") : Tidemark::tr("%1 files and folders").arg(number(count));
}

QString nothingToDeleteText() {
  return Tidemark::tr("Nothing to delete: nothing that %1 moved to the Trash is still there.").arg(appDisplayName());
}

FollowUpText describeRemoval(const TrashRemoval& removal) {
  const std::size_t whole = removal.removed.size();
  const std::size_t partly = removal.partlyRemoved.size();
  FollowUpText said;
  // Relies on a partly deleted item having its failure in failures as well, which keeps a purely
  // partial removal out of this branch. With no deletions and two failures the next branch is
  // taken instead.
  if (whole == 0 && removal.failures.empty()) {
    said.headline = nothingToDeleteText();
  } else if (whole == 0 && partly == 0) {
    said.headline = Tidemark::tr("Nothing was deleted.");
  } else {
    said.headline = deletedSentence(whole, partly, removal.freedBytes);
  }
  // A partly deleted item's failure is told with it, not once more.
  std::vector<CleanupFailure> untouched = removal.failures;
  for (const PartlyRemoved& part : removal.partlyRemoved) {
    // The rest may have left the Trash meanwhile (taken back, say): then it is kept, not left over.
    const QString what =
        part.restMovedAway
            ? Tidemark::tr("%1 in %2; the rest was moved out of the Trash while it was being deleted, and kept")
            : Tidemark::tr("%1 in %2; the rest is still in the Trash");
    // When the rest was moved away the note carries no failure, as nothing of the item is left in
    // the Trash to delete.
    said.notes.push_back(
        {part.failure.path, Tidemark::tr("Partly deleted"),
         what.arg(bytes(part.removedBytes), filesAndFoldersText(static_cast<std::int64_t>(part.removedCount))),
         part.restMovedAway ? std::nullopt : std::optional<CleanupFailure>(part.failure)});
    // Works on the copy, so removal keeps its full list; what remains afterwards are the failures
    // of items not deleted even in part.
    std::erase(untouched, part.failure);
  }
  for (const LeftAlone& place : removal.leftAlone) {
    said.notes.push_back({place.place.string(), Tidemark::tr("Left alone"), leftAloneText(place.why)});
  }
  for (const CleanupFailure& failure : untouched)
    said.notes.push_back({failure.path, Tidemark::tr("Could not delete"), {}, failure});
  return said;
}

FollowUpText describeRestore(const RestoreOutcome& outcome) {
  FollowUpText said;
  said.headline = outcome.restoredCount == 0 ? Tidemark::tr("Nothing was put back.")
                                             : Tidemark::tr("Put back %1.").arg(itemCountText(outcome.restoredCount));
  // These items did come back, so they are told without a failure, unlike the ones below.
  for (const std::string& path : outcome.incomplete) {
    said.notes.push_back(
        {path, Tidemark::tr("Came back incomplete"), Tidemark::tr("part of it had been deleted for good")});
  }
  for (const CleanupFailure& failure : outcome.failures) {
    said.notes.push_back({failure.path, Tidemark::tr("Could not put back"), {}, failure});
  }
  return said;
}

}  // namespace tidemark
