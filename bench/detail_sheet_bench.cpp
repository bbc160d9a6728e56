// How fast a category of many items opens in its sheet and is selected as a
// whole. A synthetic home with N files in one cache folder is scanned by the
// real model; the sheet is then opened and painted over that category.
//   tidemark_detail_sheet_bench [--items=N] [benchmark flags]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "model/app_model.h"
#include "model/stored_settings.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/results/results_view.h"

namespace {

using tidemark::AppModel;
using tidemark::CategoryDetailView;

struct Home {
  QTemporaryDir dir;
  std::unique_ptr<AppModel> model;
};

Home* home = nullptr;

// N one-byte files (one block each) in ~/Library/Caches/many, one rule over it.
void makeHome(int items) {
  home = new Home;
  const std::filesystem::path root = home->dir.path().toStdString();
  const auto folder = root / "home/Library/Caches/many";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < items; ++i) std::ofstream(folder / ("cache-entry-" + std::to_string(i) + ".db")) << 'x';
  std::ofstream(root / "rules.json")
      << R"([{"id":"caches","symbol":"archivebox","risk":"review","action":"moveToTrash",)"
      << R"("strategy":"directoryChildren","paths":["~/Library/Caches/many"]}])";
  tidemark::AppModelOptions options;
  options.home = root / "home";
  options.layout = tidemark::LayoutKind::macosHome;
  options.rulesFile = root / "rules.json";
  options.historyFile = root / "history.json";
  options.fullDiskAccess = true;
  home->model = std::make_unique<AppModel>(options);
  home->model->startScan();
  while (home->model->phase() != AppModel::Phase::results)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

const tidemark::CategoryResult& category() { return home->model->results().front(); }

// Shows a window and paints it once it is on screen, as opening it does.
void showPainted(QWidget& window) {
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) QCoreApplication::processEvents();
  window.repaint();
}

// Builds the sheet, shows it and paints it.
void BM_OpenSheet(benchmark::State& state) {
  for (auto _ : state) {
    CategoryDetailView sheet(*home->model, category());
    showPainted(sheet);
    state.PauseTiming();
    sheet.hide();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(category().items.size());
}

// "Select All" then "Select None", each repainting the open sheet.
void BM_SelectAllThenNone(benchmark::State& state) {
  CategoryDetailView sheet(*home->model, category());
  showPainted(sheet);
  auto* all = sheet.findChild<QPushButton*>(QStringLiteral("selectAllButton"));
  auto* none = sheet.findChild<QPushButton*>(QStringLiteral("selectNoneButton"));
  for (auto _ : state) {
    all->click();
    sheet.repaint();
    none->click();
    sheet.repaint();
  }
}

// One page down the list and its repaint, wrapping at the end.
void BM_ScrollPage(benchmark::State& state) {
  CategoryDetailView sheet(*home->model, category());
  showPainted(sheet);
  QScrollBar* bar = sheet.list()->verticalScrollBar();
  for (auto _ : state) {
    const int next = bar->value() + bar->pageStep();
    bar->setValue(next > bar->maximum() ? 0 : next);
    sheet.list()->viewport()->repaint();
  }
}

// The same over the results screen, whose header, clean button and category
// checkbox follow the selection too.
void BM_SelectAllThenNoneOnResults(benchmark::State& state) {
  QTemporaryDir settingsDir;
  tidemark::StoredSettings settings(settingsDir.filePath(QStringLiteral("settings.ini")));
  tidemark::ResultsView results({*home->model, settings, true});
  results.resize(680, 600);
  showPainted(results);
  results.showDetails(category());
  CategoryDetailView* sheet = results.detail();
  showPainted(*sheet);
  auto* all = sheet->findChild<QPushButton*>(QStringLiteral("selectAllButton"));
  auto* none = sheet->findChild<QPushButton*>(QStringLiteral("selectNoneButton"));
  for (auto _ : state) {
    all->click();
    sheet->repaint();
    results.repaint();
    none->click();
    sheet->repaint();
    results.repaint();
  }
}

BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllThenNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllThenNoneOnResults)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int items = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--items=", 8) == 0) items = std::atoi(argv[i] + 8);
  }
  makeHome(items);
  std::printf("category of %zu items\n", category().items.size());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete home;
  return 0;
}
