// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the results screen and the sheet of a category of many items
// open, and how fast the category is selected as a whole. A synthetic home
// with N files in one cache folder is scanned by the real model; the screens
// are then built, shown and painted over that category.
//   tidemark_detail_sheet_bench [--items=N] [benchmark flags]   (N: 100,000)
#include <QApplication>
#include <QCheckBox>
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
#include <vector>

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

// The results screen built in one go (the window builds it over a few turns
// of its event loop), shown and painted.
void BM_ShowResults(benchmark::State& state) {
  QTemporaryDir settingsDir;
  tidemark::StoredSettings settings(settingsDir.filePath(QStringLiteral("settings.ini")));
  for (auto _ : state) {
    tidemark::ResultsView results({*home->model, settings, true});
    results.resize(680, 600);
    showPainted(results);
    state.PauseTiming();
    results.hide();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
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

// Times `press` and the repaint of `shown` that follows it; `undo` puts the
// selection back, untimed. The model starts with the category selected.
template <typename Press, typename Undo>
void timePress(benchmark::State& state, const std::vector<QWidget*>& shown, Press press, Undo undo) {
  for (auto _ : state) {
    press();
    for (QWidget* w : shown) w->repaint();
    state.PauseTiming();
    undo();
    for (QWidget* w : shown) w->repaint();
    state.ResumeTiming();
  }
}

QPushButton* button(QWidget& sheet, const char* name) { return sheet.findChild<QPushButton*>(QLatin1String(name)); }

// "Select All" or "Select None" in the sheet alone, and its repaint.
void BM_SheetSelect(benchmark::State& state) {
  CategoryDetailView sheet(*home->model, category());
  showPainted(sheet);
  QPushButton* all = button(sheet, "selectAllButton");
  QPushButton* none = button(sheet, "selectNoneButton");
  if (state.range(0)) {
    none->click();
    timePress(
        state, {&sheet}, [all] { all->click(); }, [none] { none->click(); });
  } else {
    all->click();
    timePress(
        state, {&sheet}, [none] { none->click(); }, [all] { all->click(); });
  }
}

// The results screen with the category's sheet open over it.
struct ResultsWithSheet {
  QTemporaryDir settingsDir;
  tidemark::StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  tidemark::ResultsView results{{*home->model, settings, true}};
  ResultsWithSheet() {
    results.resize(680, 600);
    showPainted(results);
  }
};

// The same with the results screen behind the sheet, whose header, clean
// button and category checkbox follow the selection too.
void BM_SheetSelectOnResults(benchmark::State& state) {
  ResultsWithSheet screens;
  screens.results.showDetails(category());
  CategoryDetailView& sheet = *screens.results.detail();
  showPainted(sheet);
  QPushButton* all = button(sheet, "selectAllButton");
  QPushButton* none = button(sheet, "selectNoneButton");
  const std::vector<QWidget*> shown{&sheet, &screens.results};
  if (state.range(0)) {
    none->click();
    timePress(
        state, shown, [all] { all->click(); }, [none] { none->click(); });
  } else {
    all->click();
    timePress(
        state, shown, [none] { none->click(); }, [all] { all->click(); });
  }
}

// The category's own checkbox on the results screen, ticked or cleared.
void BM_ResultsCheckBox(benchmark::State& state) {
  ResultsWithSheet screens;
  auto* box = screens.results.findChild<QCheckBox*>(QStringLiteral("categoryCheckBox"));
  const bool on = state.range(0) != 0;
  home->model->setCategorySelected(category(), !on);
  timePress(
      state, {&screens.results}, [box] { box->click(); }, [box] { box->click(); });
}

BENCHMARK(BM_ShowResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetSelect)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetSelectOnResults)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsCheckBox)->ArgName("on")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int items = 100000;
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
