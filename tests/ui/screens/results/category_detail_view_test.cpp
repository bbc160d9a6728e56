// SPDX-License-Identifier: GPL-3.0-or-later
// The category sheet: one painted row per item whose tick follows the
// model's selection both ways, the selected count, and its buttons.
#include <QAbstractItemModelTester>
#include <QListView>

#include "format/number_text.h"
#include "results_fixture.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/results/category_items_model.h"

namespace tidemark {
namespace {

// Where a part of a row lies in the list's viewport.
QPoint partOf(QListView* list, int row, QRect ItemRowDelegate::Parts::*part) {
  // Filled in from the viewport and the list, so that the delegate works out the parts for this
  // widget's own font, style and direction.
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.widget = list;
  const QModelIndex index = list->model()->index(row, 0);
  // visualRect gives viewport coordinates. A row scrolled out of view lies outside the viewport,
  // so a caller has to scroll to it before clicking.
  option.rect = list->visualRect(index);
  // The member pointer picks the rectangle: &Parts::checkBox gives the centre of the tick box,
  // &Parts::reveal that of the reveal button.
  return (ItemRowDelegate::parts(option, index).*part).center();
}

void clickPart(QListView* list, int row, QRect ItemRowDelegate::Parts::*part) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, partOf(list, row, part));
}

