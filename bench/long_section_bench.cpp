// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the long section window on a computed profile until it has painted, beside the plot
// window opened on the same profile in the same run: the yardstick is the plot's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPrinter>
#include <QSet>

#include <memory>
#include <utility>

#include "form/commands.h"
#include "form/memoryform.h"
#include "windows/longsectionview.h"
#include "windows/longsectionwindow.h"
#include "ui/longsectioncommand.h"
#include "ui/plotcommand.h"

namespace {

using namespace corvane;

std::unique_ptr<MemoryForm> WorkedExample() {
  auto form = std::make_unique<MemoryForm>();
  SelectChannelType(*form, 1);
  const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
  for (int i = 0; i < 7; ++i) form->setBoxText(kAllBoxes[i], texts[i]);
  ComputeProfile(*form);
  return form;
}

// Counts the paints of the widgets of the window of that name, from before it is shown.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QString window) : m_window(std::move(window)) { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  int paints() const { return m_paints; }
  bool hasPainted(const QObject* widget) const { return m_painted.contains(widget); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window()->objectName() == m_window) {
      ++m_paints;
      m_painted.insert(watched);
    }
    return false;
  }

 private:
  QString m_window;
  int m_paints = 0;
  QSet<const QObject*> m_painted;
};

// Lets the shown window lay out and paint, as the event loop would before the user acts.
bool UntilPainted(const PaintCounter& counter) {
  for (int i = 0; i < 1000 && counter.paints() == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return counter.paints() > 0;
}

void BM_PlotWindowToFirstPaint(benchmark::State& state) {
  auto form = WorkedExample();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (auto _ : state) {
    PaintCounter counter(QStringLiteral("frmPlot"));
    PlotCommand plot(nullptr, *form, printer);
    bool painted = false;
    plot.setModalRunner([&](QDialog& dialog) {
      dialog.show();
      painted = UntilPainted(counter);
      dialog.hide();
    });
    plot.run();
    if (!painted) {
      state.SkipWithError("the plot window was not drawn");
      break;
    }
  }
}
BENCHMARK(BM_PlotWindowToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_LongSectionWindowToFirstPaint(benchmark::State& state) {
  auto form = WorkedExample();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  for (auto _ : state) {
    PaintCounter counter(QStringLiteral("frmLongSection"));
    LongSectionCommand command(nullptr, *form, printer);
    command.run();
    LongSectionWindow* window = command.window();
    if (!window || !UntilPainted(counter) || !counter.hasPainted(window->findChild<QWidget*>("picLongSection"))) {
      state.SkipWithError("the long section window was not drawn");
      break;
    }
    window->hide();
  }
}
BENCHMARK(BM_LongSectionWindowToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
