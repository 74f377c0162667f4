// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report and the print command, printed into PDFs and read back with poppler.
#include <QDate>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "form/grid.h"
#include "messages/catalogue.h"
#include "ui/printcommand.h"
#include "report/report.h"
#include "ui/printsetupdialog.h"
#include "tests/support/output.h"

using namespace corvane;
using namespace corvane::testing;

// Prints reports from in-memory forms into PDF files in a temporary folder and compares the text,
// word positions and page counts read back with what is expected. The layout tests share one path:
// build a form with WorkedExample or HandFilled, take a printer from PdfPrinter, call
// PrintReportOnPrinter, then read the file with PdfPageLines or PdfWords. The tests of copies,
// refusal and a missing print system run PrintCommand with a substitute for the print dialog, and
// look for errors among the messages the form has collected. The metatype declared here lets an
// optional copy count travel through a QtTest data table.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// About 4.009 points. The fraction matters far to the right: over the 112 columns before column
// 113 it adds up to nearly one point, a quarter of a column, against a flat 4.
constexpr double kColumnPoints = 821.0 / 2048.0 * 10.0;

// A hand-filled window: inputs, results and two grid rows, as a chosen shape shows them.
std::unique_ptr<MemoryForm> HandFilled(int type, bool noNormalDepth = false) {
  // The channel type is chosen before any text is written, so whatever that choice does to the
  // form, the texts below are what the report finds.
  auto form = std::make_unique<MemoryForm>();
  SelectChannelType(*form, type);
  const char* texts[] = {"120", "35", "4.5", "0.015", "0.002", "1.25", "0.75"};
  // Texts pair with kAllBoxes by position, so a new order there needs a new order here. The lines
  // in shapeTexts_data rely on 120 as length, 4.5 as width or diameter, 1.25 as control depth and
  // 0.75 as side slope or height.
  for (int i = 0; i < 7; ++i) form->setBoxText(kAllBoxes[i], texts[i]);
  const char* labels[] = {"1.11", "2.22", "3.33", "4.44", "upstream"};
  for (int i = 0; i < 5; ++i) form->setLabelText(kAllResultLabels[i], labels[i]);
  // Runs after the loop above because it replaces two of the labels just written, 1.11 and 2.22.
  if (noNormalDepth) {
    form->setLabelText(ResultLabel::NormalDepth, "----");
    form->setLabelText(ResultLabel::NormalArea, "----");
  }
  // The value names its cell: row 2, column 3 holds 23, so a swapped or shifted cell shows where
  // it came from. Grid rows count from 1, columns from 0.
  for (int row = 1; row <= 2; ++row)
    for (int col = 0; col < kGridCols; ++col) form->setCellText(row, col, QString::number(row * 10 + col).toStdString());
  return form;
}

}  // namespace

// QtTest runs the private slots in order of declaration. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per table row.
class OutputReportTest : public QObject {
  Q_OBJECT

 private:
  // Shared by all the tests and removed with the test object, so a file meant to outlast the run
  // has to be copied out.
  QTemporaryDir m_dir;
  // The same name gives the same file, and the rows of a data-driven test overwrite each other's
  // PDF. A test that checks that no file was written therefore needs a name no printing test uses.
  QString pdfPath(const QString& name) const { return m_dir.filePath(name + ".pdf"); }

 private slots:
  // When initTestCase fails, QtTest runs none of the tests, which spares a series of misleading
  // failures about missing PDFs.
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  void workedExampleReport() {
    auto form = WorkedExample();
    const QString pdf = pdfPath("worked");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    // The description may be evaluated even when the check holds, so it must not index an empty
    // message list.
    QVERIFY2(form->messages().empty(), form->messages().empty() ? "" : form->messages()[0].text.c_str());
    QVERIFY(!form->isWaitCursor());

    const QList<QStringList> pages = PdfPageLines(pdf);
    // QCOMPARE leaves the function on a mismatch, so pages[0] below is reached only when there is
    // a page.
    QCOMPARE(pages.size(), 1);
    const QStringList expected = WorkedReportLines();
    QCOMPARE(pages[0], expected);
    // Kept beside the test for a reviewer's eye.
    QFile::remove(CORVANE_ARTEFACT_DIR "/report.pdf");
    // QFile::copy does not overwrite an existing file, which is why the previous copy is removed
    // first.
    QFile::copy(pdf, CORVANE_ARTEFACT_DIR "/report.pdf");
  }

