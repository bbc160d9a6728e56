// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its sheets on a small screen: a 1366 by 768 laptop at
// 125 % leaves about 1093 by 560 for windows.
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/kit/window_fit.h"
#include "ui/screens/content_view.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/results/results_view.h"
#include "ui/shell/main_window.h"

namespace tidemark {
namespace {

// Checks that the main window and a sheet keep within a screen area handed in through
// setAvailableAreaForTests, whatever the real screen is. The area is set before a window is made,
// or followed by fitToScreen when one is already open. The fixture marks onboarding as completed,
// and showResults takes a model through a scan to a filled results screen. Content that no longer
// fits must scroll, which shows as a scroll bar maximum above 0.
const QRect kLaptop(0, 0, 1093, 560);

class WindowFitTest : public test::ModelTest {
 protected:
  void SetUp() override { settings.setHasCompletedOnboarding(true); }
  // The area is shared by the whole program. This runs even when an assertion ends a test early,
  // so a small screen does not reach the next test.
  void TearDown() override { setAvailableAreaForTests(std::nullopt); }

  // The window over a scanned home, on the results screen.
  std::unique_ptr<MainWindow> showResults(AppModel& model) {
    auto window = std::make_unique<MainWindow>(ScreenContext{model, settings, true});
    window->show();
    model.startScan();
    // A failed ASSERT returns without a value, which a function that returns the window cannot do,
    // so both waits use EXPECT.
    EXPECT_TRUE(waitForPhase(model, AppModel::Phase::results));
    // The window's results screen adds its rows over the next turns.
    EXPECT_TRUE(QTest::qWaitFor([&window] {
      // The results view may not exist yet in the first turns, so a missing one counts as not
      // ready.
      const auto* results = window->findChild<ResultsView*>();
      return results && results->rowsComplete();
    }));
    QTest::qWait(50);
    return window;
  }

  // Fully inside the window's own rectangle.
  static bool inView(const QWidget& window, const QWidget& widget) {
    // Both rectangles must be in the window's coordinates. In a window 560 high, a button 30 high
    // at y 540 ends at 569 and is not in view.
    return window.rect().contains(QRect(widget.mapTo(&window, QPoint()), widget.size()));
  }

  // Must stay above settings: members are made in this order, and settings takes its file path
  // from the folder.
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(WindowFitTest, OnALaptopTheResultsBarStaysInView) {
  setAvailableAreaForTests(kLaptop);
  for (int i = 0; i < 12; ++i) test::makeFile(home() / ("Library/Caches/c" + std::to_string(i)) / "data");
  std::vector<std::string> rules;
  for (int i = 0; i < 12; ++i) rules.push_back(rule("c" + std::to_string(i), "~/Library/Caches/c" + std::to_string(i)));
  writeRules(rules);
  auto model = makeModel();
  auto window = showResults(*model);
  EXPECT_LE(window->height(), kLaptop.height());
  // The least height counts too, as a larger one would push the window past the screen again.
  EXPECT_LE(window->content()->minimumSizeHint().height(), kLaptop.height());
  auto* cleanUp = window->findChild<QPushButton*>(QStringLiteral("cleanUpButton"));
  auto* startOver = window->findChild<QPushButton*>(QStringLiteral("startOverButton"));
  ASSERT_TRUE(cleanUp && startOver);
  EXPECT_TRUE(inView(*window, *cleanUp));
  EXPECT_TRUE(inView(*window, *startOver));
  EXPECT_GT(window->findChild<QScrollArea*>(QStringLiteral("resultsList"))->verticalScrollBar()->maximum(), 0)
      << "the list scrolls instead";
}

TEST_F(WindowFitTest, KeepsItsLeastSizeWhereTheScreenHoldsIt) {
  writeRules({});
  auto model = makeModel();
  setAvailableAreaForTests(QRect(0, 0, 1920, 1080));
  MainWindow window({*model, settings, true});
  window.show();
  QTest::qWait(50);
  EXPECT_EQ(window.content()->minimumSizeHint(), QSize(680, 600));

  setAvailableAreaForTests(kLaptop);
  // The window is already open, so it is asked to fit itself to the new area.
  window.fitToScreen();
  EXPECT_LE(window.height(), kLaptop.height());
  EXPECT_LT(window.content()->minimumSizeHint().height(), 600);
  // Only the height gives way; 680 still fits in the laptop's width of 1093.
  EXPECT_EQ(window.content()->minimumSizeHint().width(), 680);
}

// Home with every panel, and the welcome guide: taller than the laptop's
// screen, so they scroll and the window stays on it.
TEST_F(WindowFitTest, TallScreensScrollInsteadOfGrowingTheWindow) {
  setAvailableAreaForTests(kLaptop);
  access = false;
  writeRules({});
  auto model = makeModel();
  for (const bool onboarding : {false, true}) {
    SCOPED_TRACE(onboarding);
    // The setting says that the guide is over, so it is the opposite of the case. Each pass makes
    // a new window after setting it.
    settings.setHasCompletedOnboarding(!onboarding);
    MainWindow window({*model, settings, true});
    window.show();
    QTest::qWait(50);
    EXPECT_LE(window.height(), kLaptop.height());
    auto* middle = window.content()->currentScreen()->findChild<QScrollArea*>();
    ASSERT_NE(middle, nullptr);
    EXPECT_GT(middle->verticalScrollBar()->maximum(), 0);
  }
}

TEST_F(WindowFitTest, SheetsFitTheScreen) {
  test::makeFile(home() / "Library/Caches/c/data");
  writeRules({rule("c", "~/Library/Caches/c")});
  auto model = makeModel();
  setAvailableAreaForTests(QRect(0, 0, 1093, 480));
  auto window = showResults(*model);
  ASSERT_FALSE(model->results().empty());
  CategoryDetailView sheet(*model, model->results().front(), window.get());
  // The sheet gives up height only and keeps its full width, which the area has room for.
  EXPECT_LT(sheet.height(), CategoryDetailView::kSize.height());
  EXPECT_LE(sheet.height(), roomForWindow(window.get()).height()) << "with room for its title bar";
  EXPECT_EQ(sheet.width(), CategoryDetailView::kSize.width());
}

}  // namespace
}  // namespace tidemark