bool ticked(QListView* list, int row) {
  // Reads the model's role, not the painted pixels. A missing value converts to 0, which is
  // Qt::Unchecked.
  return list->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

class DetailTest : public test::ResultsTest {
 protected:
  // Opens the sheet of a category with its "Details" button.
  CategoryDetailView* openDetails(const QString& id) {
    QTest::mouseClick(row(id)->findChild<QPushButton*>(QStringLiteral("detailsButton")), Qt::LeftButton);
    CategoryDetailView* sheet = view->detail();
    // Null stands both for a sheet that never opened and for one that never reached the screen, so
    // callers assert on the result before using it.
    if (sheet && !QTest::qWaitForWindowExposed(sheet)) return nullptr;
    return sheet;
  }
  // Results with one safe category of `count` caches, its sheet open.
  CategoryDetailView* openCaches(int count) {
    makeItems("Library/Caches", count);
    // Such a category starts with all its items ticked, so tests that open it begin at "n of n
    // selected".
    writeRules({rule("caches", "~/Library/Caches")});
    showResults();
    return openDetails(QStringLiteral("caches"));
  }
  static QString countText(CategoryDetailView* sheet) {
    return sheet->findChild<QLabel*>(QStringLiteral("selectedCountLabel"))->text();
  }
  static void press(CategoryDetailView* sheet, const char* button) {
    QTest::mouseClick(sheet->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
  }
};

TEST_F(DetailTest, CountsTicksAndSelectNoneClearsTheCategory) {
  makeItems("Downloads", 10);
  // A "review" category starts with nothing ticked, which gives the count below its start at 0.
  writeRules({rule("downloads", "~/Downloads", "review")});
  showResults();
  CategoryDetailView* sheet = openDetails(QStringLiteral("downloads"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->size(), QSize(600, 540));
  EXPECT_EQ(sheet->list()->model()->rowCount(), 10);
  EXPECT_EQ(countText(sheet), "0 of 10 selected");

  for (int row : {0, 4, 9}) {
    // Ten rows need not fit in the sheet, and a click on a row out of view would miss it.
    sheet->list()->scrollTo(sheet->list()->model()->index(row, 0));
    clickPart(sheet->list(), row, &ItemRowDelegate::Parts::checkBox);
  }
  EXPECT_EQ(countText(sheet), "3 of 10 selected");
  EXPECT_TRUE(ticked(sheet->list(), 4));
  EXPECT_FALSE(ticked(sheet->list(), 5));
  // Three ticked items of 4 KB each make 12 KB.
  EXPECT_EQ(title(), "You can free up 12 KB") << "the header follows while the sheet is open";

  press(sheet, "selectAllButton");
  EXPECT_EQ(countText(sheet), "10 of 10 selected");
  EXPECT_TRUE(checkBox("downloads")->isChecked());
  press(sheet, "selectNoneButton");
  EXPECT_EQ(countText(sheet), "0 of 10 selected");
  EXPECT_FALSE(checkBox("downloads")->isChecked());
  // This is the only category, so clearing it leaves nothing to clean.
  EXPECT_FALSE(cleanUp()->isEnabled());
}

TEST_F(DetailTest, TicksFollowTheResultsScreenAndTheKeyboard) {
  CategoryDetailView* sheet = openCaches(3);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(countText(sheet), "3 of 3 selected");

  // click() presses the box directly, without a mouse event, so it works with the sheet open in
  // front of it.
  checkBox("caches")->click();
  EXPECT_EQ(countText(sheet), "0 of 3 selected");
  EXPECT_FALSE(ticked(sheet->list(), 0));

  sheet->list()->setFocus();
  // Space acts on the current row, so row 1 is made current first; the checks then expect that row
  // alone to be ticked.
  sheet->list()->setCurrentIndex(sheet->list()->model()->index(1, 0));
  QTest::keyClick(sheet->list(), Qt::Key_Space);
  EXPECT_TRUE(ticked(sheet->list(), 1));
  EXPECT_EQ(countText(sheet), "1 of 3 selected");
  // Row 1 of the list has to be item 1 of the result: the list keeps the order of the items.
  EXPECT_TRUE(model->isSelected(model->results().front().items[1].url));
}

TEST_F(DetailTest, RevealShowsTheRowsItem) {
  CategoryDetailView* sheet = openCaches(2);
  ASSERT_NE(sheet, nullptr);
  std::vector<std::filesystem::path> revealed;
  // Takes the place of the real reveal action and records each path, so the test can tell one call
  // from none or two.
  sheet->setRevealer([&](const std::filesystem::path& item) { revealed.push_back(item); });
  clickPart(sheet->list(), 1, &ItemRowDelegate::Parts::reveal);
  ASSERT_EQ(revealed.size(), 1u);
  EXPECT_EQ(revealed.front(), sheet->result().items[1].url);
  // Both items started ticked, so a click that also toggled the row would leave 1.
  EXPECT_EQ(model->selectedCount(sheet->result()), 2) << "revealing ticks nothing";
}

TEST_F(DetailTest, ReturnClosesTheSheetNotTheCleanup) {
  ASSERT_NE(openCaches(1), nullptr);
  for (auto key : {Qt::Key_Return, Qt::Key_Escape}) {
    // The first pass uses the sheet opened above; the second has to open it again, since Return
    // closed it.
    CategoryDetailView* sheet = view->detail() ? view->detail() : openDetails(QStringLiteral("caches"));
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet->list(), key);
    // The sheet may take some turns of the event loop to go, so the test waits for detail() to
    // become null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->detail() == nullptr; }));
    // The same Return must not travel on to the results screen and open its confirmation.
    EXPECT_EQ(view->confirmation(), nullptr);
  }
  // The results window has to be active again before it can take the focus and the key.
  ASSERT_TRUE(activate());
  view->setFocus();  // off the "Details" button that opened the sheet
  QTest::keyClick(view.get(), Qt::Key_Return);
  EXPECT_NE(view->confirmation(), nullptr) << "Return cleans up again once the sheet is gone";
}

// A focused button answers Return itself; Return on the results screen
// goes to "Clean Up" only when no button has the focus.
TEST_F(DetailTest, ReturnOnAFocusedButtonPressesThatButton) {
  makeItems("Library/Caches", 2);
  writeRules({rule("caches", "~/Library/Caches")});
  showResults();
  auto* details = row(QStringLiteral("caches"))->findChild<QPushButton*>(QStringLiteral("detailsButton"));
  details->setFocus();
  QTest::keyClick(details, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->detail() != nullptr; }));
  EXPECT_EQ(view->confirmation(), nullptr) << "Details opened the sheet, not the cleanup";

  CategoryDetailView* sheet = view->detail();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  auto* none = sheet->findChild<QPushButton*>(QStringLiteral("selectNoneButton"));
  none->setFocus();
  QTest::keyClick(none, Qt::Key_Return);
  // Both caches started ticked, so 0 shows that Return pressed "Select None".
  EXPECT_EQ(model->selectedCount(sheet->result()), 0);
  EXPECT_EQ(view->detail(), sheet) << "the sheet stays open";
}

