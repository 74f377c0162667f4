// SPDX-License-Identifier: GPL-3.0-or-later
// The plot command to a drawn graph, the report into a PDF, and the exports (report PDF, table
// CSV, graph image), on the worked example's steepest run stretched to the longest profile
// (31 rows).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPrinter>

#include "form/commands.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "files/tablecsv.h"
#include "windows/graphimage.h"
#include "ui/plotcommand.h"
#include "ui/printcommand.h"
#include "windows/plotwindow.h"
#include "report/report.h"
#include "report/reportpdf.h"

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
    PrintReportOnPrinter(*form, printer, 1);
  }
  QFile::remove(path);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

// The File menu's exports after the dialog: made in memory, then written whole.
void BM_ExportReportPdf(benchmark::State& state) {
  auto form = LongestProfile();
  const std::string path = QDir::temp().filePath(QStringLiteral("corvane-bench-export.pdf")).toStdString();
  for (auto _ : state) ExportReportPdf(*form, path);
  QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_ExportReportPdf)->Unit(benchmark::kMillisecond);

void BM_ExportTableCsv(benchmark::State& state) {
  auto form = LongestProfile();
  const std::string path = QDir::temp().filePath(QStringLiteral("corvane-bench-export.csv")).toStdString();
  for (auto _ : state) SaveTableCsv(*form, path);
  QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_ExportTableCsv)->Unit(benchmark::kMicrosecond);

// The plot window's Save Image, without the dialog and the file.
void BM_GraphImage(benchmark::State& state) {
  auto form = LongestProfile();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  PlotCommand plot(nullptr, *form, printer);
  plot.setModalRunner([](QDialog& dialog) { dialog.show(); QCoreApplication::processEvents(); });
  plot.run();
  const auto format = state.range(0) == 0 ? ImageFormat::Png : ImageFormat::Svg;
  for (auto _ : state) benchmark::DoNotOptimize(GraphImage(plot.plotWindow()->graph(), format));
  plot.plotWindow()->hide();
}
BENCHMARK(BM_GraphImage)->Arg(0)->Arg(1)->ArgName("svg")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
