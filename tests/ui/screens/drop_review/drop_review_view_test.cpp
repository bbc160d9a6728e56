// SPDX-License-Identifier: GPL-3.0-or-later
// The drop review sheet: its header for each kind of review, the ticks that
// are the sheet's own, the footer's button, the rejections, and the question
// to quit running apps.
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>

#include <QApplication>
#include <QHelpEvent>
#include <cmath>

#include "model/category_text.h"
#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/content_view.h"
#include "ui/screens/drop_review/drop_review_delegate.h"
#include "ui/screens/drop_review/drop_review_rows.h"
#include "ui/screens/drop_review/drop_review_view.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using Kind = DropReviewRows::Kind;

// Drives the review sheet with simulated clicks and keys, and compares its rows, labels and button
// with the model and the files on disk. A test lays out files and calls review(), which hands the
// paths to the model, waits for the sheet and stores it in `sheet`. The other helpers read that
// pointer, so they can be used only after review() has returned a sheet. Ticks stay in the sheet's
// rows until the user confirms. The tests at the end need no window: they build DropReviewRows
// from handwritten reviews to check notes and starting ticks.
class DropReviewTest : public test::ModelTest {
 protected:
  void SetUp() override {
    writeRules({});
    // Set before the view is built, so that the window opens past the welcome guide.
    settings.setHasCompletedOnboarding(true);
    model = makeModel();
    view = std::make_unique<ContentView>(ScreenContext{*model, settings, true});
    view->resize(680, 600);
    view->show();
  }

  // An app in the home's Applications folder, with a cache of `cacheBytes`.
  fs::path makeApp(const std::string& name, const std::string& id, std::int64_t cacheBytes = 8192) {
    const fs::path app = home() / "Applications" / (name + ".app");
    test::makeBundle(app, {{"CFBundleIdentifier", id}});
    // The cache folder is named after the bundle identifier, which is what ties it to the app in
    // the review. With `cacheBytes` at 0 the app has no leftovers.
    if (cacheBytes > 0) test::makeFile(home() / "Library/Caches" / id / "data", cacheBytes);
    return app;
  }

  // Drops `items` on the window and waits for the review sheet.
  DropReviewView* review(const std::vector<fs::path>& items) {
    // Goes straight to the model instead of through drag events; the sheet appears because the
    // window follows the model's review.
    model->handleDrop(items);
    // A timeout returns before `sheet` is assigned, so the member keeps its earlier value. Tests
    // must stop on null.
    if (!QTest::qWaitFor([&] { return view->dropReviewSheet() != nullptr; }, 10000)) return nullptr;
    sheet = qobject_cast<DropReviewView*>(view->dropReviewSheet());
    // Clicks and row rectangles need a window that is really on screen.
    if (sheet && !QTest::qWaitForWindowExposed(sheet)) return nullptr;
    return sheet;
  }

  template <typename T = QWidget>
  T* find(const QString& name) const {
    return sheet->findChild<T*>(name);
  }
  QString title() const { return find<QLabel>(QStringLiteral("dropReviewTitle"))->text(); }
  // A review without a subtitle has no such label at all, so its absence is tested and not its
  // visibility.
  bool hasSubtitle() const { return find<QLabel>(QStringLiteral("dropReviewSubtitle")) != nullptr; }
  QPushButton* moveButton() const { return find<QPushButton>(QStringLiteral("moveToTrashButton")); }

  // The rows of one kind, in order.
  std::vector<QModelIndex> rowsOf(Kind kind) const {
    // These are plain indexes, good only while no rows are added, removed or reset. Toggling
    // changes data alone, so tests may keep them across clicks.
    std::vector<QModelIndex> found;
    const DropReviewRows* rows = sheet->rows();
    for (int r = 0; r < rows->rowCount(); ++r) {
      if (rows->kind(rows->index(r)) == kind) found.push_back(rows->index(r));
    }
    return found;
  }
  std::vector<QModelIndex> entriesOf(const fs::path& url) const {
    // One path can be listed in several groups, so every matching row is returned, in row order.
    // The result is empty if the path is not there.
    std::vector<QModelIndex> found;
    for (const QModelIndex& index : rowsOf(Kind::entry)) {
      if (sheet->rows()->entry(index).item.url == url) found.push_back(index);
    }
    return found;
  }
  static bool ticked(const QModelIndex& index) { return index.data(Qt::CheckStateRole).toInt() == Qt::Checked; }

