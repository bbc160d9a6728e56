// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen: the header and the clean button follow the selection,
// the categories fall into their sections, and cleaning asks first.
#include <QAccessible>
#include <QMessageBox>
#include <QTranslator>

#include "desktop_font.h"
#include "model/category_text.h"
#include "platform/env/main_bundle.h"
#include "results_fixture.h"
#include "ui/kit/default_action.h"
#include "ui/screens/results/tip_row.h"

namespace tidemark {
namespace {

using test::ResultsTest;

// With no rules there are no categories. The two sections are then not built at all and find()
// gives null, while the subtitle exists but is hidden. Return must do nothing here, because the
// button it would press is disabled.
TEST_F(ResultsTest, WithNothingFoundSaysTidyAndOnlyOffersTips) {
  writeRules({});
  showResults();
  EXPECT_EQ(title(), "Your Mac is already tidy!");
  EXPECT_FALSE(find(QStringLiteral("resultsSubtitle"))->isVisible());
  EXPECT_EQ(find(QStringLiteral("recommendedSection")), nullptr);
  EXPECT_EQ(find(QStringLiteral("reviewSection")), nullptr);
  EXPECT_NE(find(QStringLiteral("tipsSection")), nullptr);
  EXPECT_FALSE(cleanUp()->isEnabled());
  QTest::keyClick(view.get(), Qt::Key_Return);
  EXPECT_EQ(view->confirmation(), nullptr);
}

// The tips name macOS services and open its settings: a Linux home has none.
TEST_F(ResultsTest, OnALinuxHomeSaysComputerAndOffersNoTips) {
  // Set before showResults(), so that the screen is built for this layout.
  layout = LayoutKind::linuxHome;
  writeRules({});
  showResults();
  EXPECT_EQ(title(), "Your computer is already tidy!");
  EXPECT_EQ(find(QStringLiteral("tipsSection")), nullptr);
}

TEST_F(ResultsTest, OnlyReviewResultsStartUnselected) {
  makeItems("Downloads", 2);
  writeRules({rule("downloads", "~/Downloads", "review")});
  showResults();
  EXPECT_EQ(find(QStringLiteral("recommendedSection")), nullptr);
  ASSERT_NE(find(QStringLiteral("reviewSection")), nullptr);
  EXPECT_EQ(title(), "You can free up Zero KB");
  // Nothing is recommended, so nothing was selected for the user.
  EXPECT_EQ(find<QLabel>(QStringLiteral("resultsSubtitle"))->text(), "Found 8 KB in total.");
  EXPECT_FALSE(checkBox("downloads")->isChecked());
  EXPECT_FALSE(cleanUp()->isEnabled());
}

TEST_F(ResultsTest, OnALinuxHomeNothingChosenIsZeroBytes) {
  layout = LayoutKind::linuxHome;
  makeItems("Downloads", 2);
  writeRules({rule("downloads", "~/Downloads", "review")});
  showResults();
  EXPECT_EQ(title(), "You can free up 0 bytes");
  EXPECT_EQ(cleanUp()->text(), "Clean Up 0 bytes");
}

TEST_F(ResultsTest, HeaderAndCleanButtonFollowTheSelection) {
  makeItems("Library/Caches", 2, 8192);
  makeItems("Downloads", 1);
  writeRules({rule("caches", "~/Library/Caches"), rule("downloads", "~/Downloads", "review")});
  showResults();
  EXPECT_EQ(title(), "You can free up 16 KB");
  EXPECT_EQ(find<QLabel>(QStringLiteral("resultsSubtitle"))->text(),
            "Found 20 KB in total. Recommended items are already selected.");
  EXPECT_EQ(cleanUp()->text(), "Clean Up 16 KB");
  EXPECT_EQ(row(QStringLiteral("caches"))->findChild<QLabel*>(QStringLiteral("categorySize"))->text(), "16 KB");

  checkBox("downloads")->click();
  EXPECT_EQ(title(), "You can free up 20 KB");
  checkBox("caches")->click();
  checkBox("downloads")->click();
  EXPECT_EQ(title(), "You can free up Zero KB");
  EXPECT_EQ(cleanUp()->text(), "Clean Up Zero KB");
  EXPECT_FALSE(cleanUp()->isEnabled());
}

// The row shows what of the category will be cleaned: a mixed box (read as
// such by a screen reader) and the size of the part selected; clicking or
// Space on the mixed box selects all of it.
TEST_F(ResultsTest, PartlySelectedCategoryShowsAMixedBoxAndTheSizeSelected) {
  makeItems("Library/Caches", 3);
  writeRules({rule("caches", "~/Library/Caches")});
  showResults();
  const CategoryResult& caches = model->results().front();
  QCheckBox* box = checkBox("caches");
  const auto size = [&] { return row(QStringLiteral("caches"))->findChild<QLabel*>("categorySize")->text(); };
  EXPECT_EQ(box->checkState(), Qt::Checked);
  EXPECT_EQ(size(), "12 KB");

  for (const bool bySpace : {false, true}) {
    SCOPED_TRACE(bySpace ? "Space" : "click");
    model->setItemSelected(caches.items[1], false);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(box)->state().checkStateMixed);
    EXPECT_EQ(size(), "8 KB of 12 KB");
    EXPECT_EQ(title(), "You can free up 8 KB");
    if (bySpace) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Space);
    } else {
      box->click();
    }
    EXPECT_EQ(model->selectedCount(caches), 3);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(size(), "12 KB");
  }
  // A box that was mixed goes from empty to ticked, never to mixed.
  box->click();
  EXPECT_EQ(model->selectedCount(caches), 0);
  EXPECT_EQ(box->checkState(), Qt::Unchecked);
  box->click();
  EXPECT_EQ(model->selectedCount(caches), 3);
  EXPECT_EQ(box->checkState(), Qt::Checked);
}

