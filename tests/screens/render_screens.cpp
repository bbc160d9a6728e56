// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every screen and sheet of the program into PNG files
// (docs/screens by default) for the README and for looking at them while
// building. Each scene is built over a model on a small made-up home with
// fixed disk figures, at the size the program shows it, in the light
// appearance unless its name says dark. To show another screen, add a row
// to scenes().
// Usage: tidemark_screens [OUTPUT_FOLDER] [NAME...]
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QVariantAnimation>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/stored_settings.h"
#include "support/frozen_folder.h"
#include "support/pool_read_override.h"
#include "support/temp_home.h"
#include "ui/kit/style.h"
#include "ui/screens/cleaning/cleaning_view.h"
#include "ui/screens/cleaning/robot_cleaning_frame.h"
#include "ui/screens/content_view.h"
#include "ui/screens/onboarding/onboarding_view.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/results/results_view.h"
#include "ui/screens/results/unreadable_folders_dialog.h"
#include "ui/screens/results/unreadable_folders_note.h"
#include "ui/screens/scanning_view.h"
#include "ui/shell/main_window.h"
#include "ui/shell/settings_window.h"
#include "ui/shell/tray/menu_bar_view.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

constexpr QSize kWindow{680, 600};
constexpr std::int64_t kKB = 1024;

// A made-up home: caches, logs, builds and downloads under names as long as
// real ones get, some hundreds of kilobytes to a few megabytes each.
void fillHome(const fs::path& home) {
  const struct {
    const char* path;
    std::int64_t bytes;
  } files[] = {
      {"Library/Caches/com.apple.Safari/Cache.db", 3072 * kKB},
      {"Library/Caches/com.spotify.client/Data/blob", 6144 * kKB},
      {"Library/Caches/com.tinyspeck.slackmacgap/Cache/data", 768 * kKB},
      {"Library/Caches/com.example.an-exceptionally-long-bundle-identifier-that-keeps-going-until-it-no-longer-fits/c",
       64 * kKB},
      {"Library/Caches/Homebrew/downloads/node--20.11.0.tar.gz", 1536 * kKB},
      {"Library/Logs/DiagnosticReports/Safari-2026-01-04.ips", 16 * kKB},
      {"Library/Logs/Mail/connection.log", 192 * kKB},
      {"Library/Developer/Xcode/DerivedData/Tidemark-abcdefghijklmnop/Build/x.o", 4096 * kKB},
      {".cache/huggingface/hub/model.bin", 5120 * kKB},
      {"Downloads/Visual Studio Code Installer for macOS Universal Build.dmg", 2048 * kKB},
      {"Downloads/Zoom.pkg", 1024 * kKB},
  };
  for (const auto& file : files) test::makeFile(home / file.path, file.bytes);
  // The dates the lists show stay those of the pictures in the README.
  const struct timespec kModified = {1796117400, 0};  // 2026-12-01 09:30 UTC
  const struct timespec times[2] = {kModified, kModified};
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

// Fusion in the light or dark colours, the same on every machine.
void setAppearance(bool dark) {
  QPalette palette = QApplication::style()->standardPalette();
  if (dark) {
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::AlternateBase, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
  }
  QApplication::setPalette(palette);
}

struct StageSetup {
  bool fullDiskAccess = true;
  bool filled = true;  // false: an empty home, nothing to find
  // For scenes that show the home's own path: a folder that is the same on
  // every run, in place of a fresh temporary one, so the picture is too.
  const char* fixedFolder = nullptr;
};

// The stage's folder: a fresh temporary one, or the fixed one emptied
// first; removed with everything in it when done.
class StageFolder {
 public:
  explicit StageFolder(const char* fixed) {
    if (fixed == nullptr) {
      temp_.emplace();
      path_ = temp_->path();
      return;
    }
    path_ = fixed;
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
  }
  ~StageFolder() {
    std::error_code ec;
    if (!temp_) fs::remove_all(path_, ec);
  }
  StageFolder(const StageFolder&) = delete;
  StageFolder& operator=(const StageFolder&) = delete;

  fs::path operator/(const fs::path& relative) const { return path_ / relative; }

 private:
  std::optional<test::TempDir> temp_;
  fs::path path_;
};

// A model over a made-up home and a disk that is about two thirds full.
class Stage {
 public:
  explicit Stage(StageSetup setup) : dir_(setup.fixedFolder) {
    fs::create_directories(home());
    if (setup.filled) fillHome(home());
    AppModelOptions options;
    options.home = home();
    // Read as a macOS home, as a user who chose that layout in the settings.
    settings_.setHomeLayout(LayoutKind::macosHome);
    options.storedLayout = settings_.homeLayout();
    options.historyFile = dir_ / "history.json";
    options.fullDiskAccess = setup.fullDiskAccess;
    options.ownBundleID = "app.tidemark.Tidemark";
    options.diskSpace = [](const fs::path&) { return DiskSpace{494'384'795'648, 181'234'567'890}; };
    model_ = std::make_unique<AppModel>(options);
    settings_.setHasCompletedOnboarding(true);
  }

  fs::path home() const { return dir_ / "home"; }
  AppModel& model() { return *model_; }
  StoredSettings& settings() { return settings_; }
  ScreenContext context() { return {*model_, settings_, true}; }

  bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }
  bool waitForPhase(AppModel::Phase phase) {
    return waitFor([this, phase] { return model_->phase() == phase; });
  }
  // Scans the home and waits for the results; one log is left out, so its
  // category shows partly selected.
  bool scan() {
    model_->startScan();
    if (!waitForPhase(AppModel::Phase::results)) return false;
    for (const CategoryResult& result : model_->results()) {
      if (result.rule.id == "logs" && result.items.size() > 1) model_->setItemSelected(result.items.back(), false);
    }
    return true;
  }
  // Removes `count` of the selected items behind the model's back (-1: all),
  // so that cleaning them fails.
  void takeAwaySelected(int count) {
    for (const fs::path& url : model_->selection()) {
      if (count-- == 0) break;
      std::error_code ec;
      fs::remove_all(url, ec);
    }
  }
  bool clean() {
    model_->cleanSelection();
    return waitForPhase(AppModel::Phase::summary);
  }

 private:
  StageFolder dir_;
  StoredSettings settings_{QString::fromStdString((dir_ / "settings.ini").string())};
  std::unique_ptr<AppModel> model_;
};