  // Columns 28, 35 and 65 and the 14-column zones, in the average character width of the
  // 10-point font: Times New Roman's, 821 of the em's 2048 units (about 4 points), which its metric
  // twin shares; half a column of slack for the rounding of that figure over 113 columns.
  void columns_data() {
    QTest::addColumn<QString>("firstWord");
    // Entry i of wordIndexes belongs to entry i of columns: that word of the line must start at
    // that column, counted from 1.
    QTest::addColumn<QList<int>>("wordIndexes");
    QTest::addColumn<QList<int>>("columns");
    // Indexes count words, not items. In "Length = 120 Normal Depth" word 0 is "Length" and word 3
    // is "Normal", where the second item begins.
    QTest::newRow("length") << "Length" << QList<int>{0, 3} << QList<int>{35, 65};
    QTest::newRow("discharge") << "Discharge" << QList<int>{0, 3} << QList<int>{35, 65};
    QTest::newRow("width") << "Width" << QList<int>{0, 3} << QList<int>{35, 65};
    // The lone "n" after "Manning's" is a word too, so the second item starts one word later, at
    // index 4.
    QTest::newRow("manning") << "Manning's" << QList<int>{0, 4} << QList<int>{35, 65};
    // From 43 on these are zone starts, a multiple of 14 plus 1: 43 is 3 * 14 + 1 and 113 is 8 *
    // 14 + 1. The first, 28, is a plain column, one short of the zone start at 29.
    const QList<int> all{0, 1, 2, 3, 4, 5, 6}, zones{28, 43, 57, 71, 85, 99, 113};
    QTest::newRow("headings") << "Distance" << all << zones;
    QTest::newRow("first row") << "0.00" << all << zones;
    QTest::newRow("last row") << "500.00" << all << zones;
  }

  void columns() {
    QFETCH(QString, firstWord);
    QFETCH(QList<int>, wordIndexes);
    QFETCH(QList<int>, columns);
    auto form = WorkedExample();
    const QString pdf = pdfPath("columns");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    const double column = kColumnPoints;
    // Columns are measured from the left edge of the printable area, while the words' positions
    // count from the edge of the paper.
    const double left = printer->pageLayout().paintRect(QPageLayout::Point).left();

    const QList<PdfWord> line = LineOf(PdfWords(pdf), firstWord);
    QVERIFY(!line.isEmpty());
    for (int i = 0; i < wordIndexes.size(); ++i) {
      QVERIFY(wordIndexes[i] < line.size());
      // Turns points into a column counted from 1. A word 136.3 points right of the margin is 34
      // columns away, so it stands at column 35.
      const double at = (line[wordIndexes[i]].xMin - left) / column + 1.0;
      QVERIFY2(std::abs(at - columns[i]) < 0.5,
               qPrintable(QStringLiteral("%1 at column %2, not %3").arg(line[wordIndexes[i]].text).arg(at).arg(columns[i])));
    }
  }

  // "XSec Area", "Control is" and the side text fall on the first zone start after the item before.
  void itemsAfterZoneSeparator_data() {
    QTest::addColumn<QString>("firstWord");
    QTest::addColumn<int>("itemWord");
    // In "Length = 120 Normal Depth = 1.11 XSec" the words 0 to 6 belong to the first two items,
    // so the third starts at word 7.
    QTest::newRow("normal area") << "Length" << 7;
    QTest::newRow("critical area") << "Discharge" << 7;
    QTest::newRow("control") << "Width" << 7;
    QTest::newRow("side slope") << "Manning's" << 8;
  }

