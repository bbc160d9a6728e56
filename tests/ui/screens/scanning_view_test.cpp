// SPDX-License-Identifier: GPL-3.0-or-later
// The scanning screen follows the scan and cancels it.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "ui/screens/scanning_view.h"

namespace tidemark {
namespace {

// Runs real scans of four small folders, one rule each, and watches the scanning screen follow the
// model. SetUp writes the files and rules before it makes the model, then shows the view and waits
// until its window is active, so that key presses reach it. The tests start the scan themselves,
// which lets them look at the screen before the first rule.
class ScanningViewTest : public test::ModelTest {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"}) test::makeFile(home() / "Library" / name / "x" / "blob", 4096);
    writeRules(
        {rule("a", "~/Library/a"), rule("b", "~/Library/b"), rule("c", "~/Library/c"), rule("d", "~/Library/d")});
    model = makeModel();
    view = std::make_unique<ScanningView>(*model);
    view->resize(800, 600);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  }

  template <typename T>
  T* find(const char* name) {
    return view->findChild<T*>(QLatin1String(name));
  }

  std::unique_ptr<AppModel> model;
  std::unique_ptr<ScanningView> view;
};

TEST_F(ScanningViewTest, ShowsTheProgressAndTheCategoryBeingScanned) {
  auto* bar = find<QProgressBar>("scanProgress");
  auto* title = find<QLabel>("scanningCategoryTitle");
  ASSERT_TRUE(bar && title);
  EXPECT_EQ(bar->value(), 0) << "an empty bar before the first rule";
  EXPECT_FALSE(bar->isTextVisible());
  EXPECT_EQ(bar->width(), 360) << "as wide as allowed in a wide window";

  std::vector<int> shown;
  std::vector<QString> titles;
  // Connected after the view was built: Qt runs slots in the order of connection, so the view has
  // updated the bar by the time this reads it.
  QObject::connect(model.get(), &AppModel::scanProgressChanged, [&] { shown.push_back(bar->value()); });
  QObject::connect(model.get(), &AppModel::scanningCategoryTitleChanged, [&] { titles.push_back(title->text()); });
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
  // The bar runs to 1000 and each of the four rules adds a quarter, 250, as it ends.
  EXPECT_EQ(shown, (std::vector<int>{250, 500, 750, 1000}));
  ASSERT_FALSE(titles.empty());
  EXPECT_TRUE(titles.front().startsWith(QLatin1String("category.a"))) << titles.front().toStdString();
}

TEST_F(ScanningViewTest, CancelAndEscapeStopTheScan) {
  // Both passes use the same model, so the second also shows that a cancelled scan can be followed
  // by a new one.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    model->startScan();
    ASSERT_EQ(model->phase(), AppModel::Phase::scanning);
    if (escape) {
      QTest::keyClick(view.get(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(find<QPushButton>("cancelButton"), Qt::LeftButton);
    }
    // The phase changes within the click or key press itself, before the event loop runs again.
    EXPECT_EQ(model->phase(), AppModel::Phase::idle);
    QTest::qWait(100);  // the abandoned rule comes back and is dropped
    EXPECT_EQ(model->phase(), AppModel::Phase::idle);
    EXPECT_TRUE(model->results().empty());
  }
}

}  // namespace
}  // namespace tidemark