// With a larger system font the whole row grows alike: the "Details" link
// never outgrows the category's title, and the title is larger than before.
TEST_F(ResultsTest, RowsScaleEvenlyWithTheDesktopFont) {
  makeItems("Library/Caches", 1);
  writeRules({rule("caches", "~/Library/Caches")});
  // Made before showResults() so that the rows are built under the larger font, and kept in scope
  // while they are measured.
  const test::DesktopFont desktop(12);
  showResults();
  auto* title = row(QStringLiteral("caches"))->findChild<QLabel*>(QStringLiteral("rowTitle"));
  auto* details = row(QStringLiteral("caches"))->findChild<QPushButton*>(QStringLiteral("detailsButton"));
  // QFontInfo gives the size really used; QFont::pixelSize() is -1 for a font set in points.
  const auto pixels = [](const QWidget* w) { return QFontInfo(w->font()).pixelSize(); };
  EXPECT_GT(pixels(title), 13);
  EXPECT_LE(pixels(details), pixels(title));
}

TEST_F(ResultsTest, TipsOfferSettingsExceptTimeMachine) {
  writeRules({});
  showResults();
  for (const Tip& tip : tips()) {
    auto* tipRow = find(QStringLiteral("tipRow.") + tip.id);
    ASSERT_NE(tipRow, nullptr) << tip.id.toStdString();
    // Compares presence with the flag, so it fails both for a missing button and for one too many.
    EXPECT_EQ(tipRow->findChild<QPushButton*>(QStringLiteral("openSettingsButton")) != nullptr,
              tip.opensStorageSettings)
        << tip.id.toStdString();
  }
  // Stricter than the loop, which looks for one button name: this row may hold no button of any
  // kind.
  EXPECT_EQ(find(QStringLiteral("tipRow.timeMachine"))->findChildren<QPushButton*>().size(), 0);
}