// Shows the widget at `size` (its own size when empty), lets layouts settle
// and short animations finish, and takes its picture.
QImage shoot(QWidget* widget, QSize size = {}) {
  if (size.isValid()) widget->resize(size);
  widget->show();
  QTest::qWait(400);
  return widget->grab().toImage();
}

QImage mainWindow(Stage& stage) {
  MainWindow window(stage.context());
  return shoot(&window, kWindow);
}

// The home with all it can show: the Trash reminder of an earlier cleanup,
// the drop card, and the banner of the limited mode.
QImage home(Stage& stage) {
  if (!stage.scan() || !stage.clean()) return {};
  stage.model().startOver();
  stage.model().refresh();
  stage.waitFor([&stage] { return !stage.model().itemsStillInTrash().empty(); });
  return mainWindow(stage);
}

QImage onboarding(Stage& stage, int step) {
  stage.settings().setHasCompletedOnboarding(false);
  MainWindow window(stage.context());
  window.resize(kWindow);
  window.show();
  if (auto* guide = window.findChild<OnboardingView*>()) guide->setStep(step);
  return shoot(&window);
}

// Caught in the middle: the picture is taken when the scan is about half way.
QImage scanning(Stage& stage) {
  ScanningView view(stage.model());
  view.resize(kWindow);
  view.show();
  QImage image;
  QObject::connect(&stage.model(), &AppModel::scanProgressChanged, &view, [&] {
    if (!image.isNull() || stage.model().scanProgress() < 0.45) return;
    // The glass pulses; catch it at full strength so every render is the same.
    for (auto* pulse : view.findChildren<QVariantAnimation*>()) {
      pulse->pause();
      pulse->setCurrentTime(0);
    }
    image = view.grab().toImage();
  });
  stage.model().startScan();
  stage.waitForPhase(AppModel::Phase::results);
  return image;
}

QImage results(Stage& stage) { return stage.scan() ? mainWindow(stage) : QImage(); }

QImage darkResults(Stage& stage) {
  setAppearance(true);
  QImage image = results(stage);
  setAppearance(false);
  return image;
}

const CategoryResult* caches(AppModel& model) {
  for (const CategoryResult& result : model.results()) {
    if (result.rule.id == "caches") return &result;
  }
  return model.results().empty() ? nullptr : &model.results().front();
}

QImage categoryDetails(Stage& stage) {
  if (!stage.scan() || !caches(stage.model())) return {};
  ResultsView view(stage.context());
  shoot(&view, kWindow);
  view.showDetails(*caches(stage.model()));
  return shoot(view.detail());
}

