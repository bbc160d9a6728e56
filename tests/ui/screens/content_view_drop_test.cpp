// SPDX-License-Identifier: GPL-3.0-or-later
// Dropping files on the main window: when it is taken, the overlay, the
// inspection spinner and the review sheet.
#include <QDialog>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/content_view.h"
#include "ui/screens/drop_review/drop_overlay.h"

namespace tidemark {
namespace {

// Sends synthetic drag and drop events straight to a shown ContentView and checks both its widgets
// and the AppModel behind it. SetUp builds the model, the view and a payload of one local file;
// the event helpers then deliver one event at a time and report whether it was accepted. In these
// tests the payload alone decides about an entry, while a move or drop also needs the guide
// completed and no scan running. A drop that is taken starts an inspection that ends later, so the
// tests wait for the sheet.
class ContentViewDropTest : public test::ModelTest {
 protected:
  void SetUp() override {
    writeRules({});
    test::makeFile(home() / "Downloads/old.zip", 4096);
    model = makeModel();
    view = std::make_unique<ContentView>(ScreenContext{*model, settings, true});
    view->resize(680, 600);
    view->show();
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((home() / "Downloads/old.zip").string()))});
  }

  bool enter(const QMimeData& data) {
    // sendEvent runs the handler before it returns, so the event can live on the stack and its
    // accepted flag is final when read.
    QDragEnterEvent event(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
    return event.isAccepted();
  }

  bool move() {
    QDragMoveEvent event(QPoint(60, 60), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
    return event.isAccepted();
  }

  void leave() {
    QDragLeaveEvent event;
    QApplication::sendEvent(view.get(), &event);
  }

  bool drop() {
    QDropEvent event(QPointF(60, 60), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
    return event.isAccepted();
  }

  // findChild is used without a null check, so the overlay must exist even while hidden. isVisible
  // is also false under a hidden parent, which is why SetUp shows the view.
  bool overlayShown() const { return view->findChild<DropOverlay*>()->isVisible(); }
  bool spinnerShown() const { return view->findChild<InspectionSpinner*>()->isVisible(); }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  // Members are destroyed in reverse order: the view goes before the model and settings it was
  // given.
  std::unique_ptr<AppModel> model;
  std::unique_ptr<ContentView> view;
  QMimeData files;
};

TEST_F(ContentViewDropTest, BeforeTheGuideIsDoneNothingIsTaken) {
  // The entry has to be accepted even here, because Qt sends no move events to a widget that
  // refused it.
  ASSERT_TRUE(enter(files));
  EXPECT_FALSE(move()) << "the drop is refused";
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(drop());
  EXPECT_FALSE(model->isInspectingDrop());
}

TEST_F(ContentViewDropTest, OverlayThenSpinnerThenReviewSheet) {
  settings.setHasCompletedOnboarding(true);
  ASSERT_TRUE(enter(files));
  EXPECT_TRUE(move());
  EXPECT_TRUE(overlayShown());
  leave();
  EXPECT_FALSE(overlayShown()) << "leaving the window takes it away";

  ASSERT_TRUE(enter(files));
  ASSERT_TRUE(drop());
  // The change from overlay to spinner happens inside the drop event itself; no event loop has run
  // yet.
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(model->isInspectingDrop());
  EXPECT_TRUE(spinnerShown());

  ASSERT_TRUE(QTest::qWaitFor([&] { return view->dropReviewSheet() != nullptr; }, 10000));
  EXPECT_FALSE(spinnerShown());
  QDialog* sheet = view->dropReviewSheet();
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

  sheet->reject();  // Escape or the window's close button
  EXPECT_FALSE(model->dropReview()) << "dismissing the sheet dismisses the review";
  EXPECT_EQ(view->dropReviewSheet(), nullptr);
}

TEST_F(ContentViewDropTest, TheSheetGoesWhenTheModelDropsTheReview) {
  settings.setHasCompletedOnboarding(true);
  model->handleDrop({home() / "Downloads/old.zip"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->dropReviewSheet() != nullptr; }, 10000));
  // Dismissing may delete the sheet at once or only hide it. The QPointer turns null on deletion,
  // so both outcomes can be checked.
  QPointer<QDialog> sheet = view->dropReviewSheet();
  model->dismissDropReview();
  EXPECT_EQ(view->dropReviewSheet(), nullptr);
  EXPECT_TRUE(!sheet || !sheet->isVisible());
}

TEST_F(ContentViewDropTest, NoOverlayAndNoDropWhileScanning) {
  settings.setHasCompletedOnboarding(true);
  writeRules({rule("caches", "~/Library/Caches")});
  // The view works on the model it was given, so it must go before the assignment below destroys
  // that model.
  view.reset();
  model = makeModel();
  view = std::make_unique<ContentView>(ScreenContext{*model, settings, true});
  view->show();
  model->startScan();
  ASSERT_TRUE(enter(files));
  EXPECT_FALSE(move());
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(drop());
  EXPECT_FALSE(model->isInspectingDrop());
  // Lets the scan finish before the fixture is taken down.
  waitForPhase(*model, AppModel::Phase::results);
}

TEST_F(ContentViewDropTest, OnlyLocalFilesCount) {
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.com/a.zip"))});
  EXPECT_FALSE(enter(web)) << "nothing to take: the drag is not followed";

  QMimeData mixed;
  mixed.setUrls({QUrl(QStringLiteral("https://example.com/a.zip")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c")),
                 QUrl(QStringLiteral("ftp://host/x"))});
  // One local URL among web and FTP ones is enough, and its path comes back with a plain space,
  // not percent-encoded.
  EXPECT_EQ(ContentView::localFiles(&mixed), (std::vector<std::filesystem::path>{"/tmp/b c"}));
}

}  // namespace
}  // namespace tidemark
