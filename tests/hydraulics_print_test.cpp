// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve and hydraulic jump windows printed through a real print queue (CUPS with a
// cups-pdf default printer, started by scripts/print-queue.sh run), opened from the main window's
// menu; each prints one page, read back from the queue's PDF.
#include <QAction>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

#include "windows/jumpwindow.h"
#include "windows/ratingwindow.h"
#include "messages/message.h"
#include "tests/support/output.h"
#include "ui/hydraulicscommands.h"
#include "ui/maincommands.h"
#include "ui/drawing.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"

using namespace corvane;
using namespace corvane::testing;

class HydraulicsPrintTest : public QObject {
  Q_OBJECT

 private:
  QString m_script;
  std::vector<Message> m_messages;
  std::unique_ptr<ui::MainWindow> m_window;

  // The script answers with one path a line; empty lines are dropped so that the size of the list
  // is the number of files.
  QStringList waitForPdfs(int count) {
    return RunTool(m_script, {"wait-pdf", QString::number(count), "60"}).split('\n', Qt::SkipEmptyParts);
  }
  // The last text goes into Box::Slope, which the elongated shape reads as its side height; the U
  // shape needs none and gets "".
  void enter(int type, const char* width, const char* side) {
    SelectChannelType(*m_window, type);
    const std::pair<Box, const char*> boxes[] = {{Box::XL, "300"},    {Box::Q, "40"},      {Box::D, width},
                                                 {Box::RN, "0.013"}, {Box::SO, "0.001"}, {Box::Slope, side}};
    for (auto [box, text] : boxes) m_window->setBoxText(box, text);
  }
  HydraulicsCommands& commands() { return ui::LinkedDrawing(m_window->commands()).hydraulicsCommands(); }
  // The print dialog, answered with one copy.
  static widgets::PrintDialogRunner Copies(int& calls) {
    return [&calls](QPrinter&, QWidget*) -> std::optional<int> { return ++calls, 1; };
  }

 private slots:
  void initTestCase() {
    m_script = qEnvironmentVariable("CORVANE_PRINT_QUEUE_SCRIPT");
    if (m_script.isEmpty() || !QFileInfo(m_script).isExecutable())
      QSKIP("no print queue script (CORVANE_PRINT_QUEUE_SCRIPT)");
    if (QPrinterInfo::defaultPrinter().isNull()) QSKIP("no default printer: the print queue is not running");
    QVERIFY(widgets::Register3D());
  }

  void init() {
    // execute returns a negative number when the script cannot start or crashes, so 0 alone means
    // that the mark was set.
    QCOMPARE(QProcess::execute(m_script, {"mark"}), 0);
    m_messages.clear();
    m_window = std::make_unique<ui::MainWindow>();
    widgets::SetMessagePresenter(*m_window, [this](QWidget*, const Message& m) { m_messages.push_back(m); });
    m_window->show();
  }
  void cleanup() { m_window.reset(); }

  void ratingCurve() {
    enter(3, "3", "");
    m_window->findChild<QAction*>("mnuRatingCurve")->trigger();
    windows::RatingWindow* w = commands().ratingWindow();
    QVERIFY(w);
    int dialogs = 0;
    w->setPrintDialog(Copies(dialogs));
    w->findChild<QPushButton*>("cmdPrint")->click();
    QCOMPARE(dialogs, 1);
    QVERIFY(m_messages.empty());
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageCount(pdfs[0]), 1);
    QCOMPARE(PdfPageSize(pdfs[0]).toSize(), QSize(595, 842));  // the queue's A4
    const QString text = RunTool("pdftotext", {"-layout", pdfs[0], "-"});
    for (const char* expected : {"RATING CURVE", "U-SHAPED CHANNEL", "U-shaped, English Units",
                                 "Diameter = 3.00 ft, Manning's n = 0.013, Invert Slope = 0.001", "Normal depth",
                                 "Critical depth", "Discharge, cfs", "Normal Depth,", "80.00"})
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
    // The report's half inch clear all round.
    QCOMPARE(WordsInMargin(pdfs[0], 35.5), QStringList());
  }

  void hydraulicJump() {
    enter(4, "3", "1");
    m_window->findChild<QAction*>("mnuHydraulicJump")->trigger();
    windows::JumpWindow* w = commands().jumpWindow();
    QVERIFY(w);
    w->setDepths("0.7", "2.8");
    QVERIFY(w->locate());
    int dialogs = 0;
    w->setPrintDialog(Copies(dialogs));
    w->findChild<QPushButton*>("cmdPrint")->click();
    QCOMPARE(dialogs, 1);
    QVERIFY(m_messages.empty());
    const QStringList pdfs = waitForPdfs(1);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(PdfPageCount(pdfs[0]), 1);
    const QString text = RunTool("pdftotext", {pdfs[0], "-"});
    for (const char* expected : {"HYDRAULIC JUMP", "ELONGATED CIRCULAR CHANNEL", "Elongated Circular, English Units",
                                 "Length = 300.00 ft, Discharge = 40.00 cfs", "Outcome: jump", "Station = ",
                                 "Length of the jump", "Crown", "Water surface"})
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
    QCOMPARE(WordsInMargin(pdfs[0], 35.5), QStringList());
  }
};

QTEST_MAIN(HydraulicsPrintTest)
#include "hydraulics_print_test.moc"