  // Clicks a part of a row, as the user would.
  void click(const QModelIndex& index, QRect ItemRowDelegate::Parts::*part) const {
    QListView* list = sheet->list();
    // visualRect is relative to the viewport, so a row scrolled out of sight would put the click
    // outside it.
    list->scrollTo(index);
    QStyleOptionViewItem option;
    // The option is filled from the viewport and the row's rectangle, so parts() can place the
    // check box and the reveal button for this row. `part` picks which of those rectangles is
    // clicked, at its centre.
    option.initFrom(list->viewport());
    option.widget = list;
    option.rect = list->visualRect(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, (DropReviewDelegate::parts(option, index).*part).center());
  }
  void toggle(const QModelIndex& index) const { click(index, &ItemRowDelegate::Parts::checkBox); }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  std::unique_ptr<AppModel> model;
  // Declared after the model and settings, so it is destroyed before them.
  std::unique_ptr<ContentView> view;
  DropReviewView* sheet = nullptr;
};

TEST_F(DropReviewTest, OnlyRejectionsSayNothingToRemoveWithTheReasons) {
  test::makeBundle(home() / "Applications/Calculator.app", {{"CFBundleIdentifier", "com.apple.calculator"}});
  test::makeBundle(home() / "Applications/Tidemark.app", {{"CFBundleIdentifier", "app.tidemark.Tidemark"}});
  test::makeBundle(home() / "Downloads/Loose.app", {{"CFBundleIdentifier", "com.example.loose"}});
  // Four drops, four different refusals: a macOS app, this app itself, an app outside Applications
  // and a protected folder. They are expected in the order of the drop.
  ASSERT_NE(review({home() / "Applications/Calculator.app", home() / "Applications/Tidemark.app",
                    home() / "Downloads/Loose.app", home() / "Library"}),
            nullptr);
  // Checks the model's contract when attached and on each later change. In this mode a breach is
  // logged as a warning, not reported through Qt Test.
  QAbstractItemModelTester tester(sheet->rows(), QAbstractItemModelTester::FailureReportingMode::Warning);

  EXPECT_EQ(title(), "Nothing to remove");
  EXPECT_FALSE(hasSubtitle());
  EXPECT_TRUE(rowsOf(Kind::groupHeader).empty());
  ASSERT_EQ(rowsOf(Kind::rejectedHeader).size(), 1u);
  EXPECT_EQ(rowsOf(Kind::rejectedHeader)[0].data().toString(), "Can't be removed");
  const std::vector<std::pair<QString, QString>> expected = {
      {"Calculator.app", "Apps that come with macOS can't be removed."},
      {"Tidemark.app", "To remove " + appDisplayName() + ", drag it to the Trash in Finder."},
      {"Loose.app", "Only apps in the Applications folder can be removed."},
      {"Library", "This location is protected to keep your Mac safe."},
  };
  const auto rejected = rowsOf(Kind::rejected);
  // Must hold before the loop, which indexes both lists with the same number.
  ASSERT_EQ(rejected.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rejected[i].data().toString(), expected[i].first);
    EXPECT_EQ(rejected[i].data(ItemRowDelegate::detailRole).toString(), expected[i].second);
    EXPECT_FALSE(rejected[i].flags().testFlag(Qt::ItemIsUserCheckable));
  }
  EXPECT_FALSE(moveButton()->isEnabled());
  EXPECT_EQ(moveButton()->text(), "Move " + byteCountText(0) + " to Trash");
}

