// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen says how many folders the scan could not read, and
// lists them, shown as they are, behind "Show".
#include <QListView>

#include "format/number_text.h"
#include "results_fixture.h"
#include "support/pool_read_override.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/screens/results/unreadable_folders_dialog.h"
#include "ui/screens/results/unreadable_folders_note.h"

namespace tidemark {
namespace {

// Checks how the results screen reports folders a scan could not read: a note with the count, a
// dialog that lists them, and the Tab route past both. The tests that scan build a tree in the
// test's home, seal folders where needed, write one rule and scan last, since the scan must meet
// the tree in its final state. The last test hands its numbers straight to a dialog and needs no
// scan. Widgets are found by object name, so renaming one breaks the lookups here.
class UnreadableFoldersTest : public test::ResultsTest {
 protected:
  UnreadableFoldersNote* note() const { return find<UnreadableFoldersNote>(QStringLiteral("unreadableFoldersNote")); }
  QString noteText() const { return note()->findChild<IconLabel*>(QStringLiteral("unreadableFoldersText"))->text(); }

  // A member, so that it is in place before a test body seals its first folder and stays until the
  // scan is over.
  test::PoolWithoutReadOverride withoutOverride;
};

TEST_F(UnreadableFoldersTest, CountsThemAndListsEachWithItsFolder) {
  makeItems("Library/Caches/app", 1);
  makeItems("Library/Caches/app/sealed", 1);
  makeItems("Library/Caches/app/bad\nname", 1);
  // The folders are sealed after their contents exist, as nothing could be put into them later.
  // Root is not bound by permission bits and would read both, leaving nothing to count, hence the
  // skip.
  if (!test::makeUnreadableFolder(home() / "Library/Caches/app/sealed") ||
      !test::makeUnreadableFolder(home() / "Library/Caches/app/bad\nname")) {
    GTEST_SKIP() << "permission bits do not apply";
  }
  writeRules({rule("caches", "~/Library/Caches")});
  showResults();

  ASSERT_TRUE(note()->isVisible());
  EXPECT_EQ(noteText(), "2 folders could not be read.");
  QTest::mouseClick(note()->findChild<QPushButton*>(QStringLiteral("showUnreadableFoldersButton")), Qt::LeftButton);
  UnreadableFoldersDialog* dialog = note()->dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  const QAbstractItemModel* rows = dialog->list()->model();
  ASSERT_EQ(rows->rowCount(), 2);
  const QString folder = QString::fromStdString((home() / "Library/Caches/app").string());
  // A name that would split its row is shown quoted, never obeyed.
  EXPECT_EQ(rows->index(0, 0).data().toString(), "$'bad\\nname'");
  EXPECT_EQ(rows->index(1, 0).data().toString(), "sealed");
  // A row splits the path: for Library/Caches/app/sealed the text is "sealed" and the detail is
  // the full path up to app.
  EXPECT_EQ(rows->index(1, 0).data(ItemRowDelegate::detailRole).toString(), folder);
  EXPECT_TRUE(rows->index(1, 0).data(ItemRowDelegate::revealRole).toBool());
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("unreadableFoldersMore")), nullptr);

  QTest::keyClick(dialog, Qt::Key_Escape);
  // Closing is not finished when the key click returns, so this waits until the note has let go of
  // its dialog.
  EXPECT_TRUE(QTest::qWaitFor([&] { return note()->dialog() == nullptr; }));
}

// Tab reaches every control of the screen in the order they are seen, "Show"
// and "Start Over" too, with the rows built over turns as in the window.
TEST_F(UnreadableFoldersTest, TabReachesShowAndEveryButton) {
  makeItems("Library/Caches/app", 1);
  makeItems("Library/Caches/app/sealed", 1);
  if (!test::makeUnreadableFolder(home() / "Library/Caches/app/sealed")) GTEST_SKIP() << "permission bits do not apply";
  writeRules({rule("caches", "~/Library/Caches")});
  model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  // The view is built by hand because this test needs the rows to arrive over several turns of the
  // event loop; the Tab order is only worth checking once rowsComplete() holds.
  view =
      std::make_unique<ResultsView>(ScreenContext{*model, settings, true}, nullptr, ResultsView::RowBuild::overTurns);
  view->resize(680, 600);
  view->show();
  ASSERT_TRUE(activate());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowsComplete(); }));
  cleanUp()->setFocus();
  QStringList order;
  // Eight stops and one press more: starting from Clean Up, the ninth Tab must land on the first
  // stop again, which shows that the chain closes.
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order, QStringList({"showUnreadableFoldersButton", "resultsList", "categoryCheckBox", "detailsButton",
                                "openSettingsButton", "openSettingsButton", "startOverButton", "cleanUpButton",
                                "showUnreadableFoldersButton"}));
}

TEST_F(UnreadableFoldersTest, SaysNothingWhenEveryFolderWasRead) {
  makeItems("Library/Caches/app", 1);
  writeRules({rule("caches", "~/Library/Caches")});
  showResults();
  EXPECT_FALSE(note()->isVisible());
}

TEST_F(UnreadableFoldersTest, SaysHowManyMoreThereAreThanItLists) {
  UnreadableFoldersDialog dialog({{"/home/u/a", "/home/u/b"}, 1202}, HomeLayout{});
  const auto* more = dialog.findChild<QLabel*>(QStringLiteral("unreadableFoldersMore"));
  ASSERT_NE(more, nullptr);
  // The count is the total, not the remainder: 1202 folders less the 2 listed leaves 1200.
  EXPECT_EQ(more->text().toStdString(), formatInteger(1200) + " more are not listed.");
  EXPECT_EQ(dialog.list()->model()->rowCount(), 2);
}

}  // namespace
}  // namespace tidemark