QImage cleanupConfirmation(Stage& stage) {
  if (!stage.scan()) return {};
  ResultsView view(stage.context());
  shoot(&view, kWindow);
  view.confirmCleanup();
  return view.confirmation() ? shoot(view.confirmation()) : QImage();
}

// Scans with three folders the scan cannot read (root's right to read them
// given up meanwhile) and shows the results screen with `look` at it.
QImage withUnreadableFolders(Stage& stage, const std::function<QImage(ResultsView&)>& look) {
  const test::PoolWithoutReadOverride withoutOverride;
  for (const char* folder : {"Library/Caches/com.apple.Safari/WebKit", "Library/Caches/com.spotify.client/Data/Private",
                             "Downloads/Tax Returns"}) {
    test::makeFile(stage.home() / folder / "data");
    if (!test::makeUnreadableFolder(stage.home() / folder)) return {};
  }
  if (!stage.scan()) return {};
  ResultsView view(stage.context());
  shoot(&view, kWindow);
  return look(view);
}

QImage resultsWithUnreadableFolders(Stage& stage) {
  return withUnreadableFolders(stage, [](ResultsView& view) { return view.grab().toImage(); });
}

QImage unreadableFolders(Stage& stage) {
  return withUnreadableFolders(stage, [](ResultsView& view) {
    auto* note = view.findChild<UnreadableFoldersNote*>();
    if (note) note->showList();
    return note && note->dialog() ? shoot(note->dialog()) : QImage();
  });
}

// The robot's run in five moments, the last one at rest.
QImage robotFrames(Stage&) {
  constexpr int kFrame = 200;
  constexpr std::array<double, 5> kMoments{0, 4.5, 9, 13.5, RobotCleaningFrame::kDuration + 1};
  QImage strip(kFrame * static_cast<int>(kMoments.size()), kFrame, QImage::Format_ARGB32_Premultiplied);
  strip.fill(style::colour(style::Colour::windowBackground));
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  for (double moment : kMoments) {
    RobotCleaningFrame{moment, style::colour(style::Colour::accent)}.paint(painter, QSizeF(kFrame, kFrame));
    painter.translate(kFrame, 0);
  }
  return strip;
}

QImage cleaning(Stage& stage) {
  CleaningView view(stage.model());
  return shoot(&view, kWindow);
}

// The summary after cleaning, `missing` selected items having gone before
// (-1: all of them, so nothing could be removed), what failed disclosed.
QImage summary(Stage& stage, int missing) {
  if (!stage.scan()) return {};
  stage.takeAwaySelected(missing);
  if (!stage.clean()) return {};
  MainWindow window(stage.context());
  window.resize(kWindow);
  window.show();
  if (auto* details = window.findChild<QAbstractButton*>(QStringLiteral("failureDisclosure"))) details->click();
  return shoot(&window);
}

QImage restoredSummary(Stage& stage) {
  if (!stage.scan() || !stage.clean()) return {};
  stage.model().restoreLastCleanup();
  stage.waitFor([&stage] { return stage.model().lastReport() && stage.model().lastReport()->restoredCount; });
  return mainWindow(stage);
}

// Undo with one place taken meanwhile: that item stays in the Trash.
QImage partlyRestoredSummary(Stage& stage) {
  if (!stage.scan() || !stage.clean()) return {};
  test::makeFile(stage.home() / "Library/Caches/com.tinyspeck.slackmacgap/new", 4 * kKB);
  stage.model().restoreLastCleanup();
  stage.waitFor([&stage] { return stage.model().lastFollowUp().has_value(); });
  return mainWindow(stage);
}

// Deleting the Spotify cache from the Trash stops at a folder in it that
// cannot be emptied, as root's files left by `sudo pip install` stop it.
// `fromHome`: the home's reminder does it, not Remove from Trash Now.
QImage partlyRemoved(Stage& stage, bool fromHome) {
  if (!stage.scan() || !stage.clean()) return {};
  const fs::path copy = stage.home() / ".Trash/com.spotify.client";
  test::makeFile(copy / "Data/locked/index", 256 * kKB);
  const test::FrozenFolder frozen(copy / "Data/locked");
  if (!frozen.frozen()) return {};
  AppModel& model = stage.model();
  if (fromHome) {
    model.startOver();
    stage.waitFor([&model] { return !model.itemsStillInTrash().empty(); });
    model.removeItemsStillInTrash();
    stage.waitFor([&model] { return model.reminderRemoval() && model.bytesStillInTrash() == 256 * kKB; });
  } else {
    model.removeLastCleanupFromTrash();
    stage.waitFor([&model] { return model.lastFollowUp().has_value(); });
  }
  return mainWindow(stage);
}