TEST_F(DropReviewTest, HeaderNamesTheOneAppOrSpeaksOfItems) {
  makeApp("Example", "com.example.app");
  ASSERT_NE(review({home() / "Applications/Example.app"}), nullptr);
  EXPECT_EQ(title(), "Remove Example?");
  EXPECT_TRUE(hasSubtitle());
  EXPECT_EQ(find<QLabel>(QStringLiteral("dropReviewSubtitle"))->text(),
            "The app and the files it left behind on your Mac.");
  ASSERT_EQ(rowsOf(Kind::groupHeader).size(), 1u);
  EXPECT_EQ(rowsOf(Kind::groupHeader)[0].data().toString(), "Example");
  EXPECT_EQ(rowsOf(Kind::entry).size(), 2u) << "the app and its cache";

  QTest::mouseClick(find<QPushButton>(QStringLiteral("dropCancelButton")), Qt::LeftButton);
  EXPECT_FALSE(model->dropReview());
  // review() accepts whatever sheet is present, so the old one must be gone before the next drop,
  // or it would be returned at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->dropReviewSheet() == nullptr; }));

  test::makeFile(home() / "Downloads/old.zip");
  ASSERT_NE(review({home() / "Downloads/old.zip"}), nullptr);
  // With no app among the drops there is nobody to name: the title is general and the group gets a
  // generic header.
  EXPECT_EQ(title(), "Remove these items?");
  EXPECT_FALSE(hasSubtitle());
  EXPECT_EQ(rowsOf(Kind::groupHeader)[0].data().toString(), "Files and folders");
}

// A name may try to reverse itself or hide its end; it is shown as it is,
// and a name cut short tells its whole self and folder in a tooltip.
TEST_F(DropReviewTest, NamesShowTheirControlAndFormattingCharacters) {
  // U+202E makes the text after it run right to left, so drawn raw this name would read
  // "reportexe.txt" and hide that it ends in .exe.
  const fs::path reversed = home() / "Downloads" / "report\u202Etxt.exe";
  // The 80 letters make the name too wide for its row, so that it is cut short and the tooltip is
  // needed.
  const fs::path twoLines = home() / "Downloads" / ("visible\nhidden" + std::string(80, 'x'));
  test::makeFile(reversed);
  test::makeFile(twoLines);
  ASSERT_NE(review({reversed, twoLines}), nullptr);
  const auto shown = [&](const fs::path& url) { return entriesOf(url).at(0).data(Qt::DisplayRole).toString(); };
  // A raw string: the expected text holds a backslash followed by "u202E", six ordinary
  // characters, and not the control character itself.
  EXPECT_EQ(shown(reversed), R"($'report\u202Etxt.exe')");
  EXPECT_EQ(shown(twoLines), "$'visible\\nhidden" + QString(80, u'x') + "'");

  const QModelIndex longOne = entriesOf(twoLines).at(0);
  EXPECT_EQ(longOne.data(Qt::ToolTipRole).toString(),
            shown(twoLines) + "\n" + QString::fromStdString(twoLines.parent_path()));
  QListView* list = sheet->list();
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.widget = list;
  option.rect = list->visualRect(longOne);
  // The help event has to land on the name, so the point is taken from the text part of the row.
  // Sending it directly avoids the hover delay.
  const QPoint at = DropReviewDelegate::parts(option, longOne).text.center();
  QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), longOne.data(Qt::ToolTipRole).toString());
}

// Where no file manager answers (none offscreen, nor a bus), the sheet says so.
TEST_F(DropReviewTest, RevealSaysWhenNothingCouldShowTheItem) {
  const fs::path file = home() / "Downloads/a.zip";
  test::makeFile(file);
  ASSERT_NE(review({file}), nullptr);
  click(entriesOf(file).at(0), &ItemRowDelegate::Parts::reveal);
  QMessageBox* box = nullptr;
  // The single equals sign is meant: each poll stores what it found, so `box` is set when the wait
  // succeeds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (box = find<QMessageBox>(QStringLiteral("revealFailedMessage"))); }, 15000));
  EXPECT_TRUE(box->text().contains(QString::fromStdString(file.parent_path()))) << box->text().toStdString();
}