// A category left alone while its program runs is listed in its place with
// why: nothing to tick, nothing counted, and the home is not called tidy.
TEST_F(ResultsTest, ACategoryLeftAloneSaysWhyInItsPlace) {
  layout = LayoutKind::linuxHome;
  makeItems(".cache/browser", 2);
  makeItems(".cache/tool", 1);
  std::string browser = rule("browser", "$XDG_CACHE_HOME/browser");
  browser.replace(browser.size() - 1, 1, R"(,"skipWhileRunning":["browser"]})");
  apps->processes = {"browser"};
  for (const bool alone : {false, true}) {
    writeRules(alone ? std::vector<std::string>{browser}
                     : std::vector<std::string>{browser, rule("tool", "~/.cache/tool")});
    showResults();
    auto* waiting = find(QStringLiteral("leftAloneRow.browser"));
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(find(QStringLiteral("recommendedSection"))->isAncestorOf(waiting));
    EXPECT_EQ(waiting->findChild<QLabel*>(QStringLiteral("leftAloneReason"))->text(), "Left alone while browser runs");
    EXPECT_FALSE(waiting->findChild<QCheckBox*>()->isVisible());
    EXPECT_EQ(waiting->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(title(), alone ? "You can free up 0 bytes" : "You can free up 4 KB");
    EXPECT_EQ(find<QLabel>(QStringLiteral("resultsSubtitle"))->text().contains(QStringLiteral("Recommended")), !alone);
    if (alone) continue;
    EXPECT_LT(waiting->y(), row(QStringLiteral("tool"))->y()) << "in catalogue order";
    const auto iconLeft = [this](const QWidget* of) {
      return of->findChild<QLabel*>(QStringLiteral("rowIcon"))->mapTo(view.get(), QPoint()).x();
    };
    EXPECT_EQ(iconLeft(waiting), iconLeft(row(QStringLiteral("tool")))) << "the icons stay in line";
  }
}

// The catalogue may repeat an id: each rule is a category of its own, with
// its own size and items.
TEST_F(ResultsTest, CategoriesSharingAnIdShowTheirOwnItems) {
  makeItems("Library/Caches", 2, 8192);
  test::makeFile(home() / "Library/Logs/old.log", 4096);
  writeRules({rule("caches", "~/Library/Caches"),
              R"({"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"filesByExtension",)"
              R"("paths":["~/Library/Logs"],"extensions":["log"]})"});
  showResults();
  const QList<CategoryRow*> rows = view->findChildren<CategoryRow*>();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("categorySize"))->text(), "16 KB");
  EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("categorySize"))->text(), "4 KB");
  rows[1]->findChild<QPushButton*>(QStringLiteral("detailsButton"))->click();
  ASSERT_NE(view->detail(), nullptr);
  ASSERT_EQ(view->detail()->result().items.size(), 1u);
  EXPECT_EQ(view->detail()->result().items[0].url, home() / "Library/Logs/old.log");
  view->detail()->reject();
}

TEST(TipTexts, EveryTipHasItsEnglishTexts) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral("tidemark_en"),
                           QString::fromStdString((resourceDirectory() / "translations").string())));
  for (const Tip& tip : tips()) {
    for (const char* key : {tip.title, tip.body}) {
      EXPECT_FALSE(english.translate(kTextContext, key).isEmpty()) << key;
    }
  }
}

// The window's results screen: its rows come one per turn of the event loop,
// out of sight, and show together once the last is in.
class RowsOverTurnsTest : public ResultsTest {
 protected:
  // Scans to the end but builds no view, so a test decides when the rows begin. The selection
  // starts with the caches, 16 KB, and without the download, 4 KB.
  void SetUp() override {
    makeItems("Library/Caches", 2, 8192);
    makeItems("Downloads", 1);
    writeRules({rule("caches", "~/Library/Caches"), rule("downloads", "~/Downloads", "review")});
    model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  }

  // As the window does: shown at once, the focus given to the screen.
  void showOverTurns() {
    view =
        std::make_unique<ResultsView>(ScreenContext{*model, settings, true}, nullptr, ResultsView::RowBuild::overTurns);
    view->resize(680, 600);
    view->show();
    focusScreen(view.get());
  }