TEST_F(DetailTest, NamesShowTheirControlAndFormattingCharacters) {
  test::makeFile(home() / "Library/Caches" / "visible\nhidden", 4096);
  // U+202E is the right-to-left override: printed as it is, it would make the name seem to end in
  // "exe.png".
  test::makeFile(home() / "Library/Caches" / "cod\u202Egnp.exe", 4096);
  writeRules({rule("caches", "~/Library/Caches")});
  showResults();
  CategoryDetailView* sheet = openDetails(QStringLiteral("caches"));
  ASSERT_NE(sheet, nullptr);
  QStringList names;
  for (int r = 0; r < sheet->list()->model()->rowCount(); ++r) {
    names << sheet->list()->model()->index(r, 0).data(Qt::DisplayRole).toString();
  }
  // The order in which the files were found doesn't matter here; sorting puts "cod" before
  // "visible".
  names.sort();
  // Raw strings: the backslashes are real characters of the shown text, in the shell's $'...'
  // quoting.
  EXPECT_EQ(names, QStringList({R"($'cod\u202Egnp.exe')", R"($'visible\nhidden')"}));
}

// After the header the items come first (with the current row's reveal
// button), then the bar's buttons.
TEST_F(DetailTest, TabGoesFromDoneToTheItemsFirst) {
  CategoryDetailView* sheet = openCaches(2);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  auto* done = sheet->findChild<QPushButton*>(QStringLiteral("doneButton"));
  EXPECT_EQ(QApplication::focusWidget(), done);
  QStringList order;
  // Five presses go once round: the fifth comes back to "Done", which shows that the chain closes
  // with no other stop.
  for (int i = 0; i < 5; ++i) {
    // Sent to the widget focused at that moment, so each press goes on from where the last one
    // ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order, QStringList({"itemList", "rowRevealButton", "selectAllButton", "selectNoneButton", "doneButton"}));
}

// A category of ten thousand items opens, scrolls and selects at once: rows
// are painted from a copy of the items and ticks are read from the model.
TEST_F(DetailTest, TenThousandItemsOpenAndSelect) {
  model = makeModel();
  CategoryResult big;
  big.rule.id = "big";
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "item-" + std::to_string(i);
    // These files are never created: the sheet gets its result directly, without a scan, and works
    // from the paths and sizes alone.
    big.items.push_back({home() / "Library/Caches/big" / name, name, 4096, "Library · Caches", {}});
  }
  CategoryDetailView sheet(*model, big);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  // Stays attached while the buttons below change the ticks, and aborts the test at the first
  // breach of Qt's item model rules.
  QAbstractItemModelTester tester(sheet.list()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(sheet.list()->model()->rowCount(), 10000);

  QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("selectAllButton")), Qt::LeftButton);
  // Formatted by the same kind of helper as the label's number, so the test doesn't depend on how
  // thousands are grouped.
  const QString all = QString::fromStdString(formatInteger(10000));
  // arg() replaces both places marked %1 with the one number.
  EXPECT_EQ(countText(&sheet), QStringLiteral("%1 of %1 selected").arg(all));
  sheet.list()->scrollToBottom();
  EXPECT_TRUE(ticked(sheet.list(), 9999));
  // grab() renders the sheet now, which paints the rows at the bottom of the list.
  EXPECT_FALSE(sheet.grab().isNull());
  QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("selectNoneButton")), Qt::LeftButton);
  EXPECT_EQ(countText(&sheet), QStringLiteral("0 of %1 selected").arg(all));
}

}  // namespace
}  // namespace tidemark