// Section headers take no input but are read: their darkest pixel stands
// out from the background as text must (4.5:1), never in the disabled grey.
TEST_F(DropReviewTest, SectionHeadersAreDrawnReadably) {
  const fs::path app = makeApp("Example", "com.example.app");
  test::makeBundle(home() / "Applications/Calculator.app", {{"CFBundleIdentifier", "com.apple.calculator"}});
  ASSERT_NE(review({app, home() / "Applications/Calculator.app"}), nullptr);
  const auto luminance = [](const QColor& c) {
    // Channels are made linear before they are weighted, as the contrast formula requires. White
    // gives 1 and black 0, so black on white comes to 1.05 / 0.05 = 21, the highest possible
    // ratio.
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  QListView* list = sheet->list();
  const QImage picture = list->viewport()->grab().toImage();
  // Row rectangles are in logical pixels but the grabbed image is in device pixels. At a ratio of
  // 2, unscaled points would all fall in the image's upper left quarter.
  const qreal ratio = picture.devicePixelRatio();
  std::vector<QModelIndex> headers = rowsOf(Kind::groupHeader);
  const std::vector<QModelIndex> rejected = rowsOf(Kind::rejectedHeader);
  headers.insert(headers.end(), rejected.begin(), rejected.end());
  // One header of each kind; fewer would let the loop pass without checking both.
  ASSERT_EQ(headers.size(), 2u);
  for (const QModelIndex& header : headers) {
    const QRect rect = list->visualRect(header);
    // A point just inside the corner, clear of the text, stands for the background.
    const double background = luminance(picture.pixelColor(QPoint(rect.left() + 2, rect.top() + 2) * ratio));
    // Starting from the background means that a header with no visible text ends at a ratio of 1
    // and fails. The search for the darkest pixel expects dark text on a light ground.
    double darkest = background;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      // Only the left half is searched, so nothing drawn at the right end of the row can pass for
      // the title.
      for (int x = rect.left(); x < rect.left() + rect.width() / 2; ++x) {
        darkest = std::min(darkest, luminance(picture.pixelColor(QPoint(x, y) * ratio)));
      }
    }
    EXPECT_GE((background + 0.05) / (darkest + 0.05), 4.5) << header.data().toString().toStdString();
  }
}

TEST_F(DropReviewTest, TheButtonFollowsTheTicksButTheGroupTotalDoesNot) {
  makeApp("Example", "com.example.app", 3 * 4096);
  ASSERT_NE(review({home() / "Applications/Example.app"}), nullptr);
  const QModelIndex header = rowsOf(Kind::groupHeader)[0];
  const QString total = header.data(ItemRowDelegate::sizeTextRole).toString();
  EXPECT_EQ(total, byteCountText(sheet->rows()->review().groups[0].totalSize()));
  EXPECT_TRUE(moveButton()->isEnabled());

  // Both entries start ticked, so one click on each leaves nothing selected.
  for (const QModelIndex& entry : rowsOf(Kind::entry)) toggle(entry);
  EXPECT_FALSE(moveButton()->isEnabled());
  EXPECT_EQ(header.data(ItemRowDelegate::sizeTextRole).toString(), total);

  toggle(entriesOf(home() / "Library/Caches/com.example.app")[0]);
  EXPECT_TRUE(moveButton()->isEnabled());
  // Only the cache is ticked again: 3 * 4096 = 12288 bytes, shown as 12 KB. The app's own size is
  // left out.
  EXPECT_EQ(moveButton()->text(), "Move 12 KB to Trash");
  EXPECT_EQ(header.data(ItemRowDelegate::sizeTextRole).toString(), total);
}

TEST_F(DropReviewTest, TheKeysGoPastTheHeadersAndSpaceTicks) {
  test::makeFile(home() / "Downloads/a.zip");
  ASSERT_NE(review({home() / "Downloads/a.zip", home() / "Library"}), nullptr);
  QListView* list = sheet->list();
  list->setFocus();
  // With no current row, the first Down has to find a row by itself. Row 0 is a header, so it must
  // land on row 1.
  list->setCurrentIndex(QModelIndex());
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex(), entriesOf(home() / "Downloads/a.zip")[0]);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_FALSE(ticked(list->currentIndex()));
  EXPECT_FALSE(moveButton()->isEnabled());
  QTest::keyClick(list, Qt::Key_Down);
  // A refused item cannot be ticked, but the keys still reach it, so its reason can be read
  // without a mouse.
  EXPECT_EQ(list->currentIndex(), rowsOf(Kind::rejected)[0]);
}

