// SPDX-License-Identifier: GPL-3.0-or-later
// The report and the graph through a real print queue: CUPS with a cups-pdf queue as the default
// printer, whose PDFs are read back. ctest runs it under scripts/print-queue.sh run, which starts the
// queue and names itself in CORVANE_PRINT_QUEUE_SCRIPT; skipped when run without one.
#include <QComboBox>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "ui/plotcommand.h"
#include "windows/plotsetupdialog.h"
#include "windows/plotwindow.h"
#include "ui/printcommand.h"
#include "widgets/printer.h"
#include "report/reportpdf.h"
#include "ui/printsetupdialog.h"
#include "tests/support/output.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// The first page at 144 dpi in black and white.
QImage Rasterised(const QString& pdf, const QString& stem) {
  RunTool("pdftoppm", {"-r", "144", "-mono", "-singlefile", "-f", "1", "-l", "1", pdf, stem});
  return QImage(stem + ".pbm").convertToFormat(QImage::Format_RGB32);
}

QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

class PrintQueueTest : public QObject {
  Q_OBJECT

 private:
  QString m_script;

  // The next finished PDFs of the queue, oldest first.
  QStringList waitForPdfs(int count) {
    return RunTool(m_script, {"wait-pdf", QString::number(count), "60"}).split('\n', Qt::SkipEmptyParts);
  }

 private slots:
  void initTestCase() {
    m_script = qEnvironmentVariable("CORVANE_PRINT_QUEUE_SCRIPT");
    if (m_script.isEmpty() || !QFileInfo(m_script).isExecutable())
      QSKIP("no print queue script (CORVANE_PRINT_QUEUE_SCRIPT)");
    if (QPrinterInfo::defaultPrinter().isNull()) QSKIP("no default printer: the print queue is not running");
  }

  // PDFs left by an earlier run do not count.
  void init() { QCOMPARE(QProcess::execute(m_script, {"mark"}), 0); }

