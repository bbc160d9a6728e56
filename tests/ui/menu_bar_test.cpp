// The tray item: its label, its panel, and following the settings.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "model/category_text.h"
#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/busy_indicator.h"
#include "ui/icon_label.h"
#include "ui/menu_bar_item.h"
#include "ui/menu_bar_label.h"
#include "ui/menu_bar_view.h"

namespace tidemark {
namespace {

// Checks the tray label, the panel's contents and the tray item, from plain values up to key
// presses. The label cases call makeMenuBarLabel directly with a disk reading. The fixture tests
// write rules, make a model and build a view or an item on it, in that order. Clicks and keys are
// then counted through the callbacks in actions, while changes to the model or the settings are
// read back from the widgets and the tray icon.
TEST(MenuBarLabel, SymbolAndTitle) {
  struct Case {
    const char* name;
    std::optional<DiskSpace> disk;
    bool showFreeSpace;
    const char* symbol;
    const char* title;
  };
  // The warning goes by the used share: 2'000'000 with 300'000 available leaves 1'700'000 used,
  // exactly 0.85, which already gets the triangle. With 1000 and 10 it is 0.99, and the triangle
  // shows although the title is off. A total of 0 has no share to compute, and 5000 available of
  // 1000 would make it negative; both keep the plain drive.
  const Case cases[] = {
      {"no disk", std::nullopt, true, "internaldrive", ""},
      {"free space shown", DiskSpace{1000, 400}, true, "internaldrive", "400 bytes"},
      {"free space off", DiskSpace{1000, 400}, false, "internaldrive", ""},
      {"exactly 0.85", DiskSpace{2'000'000, 300'000}, true, "exclamationmark.triangle", "300 KB"},
      {"almost full, free space off", DiskSpace{1000, 10}, false, "exclamationmark.triangle", ""},
      {"total 0", DiskSpace{0, 0}, true, "internaldrive", "Zero KB"},
      {"more available than total", DiskSpace{1000, 5000}, true, "internaldrive", "5 KB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuBarLabel label = makeMenuBarLabel(c.disk, c.showFreeSpace);
    EXPECT_EQ(label.symbol, QString::fromLatin1(c.symbol));
    EXPECT_EQ(label.title, QString::fromUtf8(c.title));
  }
}

class MenuBarTest : public test::ModelTest {
 protected:
  // T must be the widget's class or a base of it and the name must match, since callers use the
  // result without checking for null.
  template <typename T>
  static T* child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir settingsDir;
  // Declared after settingsDir, so the directory exists before the settings open their file and is
  // removed only after they are gone.
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  int opened = 0, settingsOpened = 0, quits = 0;
  // The callbacks capture the fixture, so whatever holds a copy must not call them once the test
  // is over.
  ShellActions actions{[this] { ++opened; }, [this] { ++settingsOpened; }, [this] { ++quits; }};
};

TEST_F(MenuBarTest, PanelShowsFiguresTrashAndWarning) {
  disk = DiskSpace{1'000'000, 150'000};  // 0.85 used
  writeRules({});
  auto model = makeModel();
  MenuBarView view(*model, actions);
  EXPECT_EQ(child<QLabel>(view, "menuBarAvailable")->text(), "150 KB available");
  EXPECT_EQ(child<QLabel>(view, "menuBarUsed")->text(), "850 KB of 1 MB used");
  // The view is not shown in this test, so isVisible would be false for every widget; isHidden
  // tells whether the widget itself was hidden.
  EXPECT_FALSE(child<IconLabel>(view, "menuBarWarning")->isHidden()) << "the warning starts at 0.85";
  EXPECT_TRUE(child<IconLabel>(view, "menuBarTrash")->isHidden()) << "nothing waits in the Trash";

  disk.reset();
  // The view already exists, so this also checks that it follows the model and does not only read
  // it when built.
  model->refresh();
  EXPECT_TRUE(child<QLabel>(view, "menuBarAvailable")->isHidden());
  EXPECT_TRUE(child<IconLabel>(view, "menuBarWarning")->isHidden());
  EXPECT_FALSE(view.findChild<BusyIndicator*>()->isHidden()) << "the ring waits for figures";
}

TEST_F(MenuBarTest, PanelCommandsReachTheProgram) {
  writeRules({});
  auto model = makeModel();
  MenuBarView view(*model, actions);
  QTest::mouseClick(child<QToolButton>(view, "menuBarOpen"), Qt::LeftButton);
  QTest::mouseClick(child<QToolButton>(view, "menuBarSettings"), Qt::LeftButton);
  QTest::mouseClick(child<QToolButton>(view, "menuBarQuit"), Qt::LeftButton);
  // Comparing the three counts together also catches a button that calls the wrong callback or
  // calls one twice.
  EXPECT_EQ(std::tuple(opened, settingsOpened, quits), std::tuple(1, 1, 1));
  EXPECT_EQ(child<QToolButton>(view, "menuBarOpen")->text(), "Open " + appDisplayName());

  QTest::mouseClick(child<QToolButton>(view, "menuBarScan"), Qt::LeftButton);
  EXPECT_EQ(opened, 2) << "scanning shows the main window";
  EXPECT_NE(model->phase(), AppModel::Phase::idle);
  // Lets the scan reach its results before the view and the model go out of scope.
  waitForPhase(*model, AppModel::Phase::results);
}

// A scan started under an open drop review would leave the review's "Move
// to Trash" nothing to do.
TEST_F(MenuBarTest, ScanNowIsOffWhileADropReviewIsOpen) {
  writeRules({});
  test::makeFile(home() / "Downloads/a.zip");
  auto model = makeModel();
  MenuBarView view(*model, actions);
  auto* scan = child<QToolButton>(view, "menuBarScan");
  EXPECT_TRUE(scan->isEnabled());

  model->handleDrop({home() / "Downloads/a.zip"});
  // The review may arrive after handleDrop has returned, so the event loop runs until it is there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->dropReview().has_value(); }, 5000));
  EXPECT_FALSE(scan->isEnabled());
  // A disabled button ignores the click, so the model must still be idle afterwards.
  QTest::mouseClick(scan, Qt::LeftButton);
  EXPECT_EQ(model->phase(), AppModel::Phase::idle);

  model->dismissDropReview();
  EXPECT_TRUE(scan->isEnabled());
}

// Keys reach the panel as the window system sends them: to the popup.
TEST_F(MenuBarTest, PanelAnswersTheKeyboard) {
  writeRules({});
  auto model = makeModel();
  MenuBarItem item(*model, settings, actions);
  // The check is replaced before the event loop turns, so anything the item has queued runs with
  // the test's answer and not the platform's.
  item.setTrayAvailable([] { return true; });
  QTest::qWait(0);
  item.showPanel();
  QMenu* panel = item.panel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; };
  const auto press = [&](Qt::Key key) { QTest::keyClick(panel->windowHandle(), key); };
  EXPECT_EQ(focused(), "menuBarScan") << "the first command has the focus";
  QStringList walked;
  // From menuBarScan the first three keys reach open, settings and quit. Tab on the last command
  // wraps round to scan, Up wraps back to quit and Backtab goes on to settings. Return then runs
  // the settings command.
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Backtab}) {
    press(key);
    walked << focused();
  }
  EXPECT_EQ(walked, QStringList({"menuBarOpen", "menuBarSettings", "menuBarQuit", "menuBarScan", "menuBarQuit",
                                 "menuBarSettings"}));
  press(Qt::Key_Return);
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_FALSE(panel->isVisible()) << "a command closes the panel";

  // A reopened panel starts at the first command again: one Down reaches menuBarOpen. Had the
  // focus stayed on settings, it would land on quit.
  item.showPanel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  press(Qt::Key_Down);
  press(Qt::Key_Space);
  EXPECT_EQ(opened, 1);
}

TEST_F(MenuBarTest, ItemFollowsTheSettingsAndWaitsForATray) {
  writeRules({});
  auto model = makeModel();
  // Declared before the item, which holds a reference to it through the lambda and may ask at any
  // time.
  bool trayThere = false;
  MenuBarItem item(*model, settings, actions);
  item.setTrayAvailable([&] { return trayThere; });
  QTest::qWait(0);
  EXPECT_EQ(item.trayIcon(), nullptr) << "no tray host yet";

  trayThere = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return item.trayIcon() != nullptr; }, 5000)) << "tried again";
  EXPECT_EQ(item.trayIcon()->toolTip(), "400 bytes");
  // A settings change takes effect at once: no event loop turn lies between the setter and the
  // expectation.
  settings.setShowFreeSpaceInMenuBar(false);
  EXPECT_EQ(item.trayIcon()->toolTip(), appDisplayName());
  EXPECT_NE(item.trayIcon()->contextMenu(), nullptr) << "the commands are also a menu";

  // Switching the icon off drops it, so the pointer is asked for anew each time and must not be
  // kept.
  settings.setShowMenuBarIcon(false);
  EXPECT_EQ(item.trayIcon(), nullptr);
  settings.setShowMenuBarIcon(true);
  ASSERT_NE(item.trayIcon(), nullptr);
  EXPECT_EQ(item.trayIcon()->toolTip(), appDisplayName()) << "the free-space choice is kept";
}

}  // namespace
}  // namespace tidemark
