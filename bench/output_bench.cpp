// The plot command to a drawn graph, and the report into a PDF, on the worked example's steepest
// run stretched to the longest profile (31 rows).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPrinter>

#include "engine/commands.h"
#include "engine/grid.h"
#include "engine/memoryform.h"
#include "output/plotcommand.h"
#include "output/report.h"

namespace {

using namespace corvane;

std::unique_ptr<MemoryForm> LongestProfile() {
  auto form = std::make_unique<MemoryForm>();
  SelectChannelType(*form, 1);
  const char* texts[] = {"500", "500", "10", "0.013", "0.001", "2", "2"};
  for (int i = 0; i < 7; ++i) form->setBoxText(kAllBoxes[i], texts[i]);
  ComputeProfile(*form);
  for (int row = 1; row <= kMaxProfileRows; ++row)
    for (int col = 0; col < kGridCols; ++col)
      form->setCellText(row, col, std::to_string(row * 13.25 + col));
  return form;
}

// Shows the window and lets it lay out and paint, as exec() would before the user acts.
void ShowAndDraw(QDialog& dialog) {
  dialog.show();
  QCoreApplication::processEvents();
  dialog.hide();
}

void BM_PlotFirst(benchmark::State& state) {
  auto form = LongestProfile();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (auto _ : state) {
    PlotCommand plot(nullptr, *form, printer);
    plot.setModalRunner(&ShowAndDraw);
    plot.run();
  }
}
BENCHMARK(BM_PlotFirst)->Unit(benchmark::kMillisecond);

void BM_PlotAgain(benchmark::State& state) {
  auto form = LongestProfile();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PlotCommand plot(nullptr, *form, printer);
  plot.setModalRunner(&ShowAndDraw);
  plot.run();
  for (auto _ : state) plot.run();
}
BENCHMARK(BM_PlotAgain)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State& state) {
  auto form = LongestProfile();
  const QString path = QDir::temp().filePath(QStringLiteral("corvane-bench-report.pdf"));
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintReport(*form, printer, 1);
  }
  QFile::remove(path);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