  void reportCopies() {
    auto form = WorkedExample();
    widgets::Printer printer;  // the default printer, as the main window has it
    PrintCommand command(nullptr, *form, printer);
    command.setPrintDialog([](QPrinter&, QWidget*) { return std::optional<int>(2); });
    command.run();
    QVERIFY(form->messages().empty());
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageCount(pdfs[0]), 2);
    QCOMPARE(PdfPageSize(pdfs[0]).toSize(), QSize(595, 842));  // the queue's A4, not the locale's size
    const QList<QStringList> pages = PdfPageLines(pdfs[0]);
    QCOMPARE(pages.size(), 2);
    for (const QStringList& page : pages) {
      QCOMPARE(page.value(0), QStringLiteral("STEADY-STATE WATER-SURFACE PROFILE"));
      QVERIFY(page.contains("Width = 10 Control Depth = 3.38 Control is downstream"));
      QCOMPARE(page.last(), QStringLiteral("500.00 3.94 4.72 70.46 7.10 25.76 228.62"));
    }
  }

  // Print Setup lists the queue; the paper chosen there is the paper of the next printout.
  void printSetupChoosesThePaper() {
    auto form = WorkedExample();
    widgets::Printer printer(QPrinter::HighResolution);
    ui::PrintSetupDialog setup(printer);
    auto* paperBox = setup.findChild<QComboBox*>("cboPaper");
    QCOMPARE(setup.findChild<QComboBox*>("cboPrinter")->currentText(), QPrinterInfo::defaultPrinterName());
    QCOMPARE(paperBox->currentText(), QPageSize(QPageSize::A4).name());  // the queue's
    // Listed by the queue's own name for it.
    int letter = -1;
    for (const QPageSize& size : QPrinterInfo::defaultPrinter().supportedPageSizes())
      if (size.id() == QPageSize::Letter) letter = paperBox->findText(size.name());
    QVERIFY(letter >= 0);
    paperBox->setCurrentIndex(letter);
    setup.accept();
    PrintCommand command(nullptr, *form, printer);
    command.setPrintDialog([](QPrinter&, QWidget*) { return std::optional<int>(1); });
    command.run();
    QVERIFY(form->messages().empty());
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageSize(pdfs[0]).toSize(), QSize(612, 792));
  }

  // The exported PDF is the printed page: the same words from the same left ends, and drawn,
  // the same ink in the same places. (Not word boxes' heights: the queue embeds the fonts anew,
  // with other ascents.)
  void exportedPdfMatchesThePrintout() {
    auto form = WorkedExample();
    widgets::Printer printer(QPrinter::HighResolution);  // as the main window has it
    PrintCommand command(nullptr, *form, printer);
    command.setPrintDialog([](QPrinter&, QWidget*) { return std::optional<int>(1); });
    command.run();
    QTemporaryDir dir;
    const QString exported = dir.filePath("report.pdf");
    ExportReportPdf(*form, exported.toStdString(), widgets::PrintedPageLayout(printer, DefaultReportPageLayout()));
    QVERIFY(form->messages().empty());
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageSize(exported), PdfPageSize(pdfs[0]));
    const QList<PdfWord> printedWords = PdfWords(pdfs[0]);
    const QList<PdfWord> exportedWords = PdfWords(exported);
    QVERIFY(printedWords.size() > 100);
    QCOMPARE(exportedWords.size(), printedWords.size());
    for (qsizetype i = 0; i < printedWords.size(); ++i) {
      QCOMPARE(exportedWords[i].text, printedWords[i].text);
      QVERIFY2(qAbs(exportedWords[i].xMin - printedWords[i].xMin) < 0.1, qPrintable(printedWords[i].text));
    }
    const QImage printedInk = Rasterised(pdfs[0], dir.filePath("printed"));
    const QImage exportedInk = Rasterised(exported, dir.filePath("exported"));
    QCOMPARE(exportedInk.size(), printedInk.size());
    QCOMPARE(InkBox(exportedInk), InkBox(printedInk));
    qint64 ink = 0, differing = 0;
    for (int y = 0; y < printedInk.height(); ++y)
      for (int x = 0; x < printedInk.width(); ++x) {
        const bool a = qGray(printedInk.pixel(x, y)) < 128, b = qGray(exportedInk.pixel(x, y)) < 128;
        ink += a;
        differing += a != b;
      }
    QVERIFY(ink > 1000);
    QVERIFY2(differing * 20 < ink, qPrintable(QString("%1 of %2 ink pixels differ").arg(differing).arg(ink)));
  }

  // The queue's sheet is A4 either way; a landscape graph comes on it turned by a quarter, so
  // its title runs up the page.
  void graph_data() {
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("turned");
    QTest::newRow("portrait") << "optPortrait" << false;
    QTest::newRow("landscape") << "optLandscape" << true;
  }

  void graph() {
    QFETCH(QString, orientation);
    QFETCH(bool, turned);
    auto form = WorkedExample("5");
    widgets::Printer printer;
    PlotCommand plot(nullptr, *form, printer);
    plot.setModalRunner([](QDialog& d) { d.show(); });
    plot.run();
    PlotWindow* window = plot.plotWindow();
    QVERIFY(window);
    window->findChild<QPushButton*>("cmdCustomize")->click();
    PlotSetupDialog* setup = plot.setupDialog();
    QVERIFY(setup);
    QTest::mouseClick(setup->findChild<QRadioButton*>(orientation), Qt::LeftButton);
    setup->findChild<QPushButton*>("cmdOk")->click();
    QCoreApplication::processEvents();
    int dialogs = 0;
    window->setPrintDialog([&dialogs](QPrinter&, QWidget*) -> std::optional<int> { return ++dialogs, 1; });
    window->findChild<QPushButton*>("cmdPrint")->click();
    QCOMPARE(dialogs, 1);
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageCount(pdfs[0]), 1);
    QCOMPARE(PdfPageSize(pdfs[0]).toSize(), QSize(595, 842));
    const QList<PdfWord> words = PdfWords(pdfs[0]);
    const auto title = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "TRAPEZOIDAL"; });
    QVERIFY(title != words.end());
    QCOMPARE(title->yMax - title->yMin > title->xMax - title->xMin, turned);
    const QString text = RunTool("pdftotext", {pdfs[0], "-"});
    for (const char* expected : {"TRAPEZOIDAL CHANNEL", "Channel Length, ft", "Depth", "Velocity"})
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
  }
};

QTEST_MAIN(PrintQueueTest)
#include "print_queue_test.moc"
