// What a screen reader finds through Qt's accessibility interface: every
// control has a name, and each screen's main elements are there to reach.
#include <QAccessible>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/home/home_view.h"
#include "ui/shell/tray/menu_bar_view.h"
#include "ui/screens/summary_view.h"

namespace tidemark {
namespace {

void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  if (!node || node->state().invisible) return;
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), visit);
}

struct Reading {
  QStringList names;    // every name met
  QStringList unnamed;  // controls and pictures without one
};

Reading read(QWidget& screen) {
  Reading reading;
  walk(QAccessible::queryAccessibleInterface(&screen), [&](QAccessibleInterface* node) {
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) reading.names << name;
    const QAccessible::Role role = node->role();
    const bool control = role == QAccessible::Button || role == QAccessible::CheckBox ||
                         role == QAccessible::Graphic || role == QAccessible::ProgressBar;
    if (control && name.isEmpty()) {
      const QObject* object = node->object();
      reading.unnamed << (object ? object->objectName() : QStringLiteral("?")) + " (role " + QString::number(role) + ")";
    }
  });
  return reading;
}

class AccessibilityTest : public test::ModelTest {
 protected:
  void show(QWidget& screen) {
    screen.resize(680, 600);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(AccessibilityTest, HomeNamesItsControlsAndTheDisk) {
  writeRules({});
  auto model = makeModel();
  HomeView view(*model, true);
  show(view);
  const Reading reading = read(view);
  EXPECT_TRUE(reading.unnamed.isEmpty()) << reading.unnamed.join(", ").toStdString();
  EXPECT_TRUE(reading.names.contains("Scan"));
  EXPECT_TRUE(reading.names.contains("Disk usage")) << reading.names.join(" | ").toStdString();
}

TEST_F(AccessibilityTest, TrayPanelNamesEachCommand) {
  writeRules({});
  auto model = makeModel();
  MenuBarView view(*model, {[] {}, [] {}, [] {}});
  show(view);
  const Reading reading = read(view);
  EXPECT_TRUE(reading.unnamed.isEmpty()) << reading.unnamed.join(", ").toStdString();
  for (const char* command : {"Scan Now", "Settings\u2026"}) EXPECT_TRUE(reading.names.contains(command)) << command;
  EXPECT_TRUE(reading.names.contains("Disk usage")) << reading.names.join(" | ").toStdString();
}

TEST_F(AccessibilityTest, SummaryNamesItsOutcome) {
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));
  SummaryView view(*model);
  show(view);
  const Reading reading = read(view);
  EXPECT_TRUE(reading.unnamed.isEmpty()) << reading.unnamed.join(", ").toStdString();
  for (const char* element : {"All done!", "Undo", "Done"}) EXPECT_TRUE(reading.names.contains(element)) << element;
}

}  // namespace
}  // namespace tidemark
