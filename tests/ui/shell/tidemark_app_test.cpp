// SPDX-License-Identifier: GPL-3.0-or-later
// The program around the model: menus, settings reaching every window,
// quitting during a cleanup.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "clean/history.h"
#include "model/category_text.h"
#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/content_view.h"
#include "ui/shell/main_window.h"
#include "ui/shell/settings_window.h"
#include "ui/shell/tidemark_app.h"
#include "ui/shell/tray/menu_bar_item.h"

namespace tidemark {
namespace {

// Drives a whole TidemarkApp over the fixture's home folder and a settings file of its own, and
// checks that menus, tray, settings window and main window agree at each moment. Rules, and any
// settings a test needs from the start, are written before makeApp() builds the program. From
// there a test acts through a menu action, a click, a key, the model or the stored settings, and
// reads the result from another part. Many checks follow the action with no wait between, so those
// updates must arrive within the same call. Scans, drops and cleanups finish later and are waited
// for.
class TidemarkAppTest : public test::ModelTest {
 protected:
  // The exit function is replaced by a counter, so quit() can be called, even twice, without
  // ending the test process. The tray answer is replaced as well, so results don't depend on the
  // desktop running the tests. Both must be in place before the event loop turns once, because
  // tests read trayIcon() right after this returns.
  std::unique_ptr<TidemarkApp> makeApp() {
    std::filesystem::create_directories(home());
    auto app = std::make_unique<TidemarkApp>(modelOptions(), settings, true);
    app->setExit([this] { ++exits; });
    app->menuBarItem().setTrayAvailable([] { return true; });
    QTest::qWait(0);
    return app;
  }

