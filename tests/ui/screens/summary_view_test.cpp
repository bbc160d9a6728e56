// SPDX-License-Identifier: GPL-3.0-or-later
// The summary tells what a cleanup did and offers its follow-ups, following
// the model's last report as they finish.
#include <QAbstractItemView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include "format/byte_count.h"
#include "model/category_text.h"
#include "model/model_fixture.h"
#include "support/frozen_folder.h"
#include "ui/kit/default_action.h"
#include "ui/kit/failure_list.h"
#include "ui/screens/summary_view.h"

namespace tidemark {
namespace {

using Kind = CleanupFailure::Kind;
using Phase = AppModel::Phase;

// Expected sizes go through the program's own formatter, so the tests do not depend on how it
// writes units.
QString bytes(std::int64_t count) { return QString::fromStdString(formatByteCount(count)); }

// Finds a button by its exact text and gives null when none bears it, so callers check the result
// before relying on it.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Offers two ways to put a report on the screen. The tests of wording call present() with a report
// made by hand, whose paths need not exist. The tests of follow-ups take a model from
// modelAfterCleanup(), build the view on it and let the view follow the model's last report while
// real files move.
class SummaryViewTest : public test::ModelTest {
 protected:
  template <typename T = QWidget>
  T* find(const QWidget& view, const char* name) {
    auto* widget = view.findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A missing widget is recorded by name and null is returned.
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  // Asks whether the widget would be visible if the view were. Many tests never show the view, and
  // plain isVisible() would then be false for everything in it.
  bool shown(const QWidget& view, const char* name) { return find(view, name)->isVisibleTo(&view); }
  QString text(const QWidget& view, const char* name) { return find<QLabel>(view, name)->text(); }
  // The buttons on offer, in order.
  QStringList buttons(const QWidget& view) {
    QStringList names;
    // The order comes from this list, not from the layout, so comparing the result checks which
    // buttons are offered and not where they stand.
    for (const char* name : {"undoButton", "removeFromTrashButton", "doneButton"}) {
      if (shown(view, name)) names << QString::fromLatin1(name);
    }
    return names;
  }

  // What a follow-up left, as the screen lists it: the heading, and the name
  // and text of each item.
  struct Left {
    QString heading;
    std::vector<std::pair<QString, QString>> items;
  };
  Left left(const QWidget& view) {
    // The list of cleanup failures uses the same child names, so the heading and rows are looked
    // up inside the follow-up list and not in the whole view.
    auto* list = find<FailureList>(view, "followUpItems");
    Left shown{find<QLabel>(*list, "failureCount")->text(), {}};
    const QAbstractItemModel& rows = *find<QAbstractItemView>(*list, "failureDetails")->model();
    for (int row = 0; row < rows.rowCount(); ++row) {
      const QModelIndex item = rows.index(row, 0);
      // The role one past Qt::UserRole carries the reason shown with the name; the number must
      // stay in step with the list's model.
      shown.items.emplace_back(item.data().toString(), item.data(Qt::UserRole + 1).toString());
    }
    return shown;
  }
  // Clicks a follow-up button and waits for the follow-up to end.
  void follow(AppModel& model, QWidget& view, const char* button) {
    find<QPushButton>(view, button)->click();
    // Only the permanent removal asks first. Undo opens no box, so the same helper serves both.
    // The box can be looked up at once because the click opens it without blocking.
    if (auto* box = view.findChild<QMessageBox*>("deleteConfirmation")) {
      buttonNamed(*box, "Delete Permanently")->click();
    }
    // A timeout leaves only this helper, not the test that called it, whose own checks then still
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isFollowUpRunning(); }, 5000));
  }

  // A model that has cleaned one cache folder and shows the summary.
  std::unique_ptr<AppModel> modelAfterCleanup() {
    // These 8192 bytes are the size that the removal test later expects to see as freed.
    test::makeFile(home() / "Library/Caches/a/blob", 8192);
    writeRules({rule("caches", "~/Library/Caches")});
    auto model = makeModel();
    model->startScan();
    // Waiting for each phase matters: the selection can be cleaned only once there are results,
    // and a view built before the summary would have no report to show.
    EXPECT_TRUE(waitForPhase(*model, Phase::results));
    model->cleanSelection();
    EXPECT_TRUE(waitForPhase(*model, Phase::summary));
    return model;
  }
};