  // Runs the event loop while it waits, which is what lets the remaining rows be built.
  [[nodiscard]] bool waitForRows() const {
    return QTest::qWaitFor([this] { return view->rowsComplete(); });
  }

  // The rows a user can see, in the order of the list.
  QStringList shownRows() const {
    QStringList names;
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
      const QString name = widget->objectName();
      const bool row = name.startsWith(QLatin1String("categoryRow.")) || name.startsWith(QLatin1String("tipRow."));
      // Rows already built but still hidden are left out, so the list stays empty until they are
      // shown.
      if (row && widget->isVisible()) names << name;
    }
    return names;
  }
};

TEST_F(RowsOverTurnsTest, RowsShowAllTogetherAndAsTheWholeBuildWouldHaveThem) {
  const QStringList expected{"categoryRow.caches", "categoryRow.downloads", "tipRow.icloud", "tipRow.photos",
                             "tipRow.timeMachine"};
  showOverTurns();
  int turns = 0;
  // The limit makes a screen that never finishes fail the checks below instead of hanging. Looking
  // before each turn would catch a row that showed ahead of the others.
  while (!view->rowsComplete() && turns < 100) {
    EXPECT_TRUE(shownRows().isEmpty()) << "turn " << turns << ": " << shownRows().join(", ").toStdString();
    QCoreApplication::processEvents();
    ++turns;
  }
  // A build done in a single turn would end with 1, so this proves that the work is split.
  EXPECT_GT(turns, 1) << "not in one go";
  ASSERT_TRUE(view->rowsComplete());
  EXPECT_EQ(shownRows(), expected);
  EXPECT_TRUE(checkBox("caches")->isChecked());
  EXPECT_FALSE(checkBox("downloads")->isChecked());

  ASSERT_TRUE(activate());
  EXPECT_EQ(QApplication::focusWidget(), cleanUp()) << "the rows take no focus from the default";
  QTest::keyClick(view.get(), Qt::Key_Return);
  EXPECT_NE(view->confirmation(), nullptr);
}

// Ticks, totals and clicks that come before the last row is built.
TEST_F(RowsOverTurnsTest, ChangesWhileTheRowsAreBuiltShowInThem) {
  showOverTurns();
  // One change comes before any turn has run and the other after one turn, so they meet the build
  // at different stages. Together they leave only the download selected, 4 KB.
  model->setCategorySelected(model->results()[0], false);
  QCoreApplication::processEvents();
  model->setCategorySelected(model->results()[1], true);
  EXPECT_EQ(title(), "You can free up 4 KB");
  // The button, its total and the confirmation must work from the model, since the rows need not
  // exist yet.
  cleanUp()->click();
  ASSERT_NE(view->confirmation(), nullptr);
  EXPECT_EQ(view->confirmation()->text(), "Clean up 4 KB?");
  view->confirmation()->reject();

  ASSERT_TRUE(waitForRows());
  EXPECT_FALSE(checkBox("caches")->isChecked());
  EXPECT_TRUE(checkBox("downloads")->isChecked());
  EXPECT_EQ(cleanUp()->text(), "Clean Up 4 KB");
  // Adds the 16 KB of caches to the 4 KB, showing that a row built after the changes is still
  // connected to the model.
  checkBox("caches")->click();
  EXPECT_EQ(title(), "You can free up 20 KB");
}

// New results drop the rows still to build from the old ones.
TEST_F(RowsOverTurnsTest, ResultsChangingWhileTheRowsAreBuiltStartThemAgain) {
  showOverTurns();
  // Lets the build get under way, so that the reset comes in the middle of it.
  QCoreApplication::processEvents();
  model->startOver();
  ASSERT_TRUE(waitForRows());
  EXPECT_EQ(title(), "Your Mac is already tidy!");
  EXPECT_EQ(find(QStringLiteral("recommendedSection")), nullptr);
  EXPECT_EQ(find(QStringLiteral("reviewSection")), nullptr);
  // Tips do not depend on the results, so they are all that remains; each appears once, so nothing
  // from the first build is left over.
  EXPECT_EQ(shownRows(), (QStringList{"tipRow.icloud", "tipRow.photos", "tipRow.timeMachine"}));
}

