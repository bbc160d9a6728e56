#include "model/follow_up_text.h"

#include <QCoreApplication>


#include "format/byte_count.h"
#include "format/number_text.h"
#include "model/category_text.h"

namespace tidemark {

namespace {

QString text(const char* english) { return QCoreApplication::translate(kTextContext, english); }
QString number(std::int64_t value) { return QString::fromStdString(formatInteger(value)); }
QString bytes(std::int64_t value) { return QString::fromStdString(formatByteCount(value)); }

QString deletedSentence(std::size_t whole, std::size_t partly, std::int64_t freed) {
  const auto wholeCount = static_cast<std::int64_t>(whole);
  const auto partlyCount = static_cast<std::int64_t>(partly);
  if (partly == 0) return text("Deleted %1 for good; %2 freed.").arg(itemCountText(wholeCount), bytes(freed));
  if (whole == 0) return text("Deleted part of %1; %2 freed.").arg(itemCountText(partlyCount), bytes(freed));
  return text("Deleted %1 for good and part of %2 more; %3 freed.")
      .arg(itemCountText(wholeCount), number(partlyCount), bytes(freed));
}

QString leftAloneText(LeftAlone::Why why) {
  return why == LeftAlone::Why::otherFileSystem ? text("on another file system")
                                                : text("moved out of the Trash while it was being deleted");
}

}  // namespace

QString itemCountText(std::int64_t count) { return count == 1 ? text("1 item") : text("%1 items").arg(number(count)); }

QString filesAndFoldersText(std::int64_t count) {
  return count == 1 ? text("1 file or folder") : text("%1 files and folders").arg(number(count));
}

QString nothingToDeleteText() {
  return text("Nothing to delete: nothing that %1 moved to the Trash is still there.").arg(appDisplayName());
}

FollowUpText describeRemoval(const TrashRemoval& removal) {
  const std::size_t whole = removal.removed.size();
  const std::size_t partly = removal.partlyRemoved.size();
  FollowUpText said;
  if (whole == 0 && removal.failures.empty()) {
    said.headline = nothingToDeleteText();
  } else if (whole == 0 && partly == 0) {
    said.headline = text("Nothing was deleted.");
  } else {
    said.headline = deletedSentence(whole, partly, removal.freedBytes);
  }
  // A partly deleted item's failure is told with it, not once more.
  std::vector<CleanupFailure> untouched = removal.failures;
  for (const PartlyRemoved& part : removal.partlyRemoved) {
    // The rest may have left the Trash meanwhile (taken back, say): then it is kept, not left over.
    const QString what = part.restMovedAway
                             ? text("%1 in %2; the rest was moved out of the Trash while it was being deleted, and kept")
                             : text("%1 in %2; the rest is still in the Trash");
    said.notes.push_back(
        {part.failure.path, text("Partly deleted"),
         what.arg(bytes(part.removedBytes), filesAndFoldersText(static_cast<std::int64_t>(part.removedCount))),
         part.restMovedAway ? std::nullopt : std::optional<CleanupFailure>(part.failure)});
    std::erase(untouched, part.failure);
  }
  for (const LeftAlone& place : removal.leftAlone) {
    said.notes.push_back({place.place.string(), text("Left alone"), leftAloneText(place.why)});
  }
  for (const CleanupFailure& failure : untouched)
    said.notes.push_back({failure.path, text("Could not delete"), {}, failure});
  return said;
}

FollowUpText describeRestore(const RestoreOutcome& outcome) {
  FollowUpText said;
  said.headline = outcome.restoredCount == 0 ? text("Nothing was put back.")
                                             : text("Put back %1.").arg(itemCountText(outcome.restoredCount));
  for (const std::string& path : outcome.incomplete) {
    said.notes.push_back({path, text("Came back incomplete"), text("part of it had been deleted for good")});
  }
  for (const CleanupFailure& failure : outcome.failures) {
    said.notes.push_back({failure.path, text("Could not put back"), {}, failure});
  }
  return said;
}

}  // namespace tidemark