TEST_F(SummaryViewTest, TitleBlockFollowsTheOutcome) {
  struct Case {
    const char* name;
    CleanupReport report;
    const char* symbol;
    QString title;
    QString freed;  // empty: no line
    QString trash;  // empty: no sentence
    QStringList buttons;
  };
  const QStringList all{"undoButton", "removeFromTrashButton", "doneButton"};
  const QStringList doneOnly{"doneButton"};
  const CleanupFailure failure{"/h/Library/Keychains", "protected", Kind::protected_};

  CleanupReport trashed;
  // Each entry is the original path, the path in the Trash and the size. The sizes add up to 5000
  // + 2000 = 7000, the figure in the expected sentence.
  trashed.trashed = {{"/h/a", "/h/.Trash/a", 5000}, {"/h/b", "/h/.Trash/b", 2000}};
  CleanupReport failedOnly;
  failedOnly.failures = {failure};
  CleanupReport partly;
  partly.deletedBytes = 3'000'000;
  partly.failures = {failure};
  CleanupReport zeroBytes;
  // An item of no size drops the sentence about the Trash but keeps all three buttons: the offer
  // depends on there being trashed items, not on their bytes.
  zeroBytes.trashed = {{"/h/a", "/h/.Trash/a", 0}};
  CleanupReport restoredNone = trashed;
  // Zero is not the same as unset. With the count set, even to 0, the screen speaks of a restore
  // and offers only Done, although the trashed items are still in the report.
  restoredNone.restoredCount = 0;
  CleanupReport emptied = trashed;
  // Once the Trash is emptied the same 7000 bytes are told as freed space, and neither Undo nor
  // removal is offered any more.
  emptied.trashEmptied = true;
  emptied.deletedBytes = 7000;

  const Case cases[] = {
      {"trashed only", trashed, "checkmark.circle.fill", "All done!", "",
       bytes(7000) + " was moved to the Trash. The space comes back once these items are removed from the Trash.", all},
      {"failures only", failedOnly, "exclamationmark.circle.fill", "Nothing could be removed", "", "", doneOnly},
      {"deleted and failed", partly, "checkmark.circle.fill", "Partly done", bytes(3'000'000) + " of space freed.", "",
       doneOnly},
      {"trashed total zero", zeroBytes, "checkmark.circle.fill", "All done!", "", "", all},
      {"restored none", restoredNone, "arrow.uturn.backward.circle.fill", "Restored 0 items to their original place.",
       "", "", doneOnly},
      {"removed from the Trash", emptied, "checkmark.circle.fill", "All done!", bytes(7000) + " of space freed.", "",
       doneOnly},
  };
  auto model = makeModel();
  SummaryView view(*model);
  // One view takes all the cases in turn, so each present() must also clear what the case before
  // it left, such as the failure list or the freed line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.present(c.report, DiskSpace{1000, 400});
    EXPECT_EQ(find(view, "summaryIcon")->property("symbol").toString(), c.symbol);
    EXPECT_EQ(text(view, "summaryTitle"), c.title);
    EXPECT_EQ(shown(view, "freedSpace"), !c.freed.isEmpty());
    if (!c.freed.isEmpty()) {
      EXPECT_EQ(text(view, "freedSpace"), c.freed);
    }
    EXPECT_EQ(shown(view, "trashSentence"), !c.trash.isEmpty());
    if (!c.trash.isEmpty()) {
      EXPECT_EQ(text(view, "trashSentence"), c.trash);
    }
    EXPECT_EQ(shown(view, "failureList"), !c.report.failures.empty());
    EXPECT_EQ(buttons(view), c.buttons);
    // Of the two disk figures, 1000 and 400, the second is the one told as available.
    EXPECT_EQ(text(view, "availableNow"), "Available now: " + bytes(400));
  }
}

TEST_F(SummaryViewTest, TitleFontsAndIconColourFollowTheOutcome) {
  auto model = makeModel();
  SummaryView view(*model);
  CleanupReport failedOnly;
  failedOnly.failures = {{"/h/x", "boom", Kind::other}};
  view.present(failedOnly, std::nullopt);
  // Kept as an image, because the next present() replaces the icon that it is compared with.
  const QImage orange = find<QLabel>(view, "summaryIcon")->pixmap().toImage();
  EXPECT_EQ(find(view, "summaryTitle")->font().pixelSize(), 26);

  CleanupReport restored;
  restored.trashed = {{"/h/a", "/h/.Trash/a", 1}};
  restored.restoredCount = 1;
  view.present(restored, std::nullopt);
  // A restore gets a smaller title, 17 pixels against 26 for the other outcome shown here.
  EXPECT_EQ(find(view, "summaryTitle")->font().pixelSize(), 17);
  EXPECT_NE(find<QLabel>(view, "summaryIcon")->pixmap().toImage(), orange);
}

