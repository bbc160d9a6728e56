// SPDX-License-Identifier: GPL-3.0-or-later
// Time to draw frames of the cleaning robot at the welcome page's size
// (210 × 210 points) at pixel ratios 1 and 2. Times are the process's CPU
// time per frame, Qt's fill helper threads included, and wall time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "ui/screens/cleaning/robot_cleaning_frame.h"

namespace {

constexpr double kDisplayFrame = 1.0 / 60;

struct Canvas {
  explicit Canvas(int ratio) : image(210 * ratio, 210 * ratio, QImage::Format_ARGB32_Premultiplied) {
    image.setDevicePixelRatio(ratio);
    tidemark::RobotCleaningFrame::dust();  // laid out once per process, not per frame
  }

  void draw(double elapsed) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tidemark::RobotCleaningFrame{elapsed, QColor(0, 122, 255)}.paint(painter, QSizeF(210, 210));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }

  QImage image;
};

// One moment drawn again and again: the frames between two trail samples.
void fixedMoment(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(1)));
  const double elapsed = static_cast<double>(state.range(0)) / 10;
  for (auto _ : state) canvas.draw(elapsed);
}

// Frames as the widget draws them at 60 Hz, through the whole run and the
// sparkles after it: the average cost per displayed frame.
void runningAnimation(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(0)));
  double elapsed = 0;
  for (auto _ : state) {
    canvas.draw(elapsed);
    elapsed += kDisplayFrame;
    if (elapsed > 20) elapsed = 0;
  }
}

// Every frame with a trail longer than the one before: the dearest frames.
void everyFrameANewTrail(benchmark::State& state) {
  Canvas canvas(static_cast<int>(state.range(0)));
  const double moments[] = {9.0, 9.1};
  int i = 0;
  for (auto _ : state) canvas.draw(moments[i++ % 2]);
}

void configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
}

// Elapsed in tenths of a second: the start, mid-spiral, the finished floor, sparkles.
BENCHMARK(fixedMoment)->ArgsProduct({{0, 90, 180, 250}, {1, 2}})->ArgNames({"elapsed_ds", "ratio"})->Apply(configure);
BENCHMARK(runningAnimation)->Arg(1)->Arg(2)->ArgName("ratio")->Apply(configure);
BENCHMARK(everyFrameANewTrail)->Arg(1)->Arg(2)->ArgName("ratio")->Apply(configure);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
