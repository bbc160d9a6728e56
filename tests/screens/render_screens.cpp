// Renders the program's screens into PNG files (docs/screens by default) for
// the README and for looking at them while building. Every screen is built
// over a model on a small made-up home with fixed disk figures, in the light
// appearance. To show another screen, add a row to scenes().
// Usage: tidemark_screens [OUTPUT_FOLDER] [NAME...]
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStyle>
#include <QTest>

#include <functional>
#include <iostream>
#include <memory>

#include "model/app_model.h"
#include "model/stored_settings.h"
#include "support/temp_home.h"
#include "ui/cleaning_view.h"
#include "ui/content_view.h"
#include "ui/main_window.h"
#include "ui/menu_bar_view.h"
#include "ui/settings_window.h"

namespace tidemark {
namespace {

// A model over a made-up home: some caches and logs, a download, and a disk
// that is about two thirds full.
class Stage {
 public:
  Stage() {
    test::makeFile(home() / "Library/Caches/com.example.browser/data", 48 * 4096);
    test::makeFile(home() / "Library/Caches/com.example.mail/index", 12 * 4096);
    test::makeFile(home() / "Library/Logs/sync.log", 3 * 4096);
    test::makeFile(home() / "Downloads/Installer.dmg", 64 * 4096);
    AppModelOptions options;
    options.home = home();
    options.historyFile = dir_ / "history.json";
    options.fullDiskAccess = true;
    options.diskSpace = [](const std::filesystem::path&) { return DiskSpace{494'384'795'648, 181'234'567'890}; };
    model_ = std::make_unique<AppModel>(options);
    settings_.setHasCompletedOnboarding(true);
  }

  std::filesystem::path home() const { return dir_ / "home"; }
  AppModel& model() { return *model_; }
  StoredSettings& settings() { return settings_; }
  ScreenContext context() { return {*model_, settings_, true}; }

  // Runs a scan of the home and waits for its results (for the screens after it).
  bool scan() {
    model_->startScan();
    return QTest::qWaitFor([this] { return model_->phase() == AppModel::Phase::results; }, 30000);
  }

 private:
  test::TempDir dir_;
  StoredSettings settings_{QString::fromStdString((dir_ / "settings.ini").string())};
  std::unique_ptr<AppModel> model_;
};

struct Scene {
  const char* name;  // the file is <name>.png
  QSize size;        // empty: the widget's own size
  std::function<QWidget*(Stage&)> build;
  // The part to photograph (a sheet over the built window); none: all of it.
  std::function<QWidget*(QWidget*)> part = nullptr;
};

MainWindow* mainWindow(Stage& stage) { return new MainWindow(stage.context()); }

// The content of the main window with files dragged over it.
QWidget* dropTarget(Stage& stage) {
  auto* view = new ContentView(stage.context());
  view->resize(680, 600);
  view->show();
  static QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/Applications/Example.app"))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  QDragMoveEvent move(QPoint(110, 110), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  return view;
}

// The review of a drop: an app with its leftovers (one of them in a
// container, so it needs Full Disk Access), loose files, and rejections.
QWidget* dropReview(Stage& stage) {
  const auto home = stage.home();
  test::makeBundle(home / "Applications/Example Editor.app",
                   {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleShortVersionString", "2.1"}});
  test::makeFile(home / "Applications/Example Editor.app/Contents/Resources/data", 40 * 4096);
  test::makeFile(home / "Library/Application Support/com.example.editor/state", 9 * 4096);
  test::makeFile(home / "Library/Caches/com.example.editor/cache", 30 * 4096);
  test::makeFile(home / "Library/Containers/com.example.editor/Data/x", 3 * 4096);
  test::makeFile(home / "Library/Logs/Example Editor/run.log", 4096);
  test::writeText(home / "Library/Preferences/com.example.editor.plist", "x");
  test::makeFile(home / "Documents/old project notes with a rather long name that will not fit in one row.txt", 4096);
  auto* view = new ContentView(stage.context());
  view->resize(680, 600);
  view->show();
  stage.model().handleDrop({home / "Applications/Example Editor.app", home / "Downloads/Installer.dmg",
                            home / "Documents/old project notes with a rather long name that will not fit in one row.txt",
                            home / "Library", home / "Downloads/Other.app"});
  QTest::qWaitFor([view] { return view->dropReviewSheet() != nullptr; }, 10000);
  return view;
}

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"home", {680, 600}, mainWindow},
      {"onboarding-welcome", {680, 600},
       [](Stage& stage) {
         stage.settings().setHasCompletedOnboarding(false);
         return mainWindow(stage);
       }},
      {"cleaning", {680, 600}, [](Stage&) { return new CleaningView; }},
      {"drop-overlay", {680, 600}, dropTarget},
      {"drop-review", {}, dropReview,
       [](QWidget* view) -> QWidget* { return static_cast<ContentView*>(view)->dropReviewSheet(); }},
      {"menu-bar-panel", {}, [](Stage& stage) { return new MenuBarView(stage.model(), {}); }},
      {"settings", {}, [](Stage& stage) { return new SettingsWindow(stage.settings(), {}); }},
  };
  return all;
}

bool render(const Scene& scene, const QDir& out) {
  Stage stage;
  std::unique_ptr<QWidget> widget(scene.build(stage));
  if (scene.size.isValid()) widget->resize(scene.size);
  widget->show();
  // Let layouts settle and short animations finish.
  QTest::qWait(400);
  const QString file = out.filePath(QString::fromLatin1(scene.name) + QStringLiteral(".png"));
  QWidget* shown = scene.part ? scene.part(widget.get()) : widget.get();
  const bool saved = shown && shown->grab().save(file);
  std::cout << (saved ? "wrote " : "could not write ") << file.toStdString() << "\n";
  return saved;
}

}  // namespace
}  // namespace tidemark

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The same look on every machine: Qt's own style in its light colours.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  const QStringList args = app.arguments().mid(1);
  const QDir out(args.value(0, QStringLiteral("docs/screens")));
  QDir().mkpath(out.path());
  const QStringList wanted = args.mid(1);
  bool ok = true;
  for (const auto& scene : tidemark::scenes()) {
    if (wanted.isEmpty() || wanted.contains(QString::fromLatin1(scene.name))) ok = tidemark::render(scene, out) && ok;
  }
  return ok ? 0 : 1;
}