TEST_F(SummaryViewTest, WithoutAReportOrDiskTheirPartsAreLeftOut) {
  auto model = makeModel();
  SummaryView view(*model);
  CleanupReport report;
  // Only the bytes are set, which is enough for a report to have a title. Without disk figures
  // just the line about available space goes.
  report.deletedBytes = 10;
  view.present(report, std::nullopt);
  EXPECT_FALSE(shown(view, "availableNow"));
  EXPECT_TRUE(shown(view, "summaryTitle"));
  // The reverse case: disk figures alone bring up neither a title nor a Done button.
  view.present(std::nullopt, DiskSpace{1, 1});
  EXPECT_FALSE(shown(view, "summaryTitle"));
  EXPECT_FALSE(shown(view, "doneButton"));
}

TEST(FailureReasons, EachKindHasItsSentenceAndOtherKeepsTheRawText) {
  const QString raw = "“blob” couldn’t be moved because you don’t have permission to access “.Trash”.";
  // Four kinds replace the raw text with a sentence of their own. A failure with no kind at all is
  // treated like "other" and keeps its text, curly quotes included.
  const std::pair<std::optional<Kind>, QString> cases[] = {
      {Kind::protected_, "Skipped to keep your Mac safe."},
      {Kind::notPermitted, "macOS didn't allow this. Giving Full Disk Access may help."},
      {Kind::cancelled, "The password request was cancelled."},
      {Kind::automationDenied, appDisplayName() + " isn't allowed to use Finder. Allow it in System Settings › "
                                                  "Privacy & Security › Automation."},
      {Kind::other, raw},
      {std::nullopt, raw},
  };
  for (const auto& [kind, expected] : cases) {
    EXPECT_EQ(failureReasonText({"/h/blob", raw.toStdString(), kind}), expected);
  }
}

TEST_F(SummaryViewTest, FailureListCountsAndDisclosesEachFailure) {
  auto model = makeModel();
  SummaryView view(*model);
  CleanupReport report;
  report.trashed = {{"/h/a", "/h/.Trash/a", 1}};
  report.failures = {{"/h/Library/Keychains", "protected", Kind::protected_}};
  view.present(report, std::nullopt);
  EXPECT_EQ(text(view, "failureCount"), "1 item couldn't be removed.");
  auto* details = find<QAbstractItemView>(view, "failureDetails");
  EXPECT_FALSE(details->isVisibleTo(&view)) << "collapsed at first";

  report.failures.push_back({"/h/Documents/report.pdf", "Finder got an error: -1743", Kind::other});
  // Presented again before the list is opened, so the count and the rows must both come from the
  // newer report: two failures, not one.
  view.present(report, std::nullopt);
  find<QToolButton>(view, "failureDisclosure")->click();
  EXPECT_TRUE(details->isVisibleTo(&view));
  EXPECT_EQ(text(view, "failureCount"), "2 items couldn't be removed.");
  const QAbstractItemModel& rows = *details->model();
  ASSERT_EQ(rows.rowCount(), 2);
  // A row shows the last part of the path: "/h/Library/Keychains" becomes "Keychains".
  EXPECT_EQ(rows.index(0, 0).data().toString(), "Keychains");
  EXPECT_EQ(rows.index(1, 0).data().toString(), "report.pdf");
  EXPECT_EQ(rows.index(1, 0).data(Qt::UserRole + 1).toString(), "Finder got an error: -1743");

  report.restoredCount = 1;  // a follow-up finishing keeps the list as the user left it
  view.present(report, std::nullopt);
  EXPECT_TRUE(details->isVisibleTo(&view));
}

