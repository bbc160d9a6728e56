// SPDX-License-Identifier: GPL-3.0-or-later
// Dropping Linux apps on the main window: a launcher and an AppImage each
// become an app of the review sheet; a Flatpak and a packaged app say what
// removing them means.
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "support/linux_apps_home.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/screens/content_view.h"
#include "ui/screens/drop_review/drop_review_rows.h"
#include "ui/screens/drop_review/drop_review_view.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using Kind = DropReviewRows::Kind;

// Drops launchers and an AppImage on a ContentView whose model is given a made-up Linux machine:
// home, environment and system root all come from one fixture. drop() sends the enter and drop
// events and waits for the sheet's rows, and shown() flattens those rows into text lines, so that
// order, ticks and refusals are compared in one go. The Flatpak test carries on past the sheet,
// confirms through the model and reads the summary.
class ContentViewLinuxDropTest : public test::ModelTest {
 protected:
  void SetUp() override {
    writeRules({});
    layout = LayoutKind::linuxHome;
    AppModelOptions options = modelOptions(fixture.home());
    // The model keeps this lookup and calls back into the fixture, so the fixture has to outlive
    // the model.
    options.environment = [this](const char* name) { return fixture.variable(name); };
    options.systemRoot = fixture.system();
    model = std::make_unique<AppModel>(std::move(options));
    // Without a completed guide the window would refuse the drop.
    settings.setHasCompletedOnboarding(true);
    view = std::make_unique<ContentView>(ScreenContext{*model, settings, true});
    view->resize(680, 600);
    view->show();
  }

  // Drops `paths` on the window and waits for the review sheet's rows.
  const DropReviewRows* drop(const std::vector<fs::path>& paths) {
    QList<QUrl> urls;
    for (const fs::path& path : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    // Both events only point at this data, so it has to stay alive until the second sendEvent has
    // returned.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    QDropEvent event(QPointF(60, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    // A timeout gives null, so callers assert the result before they use it. The rows come from
    // the open sheet and are to be read only while it is there.
    if (!QTest::qWaitFor([&] { return view->dropReviewSheet() != nullptr; }, 10000)) return nullptr;
    return static_cast<DropReviewView*>(view->dropReviewSheet())->rows();
  }

  // Each row as "header: …", "[x] name" or "refused: name — detail".
  static std::vector<std::string> shown(const DropReviewRows& rows) {
    std::vector<std::string> lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
      const QModelIndex at = rows.index(r);
      const std::string text = at.data(Qt::DisplayRole).toString().toStdString();
      switch (rows.kind(at)) {
        // Both header kinds get the same prefix, so only their text tells a group from the list of
        // refusals.
        case Kind::groupHeader:
        case Kind::rejectedHeader: lines.push_back("header: " + text); break;
        case Kind::entry:
          // Anything but a full tick is written as "[ ]", including a row that has no check state,
          // since an empty variant converts to 0.
          lines.push_back((at.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "[x] " : "[ ] ") + text);
          break;
        case Kind::rejected:
          lines.push_back("refused: " + text + " - " + at.data(ItemRowDelegate::detailRole).toString().toStdString());
          break;
      }
    }
    return lines;
  }

  // Declared before the model and view, so it is destroyed after them.
  test::LinuxAppsHome fixture{dir / "linux"};
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  std::unique_ptr<AppModel> model;
  std::unique_ptr<ContentView> view;
};

TEST_F(ContentViewLinuxDropTest, LauncherAndAppImageAreShownAsApps) {
  const DropReviewRows* rows = drop({fixture.notesLauncher(), fixture.zapAppImage()});
  ASSERT_NE(rows, nullptr);
  // The two dropped paths give two groups in the order of the drop. Entries that start unticked
  // are still listed.
  EXPECT_EQ(shown(*rows),
            (std::vector<std::string>{"header: Notes", "[x] notes.desktop", "[x] notes", "[ ] notes-app", "header: Zap",
                                      "[x] Zap-1.0-x86_64.AppImage", "[x] appimagekit_1234-Zap.desktop",
                                      "[x] appimagekit_1234_zap.png", "[ ] Zap"}));
  // Row 0 is the "Notes" header, so it is the group's header that carries the icon.
  EXPECT_FALSE(rows->index(0).data(Qt::DecorationRole).isNull()) << "the app's icon";
}

TEST_F(ContentViewLinuxDropTest, FlatpakSaysItCannotBeUndoneAndPackagesSayWhatToRun) {
  const DropReviewRows* rows = drop({fixture.paintLauncher(), fixture.gimpLauncher()});
  ASSERT_NE(rows, nullptr);
  // The packaged app appears twice: its launcher is refused with the command to run, while "gimp"
  // is still offered, unticked, in a group of its own.
  EXPECT_EQ(shown(*rows), (std::vector<std::string>{
                              "header: Paint", "[ ] Paint", "[ ] org.example.Paint",
                              "header: GNU Image Manipulation Program", "[ ] gimp", "header: Can't be removed",
                              "refused: gimp.desktop - Installed by the system's package manager. To remove it, "
                              "run: sudo apt remove gimp"}));
  // Row 0 is the "Paint" header, which makes row 1 the Flatpak app's own entry.
  const ItemNotes notes = rows->index(1).data(ItemRowDelegate::notesRole).value<ItemNotes>();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].text, "Uninstalled with Flatpak, not moved to the Trash. This can't be undone.");

  // Ticked and confirmed, the summary tells it apart from what went to the Trash.
  const DropReview review = rows->review();
  // The selection is passed directly, so the boxes on the sheet, both unticked, play no part.
  model->confirmDropReview(review, {fixture.paintFolder(), fixture.home() / ".var/app/org.example.Paint"});
  ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::summary));
  const auto* uninstalled = view->findChild<QLabel*>(QStringLiteral("uninstalledApps"));
  ASSERT_NE(uninstalled, nullptr);
  EXPECT_TRUE(uninstalled->isVisibleTo(view.get()));
  EXPECT_EQ(uninstalled->text(), "Paint was uninstalled with Flatpak. This can't be undone.");
  // Two items were confirmed but one counts as trashed: the app itself was uninstalled by Flatpak.
  EXPECT_EQ(model->lastReport()->trashed.size(), 1u);
}

}  // namespace
}  // namespace tidemark