TEST_F(DropReviewTest, AnItemInTwoGroupsIsTickedInBothAndCountsTwice) {
  const fs::path app = makeApp("Example", "com.example.notes", 2 * 4096);
  const fs::path cache = home() / "Library/Caches/com.example.notes";
  // The cache is dropped beside its app, so it is listed both among the app's leftovers and as an
  // item of its own, with a different scope in each.
  ASSERT_NE(review({app, cache}), nullptr);
  const auto twice = entriesOf(cache);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_NE(sheet->rows()->entry(twice[0]).scope, sheet->rows()->entry(twice[1]).scope);

  toggle(entriesOf(app)[0]);
  // With the app unticked the cache is all that remains: 2 * 4096 = 8192 bytes, counted for both
  // rows, gives 16384.
  EXPECT_EQ(moveButton()->text(), "Move 16 KB to Trash") << "one 8 KB item listed twice";
  // Ticks belong to the path and not to the row, so either row switches both.
  toggle(twice[1]);
  EXPECT_FALSE(ticked(twice[0]));
  EXPECT_FALSE(ticked(twice[1]));
  EXPECT_FALSE(moveButton()->isEnabled());
  toggle(twice[0]);
  EXPECT_TRUE(ticked(twice[1]));
}

TEST_F(DropReviewTest, ReturnMovesTheTickedItemsAndEscapeCancels) {
  test::makeFile(home() / "Downloads/a.zip");
  test::makeFile(home() / "Downloads/b.zip");
  ASSERT_NE(review({home() / "Downloads/a.zip", home() / "Downloads/b.zip"}), nullptr);
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_FALSE(model->dropReview());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->dropReviewSheet() == nullptr; }));

  ASSERT_NE(review({home() / "Downloads/a.zip", home() / "Downloads/b.zip"}), nullptr);
  std::vector<fs::path> revealed;
  // Replaces the file manager with a recorder. It refers to a local vector, so it must not be
  // called after this test has ended.
  sheet->setRevealer([&](const fs::path& item) { revealed.push_back(item); });
  click(entriesOf(home() / "Downloads/b.zip")[0], &ItemRowDelegate::Parts::reveal);
  EXPECT_EQ(revealed, std::vector<fs::path>{home() / "Downloads/b.zip"});
  // This click has to untick the item, so it also shows that the reveal click before it left the
  // tick alone.
  toggle(entriesOf(home() / "Downloads/b.zip")[0]);
  // Return on the sheet works as a press of the move button. No app is running, so no question
  // comes first.
  QTest::keyClick(sheet, Qt::Key_Return);
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));
  EXPECT_TRUE(fs::exists(home() / ".Trash/a.zip"));
  EXPECT_TRUE(fs::exists(home() / "Downloads/b.zip")) << "unticked, never touched";
}

TEST_F(DropReviewTest, RunningAppsAreQuitOnlyOnceTheUserAgrees) {
  const fs::path app = makeApp("Example", "com.example.app");
  // Two running instances share one identifier and path, so both have to be quit before the bundle
  // is moved.
  apps->add("com.example.app", "Example", app);
  apps->add("com.example.app", "", app);  // a nameless instance is quit but not named
  ASSERT_NE(review({app}), nullptr);
  // Makes the selection differ from the starting one; otherwise a sheet that reset its ticks after
  // Cancel would go unnoticed.
  toggle(entriesOf(home() / "Library/Caches/com.example.app")[0]);
  const auto selection = sheet->rows()->selection();

  // Shows the question and nothing more: no quit request may go out before the user has answered.
  QTest::mouseClick(moveButton(), Qt::LeftButton);
  QMessageBox* alert = sheet->quitQuestion();
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
  EXPECT_EQ(alert->text(), "Quit open apps?");
  EXPECT_EQ(alert->informativeText(), "These apps will be quit before they are moved to the Trash: Example");
  EXPECT_EQ(alert->buttons().size(), 2);
  QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
  // The second press below needs a fresh question, so the first must be gone by then.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->quitQuestion() == nullptr; }));
  EXPECT_TRUE(model->dropReview()) << "the review stays open";
  EXPECT_EQ(view->dropReviewSheet(), sheet);
  EXPECT_EQ(sheet->rows()->selection(), selection);
  EXPECT_TRUE(apps->terminateRequests.empty());

  QTest::mouseClick(moveButton(), Qt::LeftButton);
  alert = sheet->quitQuestion();
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
  QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));
  // One request for each instance, the nameless one included, although the question named only
  // "Example".
  EXPECT_EQ(apps->terminateRequests.size(), 2u);
  EXPECT_TRUE(fs::exists(home() / ".Trash/Example.app"));
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/com.example.app")) << "unticked, never touched";
}