TEST_F(SummaryViewTest, UndoPutsTheItemsBackAndTheScreenFollows) {
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  EXPECT_EQ(text(view, "summaryTitle"), "All done!");
  ASSERT_EQ(buttons(view), QStringList({"undoButton", "removeFromTrashButton", "doneButton"}));

  find<QPushButton>(view, "undoButton")->click();
  // Checked straight after the click, before the event loop turns, so the buttons must be disabled
  // by the click itself and not by a later signal.
  EXPECT_FALSE(find(view, "undoButton")->isEnabled()) << "no second follow-up while one runs";
  EXPECT_FALSE(find(view, "removeFromTrashButton")->isEnabled());
  // The title is what the user sees change, so the wait is on the screen and not on the model.
  ASSERT_TRUE(QTest::qWaitFor([&] { return text(view, "summaryTitle").startsWith("Restored"); }, 5000));
  EXPECT_EQ(text(view, "summaryTitle"), "Restored 1 item to its original place.");
  EXPECT_EQ(buttons(view), QStringList({"doneButton"}));
  EXPECT_FALSE(shown(view, "trashSentence"));
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/blob"));
  EXPECT_EQ(model->phase(), Phase::summary);
}

// Undo that cannot put one of two items back: the title counts what went
// back, the one that stayed is named with why, and Undo can be tried again.
TEST_F(SummaryViewTest, AnUndoThatLeavesAnItemNamesItAndMayBeTriedAgain) {
  // Made before the cleanup, so that the same rule finds two items, a and b.
  test::makeFile(home() / "Library/Caches/b/blob", 4096);
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  // Recreates folder b at its original place after the cleanup, so Undo can put back a but not b.
  test::makeFile(home() / "Library/Caches/b/new", 4096);  // took its place meanwhile

  follow(*model, view, "undoButton");
  EXPECT_EQ(text(view, "summaryTitle"), "Restored 1 item to its original place.");
  ASSERT_TRUE(shown(view, "followUpView"));
  EXPECT_FALSE(shown(view, "followUpHeadline")) << "the title says it";
  const Left stayed = left(view);
  EXPECT_EQ(stayed.heading, "1 item stayed in the Trash.");
  ASSERT_EQ(stayed.items.size(), 1u);
  EXPECT_EQ(stayed.items[0].first, "b");
  EXPECT_EQ(stayed.items[0].second, "Could not put back: something else is in its place");
  EXPECT_EQ(buttons(view), QStringList({"undoButton", "doneButton"}));
  EXPECT_EQ(find<QPushButton>(view, "undoButton")->text(), "Try Again");

  // With the place free again the retry restores b. The title then says 2, not 1, because the
  // count adds up over both attempts.
  std::filesystem::remove_all(home() / "Library/Caches/b");
  follow(*model, view, "undoButton");
  EXPECT_EQ(text(view, "summaryTitle"), "Restored 2 items to their original place.");
  EXPECT_FALSE(shown(view, "followUpView"));
  EXPECT_EQ(buttons(view), QStringList({"doneButton"}));
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/b/blob"));
}

// Remove from Trash Now on a folder that holds something that cannot be
// deleted (root's files in a pip cache) is not "All done!": it says what
// went and what is left, and a retry that fails says why.
TEST_F(SummaryViewTest, ARemovalThatLeavesPartOfAnItemIsNotAllDone) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of one's own that cannot be emptied needs root";
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  // Copied out of the report, since the follow-ups below change what the model holds.
  const std::filesystem::path copy = *model->lastReport()->trashed.at(0).trashedPath;
  // Added to the copy in the Trash after the cleanup, so the folder holds 8192 bytes that can go
  // and 4096 that cannot.
  test::makeFile(copy / "sub/kept", 4096);
  // Made after the file is in place and kept in scope to the end of the test, so that the retry
  // meets the same obstacle as the first attempt.
  const test::FrozenFolder frozen(copy / "sub");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";

  follow(*model, view, "removeFromTrashButton");
  EXPECT_EQ(text(view, "summaryTitle"), "Partly done");
  // Only the blob went: 8192 bytes freed, in one file. The 4096 bytes of "kept" are what the
  // heading below gives as still in the Trash.
  EXPECT_EQ(text(view, "freedSpace"), bytes(8192) + " of space freed.");
  EXPECT_EQ(text(view, "followUpHeadline"), "Deleted part of 1 item; " + bytes(8192) + " freed.");
  Left what = left(view);
  EXPECT_EQ(what.heading, "1 item (" + bytes(4096) + ") is still in the Trash.");
  ASSERT_EQ(what.items.size(), 1u);
  EXPECT_EQ(what.items[0].first, "a");
  // Taken by value, because the retry replaces the last follow-up and the same reason is expected
  // again afterwards.
  const CleanupFailure failure = model->lastFollowUp()->removal.failures.at(0);
  EXPECT_EQ(what.items[0].second, "Partly deleted: " + bytes(8192) +
                                      " in 1 file or folder; the rest is still in the Trash. " +
                                      failureReasonText(failure, model->layout()));
  EXPECT_EQ(buttons(view), QStringList({"removeFromTrashButton", "doneButton"}));
  EXPECT_EQ(find<QPushButton>(view, "removeFromTrashButton")->text(), "Try Again");

  follow(*model, view, "removeFromTrashButton");
  // The retry frees nothing, yet the title stays at "Partly done": it judges the whole cleanup,
  // with the 8192 bytes from the first attempt, while the headline speaks of the last attempt
  // only.
  EXPECT_EQ(text(view, "summaryTitle"), "Partly done");
  EXPECT_EQ(text(view, "followUpHeadline"), "Nothing was deleted.");
  what = left(view);
  ASSERT_EQ(what.items.size(), 1u);
  EXPECT_EQ(what.items[0].second, "Could not delete: " + failureReasonText(failure, model->layout()));
  EXPECT_EQ(find<QPushButton>(view, "removeFromTrashButton")->text(), "Try Again");
}

