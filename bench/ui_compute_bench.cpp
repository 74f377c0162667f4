// SPDX-License-Identifier: GPL-3.0-or-later
// Compute from the Profile menu of the real main window (offscreen) until the grid is filled.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include "form/commands.h"
#include "ui/mainwindow.h"
#include "widgets/platform.h"

namespace {

using corvane::Box;

void BM_ComputeFromMenu(benchmark::State& state, int controlDepth, bool paint) {
  corvane::ui::MainWindow window;
  window.show();
  QCoreApplication::processEvents();
  corvane::SelectChannelType(window, 1);
  for (auto [box, text] : {std::pair{Box::XL, "500"}, {Box::Q, "500"}, {Box::D, "10"}, {Box::RN, "0.013"},
                           {Box::SO, "0.001"}, {Box::Slope, "2"}})
    window.setBoxText(box, text);
  QAction* compute = window.findChild<QAction*>(QStringLiteral("mnuCompute"));
  const std::string control = controlDepth ? std::to_string(controlDepth) : std::string();
  for (auto _ : state) {
    window.setBoxText(Box::YCont, control);
    compute->trigger();
    // Until the grid has been drawn with the new rows.
    if (paint) QCoreApplication::processEvents();
  }
  if (window.cellText(1, 0) != "0.00") state.SkipWithError("no profile in the grid");
}

BENCHMARK_CAPTURE(BM_ComputeFromMenu, control_empty, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComputeFromMenu, control_2_upstream, 2, true)->Unit(benchmark::kMillisecond);
// The command alone, without the repaint.
BENCHMARK_CAPTURE(BM_ComputeFromMenu, control_empty_no_paint, 0, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  corvane::widgets::Register3D();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