class ConfirmationTest : public ResultsTest {
 protected:
  // Opens the confirmation with Return, as a user would.
  QMessageBox* confirm() {
    // A null result covers a window that did not become active, a confirmation that did not open
    // and one that never reached the screen, so callers assert on it.
    if (!activate()) return nullptr;
    QTest::keyClick(view.get(), Qt::Key_Return);
    QMessageBox* box = view->confirmation();
    if (box && !QTest::qWaitForWindowExposed(box)) return nullptr;
    return box;
  }
};

// The confirmation says what happens to each part of the selection: moved
// to the Trash, deleted for good, or how much of each; a confirmation that
// only deletes for good has Cancel as its default.
TEST_F(ConfirmationTest, SaysWhatIsMovedAndWhatIsDeletedPermanently) {
  makeItems("Library/Caches", 1, 8192);
  makeItems(".Trash", 1);
  writeRules({rule("caches", "~/Library/Caches"), rule("trash", "~/.Trash", "review", "deletePermanently")});
  showResults();
  struct Case {
    bool caches, trash;
    QString title, message, action, defaultButton;
  };
  const Case cases[] = {
      {true, false, "Clean up 8 KB?", "Selected items will be moved to the Trash, so you can still restore them.",
       "Clean Up", "confirmButton"},
      {true, true, "Clean up 12 KB?",
       "8 KB will be moved to the Trash, so you can still restore it. 4 KB already in the Trash will be deleted "
       "permanently.",
       "Clean Up", "confirmButton"},
      {false, true, "Delete 4 KB permanently?",
       "Items that are already in the Trash will be deleted permanently. This can't be undone.", "Delete Permanently",
       "cancelButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    if (checkBox("caches")->isChecked() != c.caches) checkBox("caches")->click();
    if (checkBox("trash")->isChecked() != c.trash) checkBox("trash")->click();
    QMessageBox* box = confirm();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), c.title);
    EXPECT_EQ(box->informativeText(), c.message);
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("confirmButton"))->text(), c.action);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->objectName(), c.defaultButton);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->confirmation() == nullptr; }));
    EXPECT_EQ(model->phase(), AppModel::Phase::results);
  }
}

// Return on a confirmation that only deletes for good keeps everything.
TEST_F(ConfirmationTest, ReturnNeverDeletesTheTrashPermanently) {
  makeItems(".Trash", 1);
  writeRules({rule("trash", "~/.Trash", "review", "deletePermanently")});
  showResults();
  checkBox("trash")->click();
  QMessageBox* box = confirm();
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->confirmation() == nullptr; }));
  EXPECT_EQ(model->phase(), AppModel::Phase::results);
  EXPECT_TRUE(std::filesystem::exists(home() / ".Trash/item0"));
}

TEST_F(ConfirmationTest, ReturnConfirmsAndTheSelectionGoesToTheTrash) {
  makeItems("Library/Caches", 2);
  makeItems("Downloads", 1);
  writeRules({rule("caches", "~/Library/Caches"), rule("downloads", "~/Downloads", "review")});
  showResults();
  QMessageBox* box = confirm();
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Return);
  // The cleanup's end is awaited through the model's phase; the files and the report are checked
  // only after that.
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));

  // Both folders hold an "item0", so the checks tell the selected one, moved to the Trash under
  // its own name, from the unselected one, which stays.
  EXPECT_FALSE(std::filesystem::exists(home() / "Library/Caches/item0"));
  EXPECT_TRUE(std::filesystem::exists(home() / ".Trash/item0"));
  EXPECT_TRUE(std::filesystem::exists(home() / "Downloads/item0")) << "not selected, never touched";
  ASSERT_TRUE(model->lastReport().has_value());
  EXPECT_EQ(model->lastReport()->trashed.size(), 2u);
}

}  // namespace
}  // namespace tidemark