// An entry that is both a name-only match and out of reach without Full Disk
// Access carries both notes, the lock first.
TEST(DropReviewRowsTest, BothNotesInOrder) {
  // The values are positional. The two flags set to true are what give the entry its two notes.
  DropEntry entry{{"/home/u/Library/Containers/Example", "Example", 4096, "~/Library/Containers", {}},
                  CleanupScope::standard(),
                  false,
                  true,
                  true};
  DropReview review{
      "id", {{"/Applications/Example.app", "Example", "/Applications/Example.app", "com.example.app", {entry}}}, {}};
  // The ticks start from the review's own preselection, so the last check tests that choice too.
  DropReviewRows rows(review, review.preselectedURLs());
  // Row 0 is the group's header and row 1 its only entry.
  const ItemNotes notes = rows.index(1).data(ItemRowDelegate::notesRole).value<ItemNotes>();
  ASSERT_EQ(notes.size(), 2);
  EXPECT_EQ(notes[0].symbol, "lock");
  EXPECT_EQ(notes[0].text,
            "macOS protects this app data. Removing it needs Full Disk Access; its real size may also be larger.");
  EXPECT_EQ(notes[1].symbol, "exclamationmark.triangle");
  EXPECT_EQ(notes[1].text, "Found by name only. Check that it belongs to this app.");
  EXPECT_EQ(notes[1].colour, style::Colour::orange);
  EXPECT_FALSE(rows.index(1).data(Qt::CheckStateRole).toInt() == Qt::Checked) << "neither starts ticked";
}

TEST(DropReviewRowsTest, DataOfAProgramThatStaysSaysSo) {
  DropEntry entry{{"/home/u/.local/share/TelegramDesktop", "TelegramDesktop", 4096, "~/.local/share", {}},
                  CleanupScope::appLeftover("telegramdesktop")};
  // Set by name after construction; the flags keep their defaults, so this path alone accounts for
  // the single note.
  entry.programStays = "/home/u/Telegram/Telegram";
  DropReview review{"id", {{"/home/u/x.desktop", "Telegram", "/home/u/x.desktop", "telegramdesktop", {entry}}}, {}};
  DropReviewRows rows(review, review.preselectedURLs());
  const ItemNotes notes = rows.index(1).data(ItemRowDelegate::notesRole).value<ItemNotes>();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].text, "The program itself stays: /home/u/Telegram/Telegram");
  EXPECT_EQ(notes[0].symbol, "info.circle");
}

TEST(DropReviewRowsTest, DataAnotherCopyUsesSaysWhichCopy) {
  // All three flags are false, so the note can come only from the last value, the path of the
  // other copy.
  DropEntry entry{{"/home/u/Library/Caches/com.example.app", "com.example.app", 4096, "~/Library/Caches", {}},
                  CleanupScope::appLeftover("com.example.app"),
                  false,
                  false,
                  false,
                  "/Applications/Example.app"};
  DropReview review{
      "id",
      {{"/Applications/Old/Example.app", "Example", "/Applications/Old/Example.app", "com.example.app", {entry}}},
      {}};
  DropReviewRows rows(review, review.preselectedURLs());
  const ItemNotes notes = rows.index(1).data(ItemRowDelegate::notesRole).value<ItemNotes>();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].text, "Also used by another copy: /Applications/Example.app");
  // Data that another copy uses starts unticked, so removing the old copy does not take it along
  // unless the user asks.
  EXPECT_NE(rows.index(1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

}  // namespace
}  // namespace tidemark