  void itemsAfterZoneSeparator() {
    QFETCH(QString, firstWord);
    QFETCH(int, itemWord);
    auto form = WorkedExample();
    const QString pdf = pdfPath("zones");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    const double column = kColumnPoints;
    const double left = printer->pageLayout().paintRect(QPageLayout::Point).left();
    const QList<PdfWord> line = LineOf(PdfWords(pdf), firstWord);
    QVERIFY(itemWord < line.size());
    // Counted from 0 here, unlike in columns(), so that zone starts are plain multiples of 14.
    const double at = (line[itemWord].xMin - left) / column;  // columns from the left edge
    // The nearest zone start. A word at 84.2 rounds to 84 and passes; one at 80 also rounds to 84,
    // but misses it by 4 columns and fails.
    const double zone = std::round(at / 14.0) * 14.0;
    QVERIFY2(std::abs(at - zone) < 0.5, qPrintable(QStringLiteral("column %1 is no zone start").arg(at + 1)));
    const double endBefore = (line[itemWord - 1].xMax - left) / column;
    // The item before must end inside the zone just left. For a zone start at 84 its end has to
    // lie between 70 and 84, so an item that skipped a whole zone fails.
    QVERIFY(endBefore < zone && endBefore > zone - 14.0);
  }

  void centredHeading() {
    auto form = WorkedExample();
    const QString pdf = pdfPath("centred");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Point);
    for (const QString& first : {QStringLiteral("STEADY-STATE"), QStringLiteral("TRAPEZOIDAL"), QStringLiteral("English")}) {
      const QList<PdfWord> line = LineOf(PdfWords(pdf), first);
      QVERIFY(!line.isEmpty());
      // The middle of the line as printed, from the left edge of its first word to the right edge
      // of its last, so the width of the text does not matter.
      const double middle = (line.first().xMin + line.last().xMax) / 2.0;
      QVERIFY2(std::abs(middle - paint.center().x()) < 1.5, qPrintable(first));
    }
  }

  // The expected texts are whole lines. The circular row's "Invert Slope = 0.002" therefore also
  // shows that no side item follows it on that line.
  void shapeTexts_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("noNormalDepth");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("trapezoidal") << 1 << false
                                 << QStringList{"Length = 120 Normal Depth = 1.11 XSec Area = 2.22",
                                                "Width = 4.5 Control Depth = 1.25 Control is upstream",
                                                "Manning's n = 0.015 Invert Slope = 0.002 Side Slope = 0.75"};
    QTest::newRow("circular") << 2 << false
                              << QStringList{"Diameter = 4.5 Control Depth = 1.25 Control is upstream",
                                             "Manning's n = 0.015 Invert Slope = 0.002"};
    QTest::newRow("u-shaped, no normal depth")
        << 3 << true
        << QStringList{"Length = 120 Normal Depth = ---- XSec Area = ----",
                       "Diameter = 4.5 Control Depth = 1.25 Control is upstream",
                       "Manning's n = 0.015 Invert Slope = 0.002"};
    QTest::newRow("elongated") << 4 << false
                               << QStringList{"Diameter = 4.5 Control Depth = 1.25 Control is upstream",
                                              "Manning's n = 0.015 Invert Slope = 0.002 Side Height = 0.75"};
  }

  void shapeTexts() {
    QFETCH(int, type);
    QFETCH(bool, noNormalDepth);
    QFETCH(QStringList, lines);
    auto form = HandFilled(type, noNormalDepth);
    const QString pdf = pdfPath("shape");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    // value(0) yields an empty page when the PDF has none, so the checks below fail with a message
    // instead of reading out of range.
    const QStringList page = PdfPageLines(pdf).value(0);
    for (const QString& line : lines) QVERIFY2(page.contains(line), qPrintable(line + "\n in \n" + page.join('\n')));
  }

  void tableStopsAtFirstEmptyDistance() {
    auto form = HandFilled(2);
    form->setCellText(3, 1, "99");  // a row without a distance ends the table...
    for (int col = 0; col < kGridCols; ++col) form->setCellText(4, col, "77");  // ...whatever follows
    const QString pdf = pdfPath("stop");
    auto printer = PdfPrinter(pdf);
    PrintReportOnPrinter(*form, *printer, 1);
    const QStringList page = PdfPageLines(pdf).value(0);
    // Takes all that follows the heading, so a leak from row 3 or 4 shows up as an extra line.
    // Without the heading indexOf gives -1 and the whole page is compared, which fails as well.
    QCOMPARE(page.mid(page.indexOf("Distance Depth Energy Area Velocity Top F+M") + 1),
             (QStringList{"10 11 12 13 14 15 16", "20 21 22 23 24 25 26"}));
  }

  // The print dialog's copies: each copy a page of its own, 0 as 1, no empty sheet at the end.
  void copies_data() {
    // An empty optional stands for a cancelled dialog, which is different from zero copies.
    QTest::addColumn<std::optional<int>>("chosen");
    QTest::addColumn<int>("pages");
    QTest::newRow("one") << std::optional<int>(1) << 1;
    QTest::newRow("three") << std::optional<int>(3) << 3;
    QTest::newRow("zero counts as one") << std::optional<int>(0) << 1;
    QTest::newRow("cancelled") << std::optional<int>() << 0;
  }

  void copies() {
    QFETCH(std::optional<int>, chosen);
    QFETCH(int, pages);
    auto form = WorkedExample("5");
    // A file for each choice, with -1 for the cancelled one. That case expects no file, so a PDF
    // left by an earlier row must not be in its place.
    const QString pdf = pdfPath(QStringLiteral("copies-%1").arg(chosen.value_or(-1)));
    auto printer = PdfPrinter(pdf);
    // A leftover count that run has to clear before the dialog opens; without it, the check for 1
    // below would prove nothing.
    printer->setCopyCount(4);
    PrintCommand command(nullptr, *form, *printer);
    int shown = 0, copiesWhenShown = 0;
    // Takes the place of the real dialog, which would wait for a user. It notes the printer's
    // state at that moment and returns the row's answer.
    command.setPrintDialog([&](QPrinter& p, QWidget*) {
      ++shown;
      copiesWhenShown = p.copyCount();
      return chosen;
    });
    command.run();
    QCOMPARE(shown, 1);
    QCOMPARE(copiesWhenShown, 1);
    QVERIFY(form->messages().empty());
    QVERIFY(!form->isWaitCursor());
    if (pages == 0) {
      QVERIFY(!QFile::exists(pdf));
      return;
    }
    QCOMPARE(PdfPageCount(pdf), pages);
    const QList<QStringList> text = PdfPageLines(pdf);
    QCOMPARE(text.size(), pages);
    // Each page must begin with the heading and end with the last table row, so every copy is
    // complete and none runs into the next.
    for (const QStringList& page : text) {
      QCOMPARE(page.value(0), QStringLiteral("STEADY-STATE WATER-SURFACE PROFILE"));
      QCOMPARE(page.last(), QStringLiteral("500.00 4.66 5.14 89.91 5.56 28.62 262.00"));
    }
  }

  void refusedWithoutProfile_data() {
    QTest::addColumn<bool>("fillBoxes");
    QTest::newRow("nothing entered") << false;
    QTest::newRow("inputs but no results") << true;
  }

  void refusedWithoutProfile() {
    QFETCH(bool, fillBoxes);
    MemoryForm form;
    SelectChannelType(form, 1);
    // Filling every box shows that inputs alone are not enough: without calculated results the
    // command must still refuse.
    if (fillBoxes)
      for (Box box : kAllBoxes) form.setBoxText(box, "1");
    const QString pdf = pdfPath("refused");
    auto printer = PdfPrinter(pdf);
    PrintCommand command(nullptr, form, *printer);
    bool shown = false;
    command.setPrintDialog([&](QPrinter&, QWidget*) {
      shown = true;
      return std::optional<int>(1);
    });
    command.run();
    // The refusal has to come before the dialog, so the user is not asked for a printer in vain.
    QVERIFY(!shown);
    QCOMPARE(form.messages().size(), std::size_t(1));
    QCOMPARE(form.messages()[0], CatalogueMessage(MessageId::PrintingError));
    QVERIFY(!QFile::exists(pdf));
  }

  void printerThatCannotStart() {
    auto form = WorkedExample();
    // The folder does not exist, so the printer cannot open its output file and printing fails at
    // the start.
    auto printer = PdfPrinter(m_dir.filePath("no-such-folder/report.pdf"));
    // Two copies are asked for, yet one message is expected: the failure must not be reported
    // again for the second copy.
    PrintReportOnPrinter(*form, *printer, 2);
    QCOMPARE(form->messages().size(), std::size_t(1));
    const Message& m = form->messages()[0];
    QCOMPARE(m.title, std::string("Print Error"));
    QCOMPARE(m.icon, MessageIcon::Exclamation);
    const std::string lead = "The following error occurred while printing:\r";
    QVERIFY(m.text.starts_with(lead));
    // The system's wording varies, so the test asks only that some reason of more than five
    // characters follows the lead.
    QVERIFY(m.text.size() > lead.size() + 5);
    QVERIFY(!form->isWaitCursor());
  }

  // The print dialog asks for the printer and the copies; its page-range group is gone.
  void printDialogOffersNoPageRange() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    PrintCommand::PreparePrintDialog(dialog);
    dialog.show();
    // The names "gbPrintRange" and "copies" belong to widgets inside Qt's own dialog. The null
    // check comes first, so a Qt without that group fails here instead of crashing below.
    QWidget* range = dialog.findChild<QWidget*>("gbPrintRange");
    QVERIFY(range);
    QVERIFY(range->isHidden());
    QVERIFY(dialog.findChild<QWidget*>("copies") && !dialog.findChild<QWidget*>("copies")->isHidden());
    dialog.reject();
  }

  // Print Setup is the setup form: printer, paper, orientation, OK and Cancel, and nothing that
  // prints. OK applies the choice to the printer; Cancel leaves it.
  void printSetupForm_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
  }

  void printSetupForm() {
    QFETCH(bool, confirm);
    auto printer = PdfPrinter(pdfPath("setup"));
    ui::PrintSetupDialog dialog(*printer);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Setup"));
    QStringList buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) buttons << b->text();
    QCOMPARE(buttons, (QStringList{"&OK", "&Cancel"}));
    QVERIFY(!dialog.findChild<QSpinBox*>());  // no copies
    // The form depends on the machine: with printers installed the printer list shows, otherwise
    // the label in its place. Both outcomes are checked against the same flag, so the test runs on
    // either kind.
    const bool printers = !QPrinterInfo::availablePrinterNames().isEmpty();
    auto* paperBox = dialog.findChild<QComboBox*>("cboPaper");
    QCOMPARE(dialog.findChild<QComboBox*>("cboPrinter")->isVisibleTo(&dialog), printers);
    QCOMPARE(dialog.findChild<QLabel*>("lblNoPrinter")->isVisibleTo(&dialog), !printers);
    QVERIFY(dialog.findChild<QRadioButton*>("optPortrait")->isChecked());
    const int letter = paperBox->findText(QPageSize(QPageSize::Letter).name());
    QVERIFY(letter >= 0);
    // The printer starts with A4 in portrait, so Letter and landscape are real changes, and a
    // Cancel that applied them would be noticed.
    QCOMPARE(paperBox->currentText(), QPageSize(QPageSize::A4).name());
    paperBox->setCurrentIndex(letter);
    dialog.findChild<QRadioButton*>("optLandscape")->click();
    // In a dialog Return presses the default button and Escape rejects, so this also checks that
    // OK is the default.
    QTest::keyClick(&dialog, confirm ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(dialog.isHidden());
    QCOMPARE(printer->pageLayout().orientation(), confirm ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(printer->pageLayout().pageSize().id(), confirm ? QPageSize::Letter : QPageSize::A4);
  }

  // With no print system at all Qt hands out a PDF printer without a file, whose start fails
  // silently; the command must say so.
  void noPrintSystem() {
    // An installed printer would rule out the situation under test, so the test is skipped there.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed here");
    auto form = WorkedExample();
    QPrinter printer;
    PrintCommand command(nullptr, *form, printer);
    // Answers as if the user had confirmed one copy, so that run gets as far as starting the
    // printer.
    command.setPrintDialog([](QPrinter&, QWidget*) { return std::optional<int>(1); });
    command.run();
    QCOMPARE(form->messages().size(), std::size_t(1));
    QCOMPARE(form->messages()[0], WithSystemText(MessageId::PrintError, "No printer is installed."));
    QVERIFY(!form->isWaitCursor());
  }
};

// Supplies main and the QApplication that widgets need. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(OutputReportTest)
#include "output_test.moc"
