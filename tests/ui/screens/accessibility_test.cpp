// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds through Qt's accessibility interface: every
// control has a name, and each screen's main elements are there to reach.
#include <QAccessible>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/summary_view.h"
#include "ui/shell/tray/menu_bar_view.h"

namespace tidemark {
namespace {

// Reads screens the way a screen reader does, through Qt's tree of accessible nodes. walk goes
// depth first and leaves out an invisible node with everything below it; findNode and read are
// both built on it, one looking for a single node and the other collecting names. Screens
// therefore have to be shown before they are read, or their nodes are skipped. Most tests bring a
// model to the wanted phase, build one screen over it, and expect no unnamed control and a few
// known names.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  if (!node || node->state().invisible) return;
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), visit);
}

// The first node of `root`'s tree with this role and name.
QAccessibleInterface* findNode(QWidget& root, QAccessible::Role role, const QString& name) {
  QAccessibleInterface* found = nullptr;
  walk(QAccessible::queryAccessibleInterface(&root), [&](QAccessibleInterface* node) {
    // The walk cannot be stopped early, so later matches are passed over to keep the first one in
    // tree order.
    if (!found && node->role() == role && node->text(QAccessible::Name) == name) found = node;
  });
  return found;
}

// What one walk over a screen gathered, in tree order.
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
    // Only these roles must have a name; a nameless node of another role, such as a plain
    // container, is no failure.
    const bool control = role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::Graphic ||
                         role == QAccessible::ProgressBar;
    if (control && name.isEmpty()) {
      // A node need not have a widget of its own, as with parts that are only painted, so the
      // object can be null.
      const QObject* object = node->object();
      reading.unnamed << (object ? object->objectName() : QStringLiteral("?")) + " (role " + QString::number(role) +
                             ")";
    }
  });
  return reading;
}

class AccessibilityTest : public test::ModelTest {
 protected:
  // The assertion ends only this helper, so a screen that is never exposed marks the test as
  // failed while its remaining lines still run.
  void show(QWidget& screen) {
    screen.resize(680, 600);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  // Declared before settings, which needs its path, and so removed only after settings is gone.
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
  // The three commands do nothing, because this test reads their names and presses none.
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
  // The summary needs a finished cleanup, so the model is taken through scan and cleaning before
  // the view is made.
  model->cleanSelection();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));
  SummaryView view(*model);
  show(view);
  const Reading reading = read(view);
  EXPECT_TRUE(reading.unnamed.isEmpty()) << reading.unnamed.join(", ").toStdString();
  for (const char* element : {"All done!", "Undo", "Done"}) EXPECT_TRUE(reading.names.contains(element)) << element;
}

// Rows are painted, so their reveal buttons are not controls of their own:
// the current row's is, named, and pressing it reveals that row.
TEST_F(AccessibilityTest, CategorySheetNamesTheRevealButton) {
  test::makeFile(home() / "Library/Caches/report/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  CategoryDetailView sheet(*model, model->results().front());
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  const Reading reading = read(sheet);
  EXPECT_TRUE(reading.unnamed.isEmpty()) << reading.unnamed.join(", ").toStdString();
  QAccessibleInterface* reveal = findNode(sheet, QAccessible::Button, QStringLiteral("Show in Finder"));
  ASSERT_NE(reveal, nullptr) << reading.names.join(" | ").toStdString();
  // The rule covers ~/Library/Caches, so the item is the folder report directly below it, not the
  // blob inside. The description tells which row the shared button name belongs to.
  EXPECT_EQ(reveal->text(QAccessible::Description), "report");
}

TEST_F(AccessibilityTest, PressingTheRevealButtonRevealsTheCurrentRow) {
  QStandardItemModel rows;
  for (const char* name : {"first", "second"}) {
    auto* row = new QStandardItem(QString::fromLatin1(name));
    // Marks the row as one that can be revealed.
    row->setData(true, ItemRowDelegate::revealRole);
    rows.appendRow(row);
  }
  auto* delegate = new ItemRowDelegate;
  delegate->setRevealToolTip("Show in Files");
  // Declared after the rows, so the list in this window is destroyed before the model it shows.
  QWidget window;
  QListView* list = makeItemRowList(&rows, delegate, QStringLiteral("list"), &window);
  list->resize(400, 200);
  show(window);
  QSignalSpy revealed(delegate, &ItemRowDelegate::revealRequested);
  // The second row is made current so that a button that always acted on the first one would be
  // noticed.
  list->setCurrentIndex(rows.index(1, 0));
  QAccessibleInterface* reveal = findNode(window, QAccessible::Button, QStringLiteral("Show in Files"));
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->text(QAccessible::Description), "second");
  ASSERT_NE(reveal->actionInterface(), nullptr);
  // Presses through the accessibility action as a screen reader does, with no mouse event and no
  // position on the painted row.
  reveal->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(revealed.count(), 1);
  // The first argument of the first signal is the index of the row, counted from 0, so 1 is
  // "second".
  EXPECT_EQ(revealed.front().front().toModelIndex().row(), 1);
}

}  // namespace
}  // namespace tidemark
