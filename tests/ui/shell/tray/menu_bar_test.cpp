// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "ui/kit/busy_indicator.h"
#include "ui/kit/icon_label.h"
#include "ui/shell/disk_warning_notifier.h"
#include "ui/shell/tray/menu_bar_item.h"
#include "ui/shell/tray/menu_bar_label.h"
#include "ui/shell/tray/menu_bar_view.h"

namespace tidemark {
namespace {

// Checks the tray from its smallest part up: the label and tooltip worked out from plain values,
// the panel over a model, the item that owns icon and panel, and the notifier that takes over when
// there is no tray. In the model tests the fixture's disk holds the figures; a changed value
// reaches the widgets when refresh() is called. Commands end in counters instead of real windows.
// Whether a tray exists is answered by a function each test supplies, and the item asks it again
// later, so a tray may appear while a test runs.
TEST(MenuBarLabel, SymbolAndTitle) {
  struct Case {
    const char* name;
    std::optional<DiskSpace> disk;
    bool showFreeSpace;
    const char* symbol;
    const char* title;
  };
  // DiskSpace holds the total, then what is available. The warning depends on the used share and
  // includes its limit: (2,000,000 - 300,000) / 2,000,000 is exactly 0.85 and already warns, while
  // 600 of 1000 is 0.6 and doesn't. Switching free space off removes the title but not the
  // warning. A total of 0 and more available than the total both keep the ordinary symbol, so
  // neither may end in a division by zero or a wrapped subtraction.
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

TEST(MenuBarLabel, ToolTipSaysWhatTheFigureIs) {
  struct Case {
    const char* name;
    MenuBarLabel label;
    const char* volume;
    const char* tip;
  };
  const Case cases[] = {
      {"named volume", {"internaldrive", "80.53 GB"}, "Data", "80.53 GB available on \u201cData\u201d"},
      {"volume without a name",
       {"internaldrive", "80.53 GB"},
       "",
       "80.53 GB available on the disk of your home folder"},
      {"no figure", {"internaldrive", ""}, "Data", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString tip = menuBarToolTip(c.label, QString::fromUtf8(c.volume));
    // A null tip in the table stands for the program's name, which comes from a function and so
    // can't be written there as a literal.
    EXPECT_EQ(tip, c.tip ? QString::fromUtf8(c.tip) : appDisplayName());
  }
}

class MenuBarTest : public test::ModelTest {
 protected:
  // Finds by type and object name together, and gives null if either differs. The names are a
  // contract with the panel: renaming a widget there means renaming it here.
  template <typename T>
  static T* child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  int opened = 0, settingsOpened = 0, quits = 0;
  // The actions capture the fixture and count calls, so a test can tell a command that ran once
  // from one that ran twice or not at all.
  ShellActions actions{[this] { ++opened; }, [this] { ++settingsOpened; }, [this] { ++quits; }};
};

TEST_F(MenuBarTest, PanelShowsFiguresTrashAndWarning) {
  disk = DiskSpace{1'000'000, 150'000};  // 0.85 used
  writeRules({});
  auto model = makeModel();
  MenuBarView view(*model, actions);
  EXPECT_EQ(child<QLabel>(view, "menuBarAvailable")->text(), "150 KB available");
  EXPECT_EQ(child<QLabel>(view, "menuBarUsed")->text(), "850 KB of 1 MB used");
  // isHidden() and not isVisible(): this view is never shown, so isVisible() would be false for
  // each child whatever the panel decided. isHidden() reports the panel's own choice.
  EXPECT_FALSE(child<IconLabel>(view, "menuBarWarning")->isHidden()) << "the warning starts at 0.85";
  EXPECT_TRUE(child<IconLabel>(view, "menuBarTrash")->isHidden()) << "nothing waits in the Trash";

  // Figures can also disappear. The warning must go with them, since without a total there is no
  // used share to compare with 0.85.
  disk.reset();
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
  // Compared together, so a button that also set off a neighbour's command would fail here.
  EXPECT_EQ(std::tuple(opened, settingsOpened, quits), std::tuple(1, 1, 1));
  EXPECT_EQ(child<QToolButton>(view, "menuBarOpen")->text(), "Open " + appDisplayName());

  QTest::mouseClick(child<QToolButton>(view, "menuBarScan"), Qt::LeftButton);
  EXPECT_EQ(opened, 2) << "scanning shows the main window";
  EXPECT_NE(model->phase(), AppModel::Phase::idle);
  // Lets the scan finish before the model and the view go out of scope.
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->dropReview().has_value(); }, 5000));
  EXPECT_FALSE(scan->isEnabled());
  // A click on a disabled button does nothing, so the model stays idle and the review stays open.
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
  item.setTrayAvailable([] { return true; });
  QTest::qWait(0);
  item.showPanel();
  QMenu* panel = item.panel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  // Nothing may have the focus, for example once the panel has closed; that gives an empty name
  // instead of a null access.
  const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; };
  // Sent to the native window and not to a widget, so that the popup's own key handling takes
  // part. Sending to the focused button would bypass it.
  const auto press = [&](Qt::Key key) { QTest::keyClick(panel->windowHandle(), key); };
  EXPECT_EQ(focused(), "menuBarScan") << "the first command has the focus";
  QStringList walked;
  // Starting on Scan: Tab to Open, Down to Settings, Down to Quit, Tab wraps round to Scan, Up
  // wraps back to Quit, Backtab to Settings. Arrows and Tab thus walk the same ring in both
  // directions.
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Backtab}) {
    press(key);
    walked << focused();
  }
  EXPECT_EQ(walked, QStringList({"menuBarOpen", "menuBarSettings", "menuBarQuit", "menuBarScan", "menuBarQuit",
                                 "menuBarSettings"}));
  // The walk ended on Settings, so Return has to run that command.
  press(Qt::Key_Return);
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_FALSE(panel->isVisible()) << "a command closes the panel";

  item.showPanel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  // Works out only if reopening puts the focus back on Scan: one step down is then Open. Had it
  // stayed on Settings, this would reach Quit.
  press(Qt::Key_Down);
  press(Qt::Key_Space);
  EXPECT_EQ(opened, 1);
}

