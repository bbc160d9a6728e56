// Renders the screens into PNGs, light and dark, for looking at them (not a
// test): ui_screenshots OUTPUT_FOLDER
// The home is a small synthetic one scanned with the shipped catalogue.
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/stored_settings.h"
#include "platform/main_bundle.h"
#include "support/temp_home.h"
#include "ui/results_view.h"

namespace {

using namespace tidemark;
namespace fs = std::filesystem;

// Builds a home folder of sized files, scans it once and grabs the screens as pictures. main()
// makes one model and one settings store that both colour passes share, so renderResults() must
// leave the model in its results phase for the next pass. renderTidy() has a model of its own for
// the empty case. After a widget is shown the event loop runs for a moment before the grab, since
// layout and painting happen there.
constexpr std::int64_t kMB = 1024 * 1024;

void makeHome(const fs::path& home) {
  // The long bundle name shows how a label that does not fit is drawn. The smallest file is 256 *
  // 1024 bytes, a quarter of kMB.
  const struct {
    const char* path;
    std::int64_t bytes;
  } files[] = {
      {"Library/Caches/com.apple.Safari/Cache.db", 48 * kMB},
      {"Library/Caches/com.spotify.client/Data/blob", 96 * kMB},
      {"Library/Caches/com.tinyspeck.slackmacgap/Cache/data", 12 * kMB},
      {"Library/Caches/com.example.an-exceptionally-long-bundle-identifier-that-keeps-going-until-it-no-longer-fits/c", kMB},
      {"Library/Caches/Homebrew/downloads/node--20.11.0.tar.gz", 24 * kMB},
      {"Library/Logs/DiagnosticReports/Safari-2026-01-04.ips", 256 * 1024},
      {"Library/Logs/Mail/connection.log", 3 * kMB},
      {"Library/Developer/Xcode/DerivedData/Tidemark-abcdefghijklmnop/Build/x.o", 64 * kMB},
      {".cache/huggingface/hub/model.bin", 80 * kMB},
      {"Downloads/Visual Studio Code Installer for macOS Universal Build.dmg", 32 * kMB},
      {"Downloads/Zoom.pkg", 16 * kMB},
      {".Trash/Old Project Archive (final version) copy 2.zip", 20 * kMB},
  };
  for (const auto& file : files) test::makeFile(home / file.path, file.bytes);
}

// Fusion with the light or dark colours of the platform's own palettes.
void setAppearance(bool dark) {
  // Starts from the style's own palette on each call, so the light pass takes it unchanged and
  // roles not set for dark keep their standard colours.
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

void save(QWidget* widget, const QString& folder, const QString& name) {
  const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
  // A picture that cannot be written is only reported; the run goes on and the exit code is
  // unaffected.
  if (!widget->grab().save(file)) std::fprintf(stderr, "could not write %s\n", qPrintable(file));
}

void renderResults(AppModel& model, StoredSettings& settings, const QString& folder, const QString& suffix) {
  ResultsView view({model, settings, true});
  view.resize(680, 720);
  view.show();
  QTest::qWait(50);
  save(&view, folder, QStringLiteral("results") + suffix);

  for (const CategoryResult& result : model.results()) {
    if (result.rule.id != "caches") continue;
    view.showDetails(result);
    view.detail()->resize(CategoryDetailView::kSize);
    QTest::qWait(50);
    save(view.detail(), folder, QStringLiteral("category-details") + suffix);
    view.detail()->close();
  }
  view.confirmCleanup();
  QTest::qWait(50);
  save(view.confirmation(), folder, QStringLiteral("cleanup-confirmation") + suffix);
  // Closed without confirming: a cleanup would take the model out of its results phase and spoil
  // the dark pass.
  view.confirmation()->close();
}

// With nothing found.
void renderTidy(StoredSettings& settings, const fs::path& home, const QString& folder) {
  AppModelOptions options;
  options.home = home;
  options.rulesFile = home / "no-rules.json";
  options.fullDiskAccess = true;
  AppModel model(options);
  model.startScan();
  // Without results inside the default wait of five seconds this picture is skipped and the rest
  // of the run continues.
  if (!QTest::qWaitFor([&] { return model.phase() == AppModel::Phase::results; })) return;
  ResultsView view({model, settings, true});
  view.resize(680, 600);
  view.show();
  QTest::qWait(50);
  save(&view, folder, QStringLiteral("results-tidy"));
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when QApplication is constructed, so it is set before that. A value
  // from outside is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Checked after app is built, because QApplication takes argc by reference and removes the
  // options it handles itself.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // setAppearance() asks the current style for its palette, so the style comes first.
  QApplication::setStyle(QStringLiteral("Fusion"));
  installTranslations(app);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);

  // Declared before the model, so it outlives the model that works inside it.
  test::TempDir dir;
  makeHome(dir / "home");
  QTemporaryDir settingsDir;
  StoredSettings settings(settingsDir.filePath(QStringLiteral("settings.ini")));
  AppModelOptions options;
  options.home = dir / "home";
  options.historyFile = dir / "history.json";
  options.fullDiskAccess = true;
  AppModel model(options);
  model.startScan();
  if (!QTest::qWaitFor([&] { return model.phase() == AppModel::Phase::results; }, 60000)) return 1;
  // One log left out, so a category shows partly selected.
  for (const CategoryResult& result : model.results()) {
    if (result.rule.id == "logs") model.setItemSelected(result.items.back(), false);
  }

  // Comes before the first setAppearance(), so it is drawn once, in the startup palette, with no
  // dark counterpart.
  renderTidy(settings, dir / "empty", folder);
  for (bool dark : {false, true}) {
    setAppearance(dark);
    renderResults(model, settings, folder, dark ? QStringLiteral("-dark") : QString());
  }
  return 0;
}
