// SPDX-License-Identifier: GPL-3.0-or-later
// The words both front ends use for what an Undo or a removal from the Trash
// did: counts with their plurals, and each item not done in full once.
#include <gtest/gtest.h>

#include "format/byte_count.h"
#include "model/category_text.h"
#include "model/follow_up_text.h"

namespace tidemark {
namespace {

using Kind = CleanupFailure::Kind;

// Checks the sentences that sum up a removal from the Trash or an Undo. The small helpers build
// outcomes by hand, without touching a disk, and describeRemoval() and describeRestore() turn them
// into a headline with counts and a list of notes. Expected sizes go through bytes(), the same
// formatter, so these tests do not depend on how a byte count is written.
QString bytes(std::int64_t count) { return QString::fromStdString(formatByteCount(count)); }

CleanupLogEntry entry(const std::string& name) { return {"/h/" + name, "/h/.Trash/" + name, 4096}; }

// The freed bytes are given on their own and not summed from the entries, because an item deleted
// in part frees space without being among the removed ones.
TrashRemoval removal(std::vector<CleanupLogEntry> removed, std::vector<CleanupFailure> failures, std::int64_t freed,
                     std::vector<PartlyRemoved> partly = {}) {
  TrashRemoval made;
  made.removed = std::move(removed);
  made.failures = std::move(failures);
  made.freedBytes = freed;
  made.partlyRemoved = std::move(partly);
  return made;
}

// The count is independent of the two lists, so a test can combine items put back with failures
// and incomplete ones.
RestoreOutcome restored(std::int64_t count, std::vector<CleanupFailure> failures = {},
                        std::vector<std::string> incomplete = {}) {
  RestoreOutcome made;
  made.restoredCount = count;
  made.failures = std::move(failures);
  made.incomplete = std::move(incomplete);
  return made;
}

TEST(FollowUpText, RemovalHeadlinesCountWhatWentWithTheirPlurals) {
  const CleanupFailure denied{"/h/.Trash/c", "Operation not permitted", Kind::notPermitted};
  const PartlyRemoved part{entry("c"), 1000, 1, denied};
  struct Case {
    TrashRemoval removal;
    QString headline;
  };
  // The first and last cases both free nothing. Without a failure there was nothing to delete;
  // with one, something was there and stayed. In the third, 4096 + 4096 for the whole items and
  // 1000 for the part make 9192.
  const Case cases[] = {
      {removal({}, {}, 0),
       "Nothing to delete: nothing that " + appDisplayName() + " moved to the Trash is still there."},
      {removal({entry("a")}, {}, 4096), "Deleted 1 item for good; " + bytes(4096) + " freed."},
      {removal({entry("a"), entry("b")}, {denied}, 9192, {part}),
       "Deleted 2 items for good and part of 1 more; " + bytes(9192) + " freed."},
      {removal({}, {denied, denied}, 2000, {part, part}), "Deleted part of 2 items; " + bytes(2000) + " freed."},
      {removal({}, {denied}, 0), "Nothing was deleted."},
  };
  for (const Case& c : cases) EXPECT_EQ(describeRemoval(c.removal).headline, c.headline);
}

TEST(FollowUpText, RemovalNotesTellEachItemOnceInOrder) {
  const CleanupFailure denied{"/h/.Trash/c", "Operation not permitted", Kind::notPermitted};
  const CleanupFailure gone{"/h/.Trash/d", "not in Trash", Kind::protected_};
  // The same failure is listed among the failures and as the reason for the partly deleted item.
  // It is told with that item and not again under "Could not delete", which leaves three notes and
  // not four.
  TrashRemoval partly = removal({}, {denied, gone}, 3000, {{entry("c"), 3000, 3, denied}});
  partly.leftAlone = {{"/h/.Trash/c/mnt", LeftAlone::Why::otherFileSystem}};
  const std::vector<FollowUpNote> notes = describeRemoval(partly).notes;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].label, "Partly deleted");
  EXPECT_EQ(notes[0].detail, bytes(3000) + " in 3 files and folders; the rest is still in the Trash");
  EXPECT_EQ(notes[0].failure, denied);
  EXPECT_EQ(notes[1].path, "/h/.Trash/c/mnt");
  EXPECT_EQ(notes[1].label, "Left alone");
  EXPECT_EQ(notes[1].detail, "on another file system");
  // Something left alone on purpose is no error, so its note carries no failure.
  EXPECT_FALSE(notes[1].failure);
  EXPECT_EQ(notes[2].label, "Could not delete");
  EXPECT_EQ(notes[2].failure, gone);
  EXPECT_EQ(filesAndFoldersText(1), "1 file or folder");
}

TEST(FollowUpText, RestoreSaysWhatWentBackAndWhatDidNot) {
  EXPECT_EQ(describeRestore(restored(0)).headline, "Nothing was put back.");
  EXPECT_EQ(describeRestore(restored(1)).headline, "Put back 1 item.");
  const CleanupFailure taken{"/h/b", "something else is in its place", Kind::other};
  // The headline states the given count of 3; the incomplete item does not lower it but has a note
  // of its own, ahead of the one for the failure.
  const FollowUpText said = describeRestore(restored(3, {taken}, {"/h/a"}));
  EXPECT_EQ(said.headline, "Put back 3 items.");
  ASSERT_EQ(said.notes.size(), 2u);
  EXPECT_EQ(said.notes[0].path, "/h/a");
  EXPECT_EQ(said.notes[0].label, "Came back incomplete");
  EXPECT_EQ(said.notes[0].detail, "part of it had been deleted for good");
  EXPECT_EQ(said.notes[1].label, "Could not put back");
  EXPECT_EQ(said.notes[1].failure, taken);
}

}  // namespace
}  // namespace tidemark