TEST_F(SummaryViewTest, PermanentDeleteAsksFirstAndReturnCancels) {
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  // A copy of the path, needed to look for the item on disk after the report has changed.
  const std::string trashed = *model->lastReport()->trashed.at(0).trashedPath;
  view.show();

  find<QPushButton>(view, "removeFromTrashButton")->click();
  auto* box = find<QMessageBox>(view, "deleteConfirmation");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "Delete these items permanently?");
  EXPECT_EQ(box->informativeText(),
            "Only the items cleaned up just now are removed from the Trash. This can't be undone.");
  // Return presses the default button, so this is what keeps a hasty key press from deleting
  // anything.
  EXPECT_EQ(box->defaultButton()->text(), "Cancel");
  ASSERT_TRUE(buttonNamed(*box, "Delete Permanently"));
  EXPECT_EQ(box->buttonRole(buttonNamed(*box, "Delete Permanently")), QMessageBox::DestructiveRole);
  QTest::keyClick(box, Qt::Key_Return);
  // The box goes away through the event loop, so the test waits until it can no longer be found.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view.findChild<QMessageBox*>("deleteConfirmation"); }, 2000));
  // Gives a removal started by mistake time to act; without the pause the next check could pass
  // too early.
  QTest::qWait(50);
  EXPECT_TRUE(std::filesystem::exists(trashed)) << "Return never deletes";
  EXPECT_TRUE(isInTrash(*model->lastReport()));

  find<QPushButton>(view, "removeFromTrashButton")->click();
  // Looked up again, because the first box is gone and its pointer no longer valid.
  box = find<QMessageBox>(view, "deleteConfirmation");
  ASSERT_TRUE(box);
  buttonNamed(*box, "Delete Permanently")->click();
  // The report itself records that the Trash was emptied, and the freed line below is checked
  // against the bytes in that same report.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport()->trashEmptied; }, 5000));
  EXPECT_FALSE(std::filesystem::exists(trashed));
  EXPECT_EQ(buttons(view), QStringList({"doneButton"}));
  EXPECT_FALSE(shown(view, "trashSentence"));
  EXPECT_EQ(text(view, "freedSpace"), bytes(model->lastReport()->deletedBytes) + " of space freed.");
}

TEST_F(SummaryViewTest, ReturnIsDone) {
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  focusScreen(&view);
  EXPECT_EQ(QApplication::focusWidget(), find(view, "doneButton"));
  // Sent to the view and not to the button, so that the screen as a whole has to answer Return
  // with Done.
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(model->phase(), Phase::idle);
  // Done also drops the report, so a finished summary cannot be shown again from the model.
  EXPECT_FALSE(model->lastReport());
}

TEST_F(SummaryViewTest, ReturnOnAFocusedUndoUndoes) {
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto* undo = find(view, "undoButton");
  undo->setFocus();
  QTest::keyClick(undo, Qt::Key_Return);
  // The report is tested before its count, because pressing Done would clear it and there would be
  // nothing to read. The count is optional and any set value ends the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport() && model->lastReport()->restoredCount; }, 5000));
  EXPECT_EQ(model->phase(), Phase::summary) << "Done was not pressed";
}

}  // namespace
}  // namespace tidemark
