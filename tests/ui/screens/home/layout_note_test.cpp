// SPDX-License-Identifier: GPL-3.0-or-later
// The home screen's note on a home that looks like a macOS home read with
// the Linux layout: said until answered, and the answer is stored.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/content_view.h"
#include "ui/shell/main_window.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

class LayoutNoteTest : public test::ModelTest {
 protected:
  void SetUp() override {
    layout.reset();  // as on a start without --layout
    fs::create_directories(home() / "Library/Caches/com.example.app");
    fs::create_directories(home() / "Library/Preferences");
    settings.setHasCompletedOnboarding(true);
  }

  // The home screen as a start shows it, with the stored settings.
  std::unique_ptr<MainWindow> start(AppModel& model) {
    auto window = std::make_unique<MainWindow>(ScreenContext{model, settings, true});
    window->show();
    return window;
  }

  static QWidget* note(MainWindow& window) {
    return window.content()->currentScreen()->findChild<QWidget*>(QStringLiteral("layoutNoteBanner"));
  }
  static bool noteShown(MainWindow& window) {
    QWidget* banner = note(window);
    return banner && banner->isVisibleTo(window.content()->currentScreen());
  }
  static QPushButton* button(MainWindow& window, const char* name) {
    return note(window)->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static QString text(MainWindow& window, const char* label) {
    return note(window)->findChild<QLabel*>(QString::fromLatin1(label))->text();
  }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(LayoutNoteTest, KeepingTheLinuxLayoutIsStoredAndEndsTheNote) {
  auto model = makeModel();
  ASSERT_EQ(model->layout().kind, LayoutKind::linuxHome);
  auto window = start(*model);
  ASSERT_TRUE(noteShown(*window));
  EXPECT_EQ(text(*window, "title"), "This looks like a macOS home");
  EXPECT_TRUE(text(*window, "message").contains("reads it as a Linux home")) << text(*window, "message").toStdString();
  ASSERT_TRUE(button(*window, "useMacosLayoutButton")->isVisibleTo(note(*window)));

  // By keyboard: the focus then goes to the screen's start, not on to the
  // next button, which the same key would press.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QPushButton* keep = button(*window, "keepLinuxLayoutButton");
  keep->setFocus();
  QTest::keyClick(keep, Qt::Key_Space);
  EXPECT_EQ(settings.homeLayout(), LayoutKind::linuxHome);
  EXPECT_FALSE(noteShown(*window));
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "scanButton");

  // Answered once, never asked again.
  window.reset();
  AppModelOptions next = modelOptions();
  next.storedLayout = settings.homeLayout();
  AppModel again(next);
  EXPECT_FALSE(noteShown(*start(again)));
}

// The layout is chosen at start: the note says so until the next one, which
// reads the home as a macOS home and says nothing.
TEST_F(LayoutNoteTest, TheMacosLayoutAppliesFromTheNextStart) {
  auto model = makeModel();
  auto window = start(*model);
  QTest::mouseClick(button(*window, "useMacosLayoutButton"), Qt::LeftButton);
  EXPECT_EQ(settings.homeLayout(), LayoutKind::macosHome);
  ASSERT_TRUE(noteShown(*window));
  EXPECT_EQ(text(*window, "title"), "The macOS layout applies from the next start");
  EXPECT_FALSE(button(*window, "useMacosLayoutButton")->isVisibleTo(note(*window)));
  EXPECT_EQ(model->layout().kind, LayoutKind::linuxHome);

  window.reset();
  AppModelOptions next = modelOptions();
  next.storedLayout = settings.homeLayout();
  AppModel again(next);
  EXPECT_EQ(again.layout().kind, LayoutKind::macosHome);
  EXPECT_FALSE(noteShown(*start(again)));
}

// Nothing to say when a layout was asked for, or the home is no Mac's.
TEST_F(LayoutNoteTest, SaysNothingWhenALayoutWasAskedForOrTheHomeIsNoMacs) {
  layout = LayoutKind::linuxHome;
  auto asked = makeModel();
  EXPECT_FALSE(noteShown(*start(*asked)));
  layout.reset();
  fs::create_directories(home() / ".config");
  auto linux = makeModel();
  EXPECT_FALSE(noteShown(*start(*linux)));
}

}  // namespace
}  // namespace tidemark