TEST_F(MenuBarTest, ItemFollowsTheSettingsAndWaitsForATray) {
  writeRules({});
  auto model = makeModel();
  bool trayThere = false;
  MenuBarItem item(*model, settings, actions);
  item.setTrayAvailable([&] { return trayThere; });
  QTest::qWait(0);
  EXPECT_EQ(item.trayIcon(), nullptr) << "no tray host yet";

  trayThere = true;
  // Nothing tells the item that a tray has appeared; it must find out by asking again on its own
  // within the time given.
  ASSERT_TRUE(QTest::qWaitFor([&] { return item.trayIcon() != nullptr; }, 5000)) << "tried again";
  // The fixture's disk has 400 bytes available. The rest of the tip names the volume, which
  // differs between machines, so just the start is compared.
  EXPECT_TRUE(item.trayIcon()->toolTip().startsWith("400 bytes available on "))
      << item.trayIcon()->toolTip().toStdString();
  settings.setShowFreeSpaceInMenuBar(false);
  EXPECT_EQ(item.trayIcon()->toolTip(), appDisplayName());
  EXPECT_NE(item.trayIcon()->contextMenu(), nullptr) << "the commands are also a menu";

  settings.setShowMenuBarIcon(false);
  EXPECT_EQ(item.trayIcon(), nullptr);
  settings.setShowMenuBarIcon(true);
  ASSERT_NE(item.trayIcon(), nullptr);
  // The icon was taken away and made again; the tip without a figure shows that the new one reads
  // the stored choice.
  EXPECT_EQ(item.trayIcon()->toolTip(), appDisplayName()) << "the free-space choice is kept";
}

// The panel is as tall as its content each time it opens, and while open:
// a Trash line that appears later gets its room.
TEST_F(MenuBarTest, PanelFitsWhatItHoldsEachTimeItOpens) {
  writeRules({});
  auto model = makeModel();
  MenuBarItem item(*model, settings, actions);
  // showPanel() works without a tray icon, so the size can be tested on any desktop.
  item.setTrayAvailable([] { return false; });
  item.showPanel();
  QMenu* panel = item.panel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  auto* view = panel->findChild<MenuBarView*>();
  auto* trash = panel->findChild<IconLabel*>(QStringLiteral("menuBarTrash"));
  // Checks the Trash line as well as the whole view: a view that is tall enough could still
  // squeeze one of its lines.
  const auto fits = [&] {
    return view->height() >= view->sizeHint().height() && trash->height() >= trash->sizeHint().height();
  };
  EXPECT_TRUE(fits());
  const int before = panel->height();
  // The panel is closed but kept, so the pointers to it and its children stay good for the second
  // opening.
  panel->close();

  trash->setVisible(true);  // as a refresh that found items in the Trash shows it
  item.showPanel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  EXPECT_TRUE(QTest::qWaitFor(fits, 2000)) << view->height() << " < " << view->sizeHint().height();
  EXPECT_GT(panel->height(), before);
}

// Without a tray the warning symbol has nowhere to go: an almost full disk
// is told once by a notification, and again only after it had room.
TEST_F(MenuBarTest, WithoutATrayAnAlmostFullDiskIsNotified) {
  writeRules({});
  auto model = makeModel();
  MenuBarItem item(*model, settings, actions);
  bool trayThere = false;
  item.setTrayAvailable([&] { return trayThere; });
  QStringList told;
  DiskWarningNotifier notifier(*model, item,
                               [&](const QString& title, const QString& body) { told << title + " / " + body; });
  // The notifier depends on the item knowing that there is no tray, which it finds out after its
  // first look; refreshing earlier could miss the warning.
  ASSERT_TRUE(QTest::qWaitFor([&] { return item.isTrayMissing(); }, 2000));
  EXPECT_TRUE(told.isEmpty()) << "room on the disk";

  // 900,000 of 1,000,000 used is 0.9, past the limit of 0.85.
  disk = DiskSpace{1'000'000, 100'000};
  model->refresh();
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], "Your disk is almost full. / 100 KB available. Open " + appDisplayName() + " to free up space.");
  model->refresh();
  EXPECT_EQ(told.size(), 1) << "once";

  // Down to 0.5 used, which arms the warning again, then up to 0.95, which sends the second one.
  // Without the refresh in between, the notifier would never see that there was room.
  disk = DiskSpace{1'000'000, 500'000};
  model->refresh();
  disk = DiskSpace{1'000'000, 50'000};
  model->refresh();
  EXPECT_EQ(told.size(), 2) << "full again";

  trayThere = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return item.trayIcon() != nullptr; }, 5000));
  EXPECT_FALSE(item.isTrayMissing());
  // The same fall and rise that caused a notification above, now with a tray icon: the count must
  // stay at 2.
  disk = DiskSpace{1'000'000, 500'000};
  model->refresh();
  disk = DiskSpace{1'000'000, 50'000};
  model->refresh();
  EXPECT_EQ(told.size(), 2) << "the tray's symbol warns";
}

}  // namespace
}  // namespace tidemark
