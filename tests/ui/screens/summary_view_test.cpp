// The summary tells what a cleanup did and offers its follow-ups, following
// the model's last report as they finish.
#include <QAbstractItemView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "format/byte_count.h"
#include "model/category_text.h"
#include "model/model_fixture.h"
#include "ui/kit/default_action.h"
#include "ui/kit/failure_list.h"
#include "ui/screens/summary_view.h"

namespace tidemark {
namespace {

using Kind = CleanupFailure::Kind;
using Phase = AppModel::Phase;

// Checks the summary screen from two sides. Hand-built reports passed to present() pin down the
// text, icon and visible buttons for a given outcome, without a cleanup having run. The follow-up
// tests use modelAfterCleanup(), which really scans and cleans a file, then press the view's
// buttons and watch the model's phase, its last report and the disk. The view is built on the
// model, so the model is made first and outlives it.
QString bytes(std::int64_t count) { return QString::fromStdString(formatByteCount(count)); }

// Compares the whole visible text, so a changed label gives null and not a near match.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

class SummaryViewTest : public test::ModelTest {
 protected:
  // A missing widget is recorded as a failure with its name, and null is returned. The default
  // type lets callers ask for visibility or fonts without naming the widget's class.
  template <typename T = QWidget>
  T* find(const QWidget& view, const char* name) {
    auto* widget = view.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  // isVisibleTo() asks whether the widget would show if the view were shown. Several tests never
  // show the view, and isVisible() would be false for them throughout.
  bool shown(const QWidget& view, const char* name) { return find(view, name)->isVisibleTo(&view); }
  QString text(const QWidget& view, const char* name) { return find<QLabel>(view, name)->text(); }
  // The buttons on offer, in order.
  QStringList buttons(const QWidget& view) {
    QStringList names;
    // A hidden button is left out, but one that does not exist fails the test through find().
    for (const char* name : {"undoButton", "removeFromTrashButton", "doneButton"}) {
      if (shown(view, name)) names << QString::fromLatin1(name);
    }
    return names;
  }

  // A model that has cleaned one cache folder and shows the summary.
  std::unique_ptr<AppModel> modelAfterCleanup() {
    test::makeFile(home() / "Library/Caches/a/blob", 8192);
    writeRules({rule("caches", "~/Library/Caches")});
    auto model = makeModel();
    model->startScan();
    // ASSERT_TRUE returns void and cannot be used in a function with a result, so a failed wait is
    // recorded with EXPECT_TRUE and the model is returned anyway.
    EXPECT_TRUE(waitForPhase(*model, Phase::results));
    // Nothing is selected by hand: what gets cleaned is what the scan left selected.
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
  // 5000 + 2000 gives the 7000 bytes named in the expected Trash sentence.
  trashed.trashed = {{"/h/a", "/h/.Trash/a", 5000}, {"/h/b", "/h/.Trash/b", 2000}};
  CleanupReport failedOnly;
  failedOnly.failures = {failure};
  CleanupReport partly;
  partly.deletedBytes = 3'000'000;
  partly.failures = {failure};
  CleanupReport zeroBytes;
  // With a total of zero the sentence about moved bytes is left out, yet undo and removal are
  // still offered because the report holds a trashed item.
  zeroBytes.trashed = {{"/h/a", "/h/.Trash/a", 0}};
  CleanupReport restoredNone = trashed;
  // A restored count of 0 is not the same as none set: it still turns the title to "Restored" and
  // takes the follow-up buttons away.
  restoredNone.restoredCount = 0;
  CleanupReport emptied = trashed;
  // The trashed items stay in the report, but with this flag set the Trash sentence disappears and
  // the 7000 deleted bytes are shown as freed.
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
  // One view serves the whole table, so each present() must also hide what the case before had
  // shown, such as the failure list of the second and third cases.
  SummaryView view(*model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second number is the space available, the 400 expected below.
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
    EXPECT_EQ(text(view, "availableNow"), "Available now: " + bytes(400));
  }
}

TEST_F(SummaryViewTest, TitleFontsAndIconColourFollowTheOutcome) {
  auto model = makeModel();
  SummaryView view(*model);
  CleanupReport failedOnly;
  failedOnly.failures = {{"/h/x", "boom", Kind::other}};
  view.present(failedOnly, std::nullopt);
  // Kept as an image before the next present() replaces the icon, so the two can be compared by
  // their pixels.
  const QImage orange = find<QLabel>(view, "summaryIcon")->pixmap().toImage();
  EXPECT_EQ(find(view, "summaryTitle")->font().pixelSize(), 26);

  CleanupReport restored;
  restored.trashed = {{"/h/a", "/h/.Trash/a", 1}};
  restored.restoredCount = 1;
  view.present(restored, std::nullopt);
  EXPECT_EQ(find(view, "summaryTitle")->font().pixelSize(), 17);
  EXPECT_NE(find<QLabel>(view, "summaryIcon")->pixmap().toImage(), orange);
}

TEST_F(SummaryViewTest, WithoutAReportOrDiskTheirPartsAreLeftOut) {
  auto model = makeModel();
  SummaryView view(*model);
  CleanupReport report;
  report.deletedBytes = 10;
  view.present(report, std::nullopt);
  EXPECT_FALSE(shown(view, "availableNow"));
  EXPECT_TRUE(shown(view, "summaryTitle"));
  // Disk space alone is not enough: without a report both the title and Done are hidden.
  view.present(std::nullopt, DiskSpace{1, 1});
  EXPECT_FALSE(shown(view, "summaryTitle"));
  EXPECT_FALSE(shown(view, "doneButton"));
}

TEST(FailureReasons, EachKindHasItsSentenceAndOtherKeepsTheRawText) {
  // The same raw message goes in with every kind, so a fixed sentence shows that the raw text was
  // dropped, and the last two cases that it was passed on unchanged.
  const QString raw = "“blob” couldn’t be moved because you don’t have permission to access “.Trash”.";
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
  EXPECT_EQ(text(view, "failureCount"), "1 items couldn't be removed.");
  auto* details = find<QAbstractItemView>(view, "failureDetails");
  EXPECT_FALSE(details->isVisibleTo(&view)) << "collapsed at first";

  report.failures.push_back({"/h/Documents/report.pdf", "Finder got an error: -1743", Kind::other});
  view.present(report, std::nullopt);
  find<QToolButton>(view, "failureDisclosure")->click();
  EXPECT_TRUE(details->isVisibleTo(&view));
  EXPECT_EQ(text(view, "failureCount"), "2 items couldn't be removed.");
  const QAbstractItemModel& rows = *details->model();
  ASSERT_EQ(rows.rowCount(), 2);
  // Rows show the last part of the path. The reason is under Qt::UserRole + 1, here the raw text
  // because the kind is other.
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
  // Nothing has run the event loop since the click, so the follow-up still counts as running and
  // both buttons must already be off.
  EXPECT_FALSE(find(view, "undoButton")->isEnabled()) << "no second follow-up while one runs";
  EXPECT_FALSE(find(view, "removeFromTrashButton")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return text(view, "summaryTitle").startsWith("Restored"); }, 5000));
  EXPECT_EQ(text(view, "summaryTitle"), "Restored 1 items to their original place.");
  EXPECT_EQ(buttons(view), QStringList({"doneButton"}));
  EXPECT_FALSE(shown(view, "trashSentence"));
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/blob"));
  EXPECT_EQ(model->phase(), Phase::summary);
}

TEST_F(SummaryViewTest, PermanentDeleteAsksFirstAndReturnCancels) {
  auto model = modelAfterCleanup();
  SummaryView view(*model);
  // Copied out now, as the path is needed again after the report has changed.
  const std::string trashed = *model->lastReport()->trashed.at(0).trashedPath;
  view.show();

  // click() has to return while the question is still open, or the box could not be looked up on
  // the next line.
  find<QPushButton>(view, "removeFromTrashButton")->click();
  auto* box = find<QMessageBox>(view, "deleteConfirmation");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "Delete these items permanently?");
  EXPECT_EQ(box->informativeText(), "Only the items cleaned up just now are removed from the Trash. This can't be undone.");
  EXPECT_EQ(box->defaultButton()->text(), "Cancel");
  ASSERT_TRUE(buttonNamed(*box, "Delete Permanently"));
  EXPECT_EQ(box->buttonRole(buttonNamed(*box, "Delete Permanently")), QMessageBox::DestructiveRole);
  QTest::keyClick(box, Qt::Key_Return);
  // Waits until the old box is gone as a child, so the later lookup by the same name cannot find
  // it again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view.findChild<QMessageBox*>("deleteConfirmation"); }, 2000));
  // Gives a deletion started by mistake time to show before the file is checked.
  QTest::qWait(50);
  EXPECT_TRUE(std::filesystem::exists(trashed)) << "Return never deletes";
  EXPECT_TRUE(isInTrash(*model->lastReport()));

  find<QPushButton>(view, "removeFromTrashButton")->click();
  box = find<QMessageBox>(view, "deleteConfirmation");
  ASSERT_TRUE(box);
  buttonNamed(*box, "Delete Permanently")->click();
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
  // Keyboard focus needs an active window, so the test stops here if the view does not become one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  focusScreen(&view);
  EXPECT_EQ(QApplication::focusWidget(), find(view, "doneButton"));
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(model->phase(), Phase::idle);
  // Done both returns the model to idle and drops the report.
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
  // The report is tested first because Done would clear it, as ReturnIsDone shows. A restored
  // count then means that undo has finished.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->lastReport() && model->lastReport()->restoredCount; }, 5000));
  EXPECT_EQ(model->phase(), Phase::summary) << "Done was not pressed";
}

}  // namespace
}  // namespace tidemark