  // On the box itself, not the empty end of its row.
  static void clickToggle(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

  // Gives an empty name when no screen is shown, so a missing screen fails the comparison instead
  // of crashing the test.
  QString screenName(TidemarkApp& app) {
    QWidget* screen = app.mainWindow().content()->currentScreen();
    return screen ? screen->objectName() : QString();
  }

  // Declared before the settings because their file path is taken from it, and because members are
  // destroyed in reverse order: the folder outlives the object that stores into it.
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  int exits = 0;
};

TEST_F(TidemarkAppTest, ScanAndChooseAreOffWhileScanning) {
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto app = makeApp();
  const AppMenus& menus = app->menus();
  EXPECT_EQ(menus.scan->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  EXPECT_EQ(menus.chooseItems->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(menus.chooseItems->text(), QStringLiteral("Choose Items to Remove\u2026"));
  EXPECT_EQ(menus.settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
  EXPECT_EQ(menus.quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  EXPECT_TRUE(menus.scan->isEnabled());

  menus.scan->trigger();
  // No event loop runs between the trigger and these checks: the phase changes and both actions go
  // grey inside trigger() itself, which leaves no moment for a second scan to be started.
  EXPECT_EQ(app->model().phase(), AppModel::Phase::scanning);
  EXPECT_FALSE(menus.scan->isEnabled());
  EXPECT_FALSE(menus.chooseItems->isEnabled());
  ASSERT_TRUE(waitForPhase(app->model(), AppModel::Phase::results));
  EXPECT_TRUE(menus.scan->isEnabled());
  EXPECT_TRUE(menus.chooseItems->isEnabled());
}

TEST_F(TidemarkAppTest, NoCommandStartsOtherWorkWhileADropReviewIsOpen) {
  settings.setHasCompletedOnboarding(true);
  test::makeFile(home() / "Downloads/a.zip");
  writeRules({});
  auto app = makeApp();
  AppModel& model = app->model();
  ASSERT_TRUE(app->menuBarItem().trayIcon());
  // value(0) gives null for an empty menu where at(0) would assert, so the next line can report
  // it. Scan Now has to stay the first entry of the tray menu for this lookup.
  QAction* trayScan = app->menuBarItem().trayIcon()->contextMenu()->actions().value(0);
  ASSERT_TRUE(trayScan);
  auto* homeScan = app->mainWindow().findChild<QPushButton*>(QStringLiteral("scanButton"));
  auto* homeChoose = app->mainWindow().findChild<QPushButton*>(QStringLiteral("chooseButton"));
  ASSERT_TRUE(homeScan && homeChoose);
  // Each entry asks its control again when called, so one list serves three times: before the
  // review, while it is open, and after it is dismissed. A new way to start a scan or choose items
  // belongs here too.
  const std::vector<std::pair<const char*, std::function<bool()>>> commands{
      {"File > Scan", [&] { return app->menus().scan->isEnabled(); }},
      {"File > Choose", [&] { return app->menus().chooseItems->isEnabled(); }},
      {"tray Scan Now", [&] { return trayScan->isEnabled(); }},
      {"home Scan", [&] { return homeScan->isEnabled(); }},
      {"home Choose", [&] { return homeChoose->isEnabled(); }},
  };
  for (const auto& [name, enabled] : commands) EXPECT_TRUE(enabled()) << name;

  model.handleDrop({home() / "Downloads/a.zip"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.dropReview().has_value(); }, 5000));
  for (const auto& [name, enabled] : commands) EXPECT_FALSE(enabled()) << name;
  // A disabled QAction ignores trigger(), so the phase stays idle. This covers the effect and not
  // just the grey look.
  trayScan->trigger();
  EXPECT_EQ(model.phase(), AppModel::Phase::idle);

  model.dismissDropReview();
  for (const auto& [name, enabled] : commands) EXPECT_TRUE(enabled()) << name;
}

TEST_F(TidemarkAppTest, SettingsReachTheOtherWindowsAtOnce) {
  settings.setHasCompletedOnboarding(true);
  writeRules({});
  auto app = makeApp();
  app->openSettings();
  SettingsWindow* window = app->settingsWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->width(), 480);
  auto* showIcon = window->findChild<QCheckBox*>(QStringLiteral("showMenuBarIconToggle"));
  auto* showFreeSpace = window->findChild<QCheckBox*>(QStringLiteral("showFreeSpaceToggle"));
  ASSERT_TRUE(showIcon && showFreeSpace);
  ASSERT_TRUE(app->menuBarItem().trayIcon());

  // Free space is switched off before the icon is, so that the later check can tell a kept choice
  // (disabled and unchecked) from a toggle that merely went back to its default.
  clickToggle(showFreeSpace);
  EXPECT_FALSE(settings.showFreeSpaceInMenuBar());
  EXPECT_FALSE(app->menuBarItem().trayIcon()->toolTip().contains(QStringLiteral("bytes")));

  clickToggle(showIcon);
  // trayIcon() is null while the icon is switched off, so the tests fetch it again after each
  // change instead of keeping the pointer.
  EXPECT_EQ(app->menuBarItem().trayIcon(), nullptr) << "the tray item goes at once";
  EXPECT_FALSE(showFreeSpace->isEnabled());
  EXPECT_FALSE(showFreeSpace->isChecked()) << "its own choice is kept";

  // A change made elsewhere shows in the settings window too.
  settings.setShowMenuBarIcon(true);
  // The stored settings announce the change themselves: the toggles and the tray item both follow
  // it, though no click happened in this window.
  EXPECT_TRUE(showIcon->isChecked());
  EXPECT_TRUE(showFreeSpace->isEnabled());
  EXPECT_NE(app->menuBarItem().trayIcon(), nullptr);

  EXPECT_EQ(screenName(*app), "homeView");
  // Closed first, so that the visibility check below shows that the guide button opened the window
  // and not that it was still open.
  app->mainWindow().close();
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("showWelcomeGuideButton")), Qt::LeftButton);
  EXPECT_EQ(screenName(*app), "onboardingView");
  EXPECT_TRUE(app->mainWindow().isVisible()) << "the guide opens the main window";
  EXPECT_GT(settings.welcomeGuideRequestedAt(), 0);
}

// The desktop puts the program's name after each window's title, so the
// settings window names itself only once.
TEST_F(TidemarkAppTest, SettingsWindowIsTitledOnceAndSaysWhenThereIsNoTray) {
  writeRules({});
  auto app = makeApp();
  app->openSettings();
  SettingsWindow* window = app->settingsWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), "Settings");
  auto* note = window->findChild<QLabel*>(QStringLiteral("noTrayNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isVisible()) << "a tray is there";
  // Measured while the note is hidden, as the base for the height check at the end.
  const int withTray = window->height();

  // Switching the icon off and on makes the item ask for a tray again, this time with the new
  // answer. Replacing the function alone would leave the icon that is already there.
  settings.setShowMenuBarIcon(false);
  app->menuBarItem().setTrayAvailable([] { return false; });
  settings.setShowMenuBarIcon(true);
  EXPECT_TRUE(app->menuBarItem().isTrayMissing());
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), "This desktop has no tray, so the icon can't be shown. " + appDisplayName() +
                              " keeps running in its window and warns you with a notification when the disk is "
                              "almost full.");
  // The note wraps, so its height depends on its width. The window must grow by at least that
  // wrapped height, or the text would be cut off.
  EXPECT_GE(window->height(), withTray + note->heightForWidth(note->width())) << "the window makes room";
}

// The settings window offers the layout, says which one this start uses,
// and the choice applies from the next start; --layout wins over it.
TEST_F(TidemarkAppTest, TheLayoutChosenInTheSettingsAppliesFromTheNextStart) {
  // The fixture's layout plays the part of --layout. Empty means that the option was not given, so
  // the stored choice decides.
  layout.reset();
  writeRules({});
  // Looks the section up anew on each call, because the program is destroyed and built again twice
  // below and widgets from an earlier start would dangle.
  const auto layoutSection = [](TidemarkApp& app) {
    app.openSettings();
    return app.settingsWindow()->findChild<QWidget*>(QStringLiteral("layoutSection"));
  };
  const auto note = [&](TidemarkApp& app) {
    return layoutSection(app)->findChild<QLabel*>(QStringLiteral("layoutNote"))->text().toStdString();
  };
  const auto option = [&](TidemarkApp& app, const char* name) {
    return layoutSection(app)->findChild<QRadioButton*>(QString::fromLatin1(name));
  };
  auto app = makeApp();
  EXPECT_EQ(app->model().layout().kind, LayoutKind::linuxHome);
  EXPECT_TRUE(option(*app, "linuxLayoutOption")->isChecked());
  EXPECT_EQ(note(*app), "In use: the Linux layout.");

  // Clicks near the left edge, on the button itself: the middle of a wide row may lie outside the
  // part that reacts.
  QTest::mouseClick(option(*app, "macosLayoutOption"), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(settings.homeLayout(), LayoutKind::macosHome);
  EXPECT_EQ(note(*app),
            "In use: the Linux layout. Your choice applies when " + appDisplayName().toStdString() + " starts again.");
  EXPECT_EQ(app->model().layout().kind, LayoutKind::linuxHome) << "chosen at start";
  const QLabel* longer = layoutSection(*app)->findChild<QLabel*>(QStringLiteral("layoutNote"));
  // The longer text gets its room in a later layout pass, hence the wait instead of a direct
  // check.
  EXPECT_TRUE(QTest::qWaitFor([&] { return longer->height() >= longer->heightForWidth(longer->width()); }, 2000))
      << "the window makes room";

  // The old program has to go first. With a plain assignment the new one would be built while the
  // old one was still alive, and two would share the same settings.
  app.reset();
  app = makeApp();
  EXPECT_EQ(app->model().layout().kind, LayoutKind::macosHome);
  EXPECT_TRUE(option(*app, "macosLayoutOption")->isChecked());
  EXPECT_EQ(note(*app), "In use: the macOS layout.");

  app.reset();
  // Stored choice and option now disagree: macOS is stored, Linux is forced. The model follows the
  // option, while the radio button keeps showing the stored value, so a forced start doesn't
  // overwrite it.
  layout = LayoutKind::linuxHome;
  app = makeApp();
  EXPECT_EQ(app->model().layout().kind, LayoutKind::linuxHome);
  EXPECT_TRUE(option(*app, "macosLayoutOption")->isChecked()) << "the stored choice, for starts without --layout";
  EXPECT_EQ(note(*app), "In use: the Linux layout. --layout chose it when " + appDisplayName().toStdString() +
                            " started; without it, the choice above applies.");
}

TEST_F(TidemarkAppTest, QuitWaitsForTheRunningCleanupToBeRecorded) {
  settings.setHasCompletedOnboarding(true);
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto app = makeApp();
  AppModel& model = app->model();
  model.startScan();
  ASSERT_TRUE(waitForPhase(model, AppModel::Phase::results));

  model.cleanSelection();
  ASSERT_EQ(model.phase(), AppModel::Phase::cleaning);
  // Called with no wait after the cleanup starts, so it surely meets one in progress. quit() then
  // returns without calling the exit function and leaves the request pending, to be completed when
  // the cleanup ends.
  app->quit();
  EXPECT_EQ(exits, 0) << "the cleanup is still running";
  EXPECT_TRUE(app->isQuitPending());
  auto* note = app->mainWindow().findChild<QLabel*>(QStringLiteral("quittingNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible()) << "the window says why the program has not ended yet";
  ASSERT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 10000));
  // Read as soon as the exit function has been called: the report must already be on disk by then,
  // since the real program would have no later chance to write it.
  EXPECT_EQ(loadHistory(dir / "history.json").size(), 1u) << "its report is in the history";

  app->quit();
  EXPECT_EQ(exits, 2) << "with nothing running, quitting is immediate";
}

TEST_F(TidemarkAppTest, EscapeAndCtrlWCloseWindowsWhileTheProgramStays) {
  settings.setHasCompletedOnboarding(true);
  writeRules({});
  auto app = makeApp();
  for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
    app->openSettings();
    // QPointer turns null when its object is deleted, so the wait below checks that closing
    // destroys the settings window and doesn't just hide it. Each round therefore opens a new one.
    QPointer<SettingsWindow> window = app->settingsWindow();
    // Shortcuts go to the active window; a key sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << QKeySequence(keys).toString().toStdString();
  }
  app->openMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app->mainWindow()));
  QTest::keyClick(&app->mainWindow(), Qt::Key_W, Qt::ControlModifier);
  // Unlike the settings window, the main window is only hidden: the reference stays valid, and it
  // can be opened again later.
  EXPECT_FALSE(app->mainWindow().isVisible());
  EXPECT_EQ(exits, 0) << "the program stays in the tray";
}

}  // namespace
}  // namespace tidemark