// The content of the main window with files dragged over it.
QImage dropOverlay(Stage& stage) {
  ContentView view(stage.context());
  view.resize(kWindow);
  view.show();
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/Applications/Example.app"))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  QDragMoveEvent move(QPoint(110, 110), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  return shoot(&view);
}

// The review of a drop: an app with its leftovers (one in a container, out
// of reach without Full Disk Access, one found by name only), a loose file,
// and two inputs that cannot be removed.
QImage dropReview(Stage& stage) {
  const fs::path home = stage.home();
  const fs::path app = home / "Applications/Example Editor.app";
  test::makeBundle(app, {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleShortVersionString", "2.1"}});
  test::makeFile(app / "Contents/Resources/data", 2048 * kKB);
  test::makeFile(home / "Library/Application Support/com.example.editor/state", 96 * kKB);
  test::makeFile(home / "Library/Containers/com.example.editor/Data/x", 12 * kKB);
  test::makeFile(home / "Library/Logs/Example Editor/run.log", 4 * kKB);
  test::makeBundle(home / "Downloads/Other.app", {{"CFBundleIdentifier", "com.example.other"}});
  MainWindow window(stage.context());
  window.resize(kWindow);
  window.show();
  stage.model().handleDrop({app, home / "Downloads/Zoom.pkg", home / "Library", home / "Downloads/Other.app"});
  if (!stage.waitFor([&window] { return window.content()->dropReviewSheet() != nullptr; })) return {};
  return shoot(window.content()->dropReviewSheet());
}

QImage menuBarPanel(Stage& stage) {
  MenuBarView view(stage.model(), {});
  return shoot(&view);
}

QImage settings(Stage& stage) {
  SettingsWindow window(stage.settings(), {}, nullptr, stage.model().layout().texts, stage.model().layoutChoice());
  return shoot(&window);
}

struct Scene {
  const char* name;  // the file is <name>.png
  std::function<QImage(Stage&)> shoot;
  StageSetup setup = {};
};

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"home", home, {.fullDiskAccess = false}},
      {"onboarding-welcome", [](Stage& stage) { return onboarding(stage, 0); }},
      {"onboarding-access", [](Stage& stage) { return onboarding(stage, 1); }, {.fullDiskAccess = false}},
      {"onboarding-access-granted", [](Stage& stage) { return onboarding(stage, 1); }},
      {"scanning", scanning},
      {"robot-frames", robotFrames},
      {"results", results},
      {"results-dark", darkResults},
      {"results-tidy", results, {.filled = false}},
      {"results-unreadable-folders", resultsWithUnreadableFolders, {.fixedFolder = "/tmp/tidemark-screens"}},
      {"unreadable-folders", unreadableFolders, {.fixedFolder = "/tmp/tidemark-screens"}},
      {"category-details", categoryDetails},
      {"cleanup-confirmation", cleanupConfirmation},
      {"cleaning", cleaning},
      {"summary", [](Stage& stage) { return summary(stage, 0); }},
      {"summary-partly-done", [](Stage& stage) { return summary(stage, 2); }},
      {"summary-nothing-removed", [](Stage& stage) { return summary(stage, -1); }},
      {"summary-restored", restoredSummary},
      {"summary-restored-partly", partlyRestoredSummary},
      {"summary-removed-partly", [](Stage& stage) { return partlyRemoved(stage, false); }},
      {"home-removed-partly", [](Stage& stage) { return partlyRemoved(stage, true); }},
      {"drop-overlay", dropOverlay},
      {"drop-review", dropReview, {.fullDiskAccess = false, .fixedFolder = "/tmp/tidemark-screens"}},
      {"menu-bar-panel", menuBarPanel},
      {"settings", settings},
  };
  return all;
}

bool render(const Scene& scene, const QDir& out) {
  Stage stage(scene.setup);
  const QImage image = scene.shoot(stage);
  const QString file = out.filePath(QString::fromLatin1(scene.name) + QStringLiteral(".png"));
  const bool saved = !image.isNull() && image.save(file);
  std::cout << (saved ? "wrote " : "could not render ") << file.toStdString() << "\n";
  return saved;
}

}  // namespace
}  // namespace tidemark

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  tidemark::setAppearance(false);
  tidemark::installTranslations(app);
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
