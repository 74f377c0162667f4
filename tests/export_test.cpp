// SPDX-License-Identifier: GPL-3.0-or-later
// The exports: the report as a PDF (window and corvane-cli), the inputs, results and table as
// CSV, the graph as PNG or SVG, and copying cells of the results grid; their refusals and failed
// writes.
#include <QAction>
#include <QChartView>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/mount.h>

#include <functional>
#include <vector>

#include "form/grid.h"
#include "form/staleresults.h"
#include "files/profilefile.h"
#include "files/proposedname.h"
#include "files/tablecsv.h"
#include "messages/catalogue.h"
#include "widgets/twips.h"
#include "widgets/filedialog.h"
#include "ui/exportcommands.h"
#include "ui/filecommands.h"
#include "windows/graph.h"
#include "windows/graphimage.h"
#include "ui/plotcommand.h"
#include "ui/printcommand.h"
#include "windows/plotwindow.h"
#include "report/report.h"
#include "report/reportpdf.h"
#include "tests/support/windowparts.h"
#include "tests/support/cliprocess.h"
#include "tests/support/output.h"
#include "tests/support/worked_example.h"
#include "ui/drawing.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "ui/resultsgrid.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// The worked example's rows with the control depth empty, cell by cell.
const QList<QStringList> kWorkedRows = [] {
  // Each stored row is one string with its cells divided by a single blank. split(' ') keeps empty
  // parts, so a second blank in a row would add a cell and shift the columns after it.
  QList<QStringList> rows;
  for (const std::string& row : testdata::kWorkedRowsControlEmpty) rows << QString::fromStdString(row).split(' ');
  return rows;
}();
// In grid column order. The CSV tests expect this list as the record just above the profile rows,
// and the copy tests join it with tabs.
const QStringList kHeadings = {"Distance", "Depth", "Energy", "Area", "Velocity", "Top", "F+M"};


// A reader of what FormatTableCsv writes: CRLF records, quoted fields with doubled quotes.
QList<QStringList> ParseCsv(const QByteArray& bytes) {
  // One pass over the decoded text with a look-ahead of one character; a field grows until a comma
  // or a CRLF outside quotes closes it. Decoding as UTF-8 first lets a title with an accent
  // compare as text.
  const QString text = QString::fromUtf8(bytes);
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // The second quote of a pair is skipped, so "Canal ""Nord"", Höhe 2" comes back as Canal
      // "Nord", Höhe 2. Without this look-ahead the first inner quote would close the field and
      // the comma after Nord would split it.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += c, ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // The field is added to the record before it is cleared, and an empty field is added too, so
      // neighbouring commas keep their columns.
      record << field, field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Only CR followed by LF ends a record; a lone CR or LF falls through to the last branch and
      // becomes part of the field. A blank line gives a record holding one empty field, not an
      // empty record.
      record << field, field.clear();
      records << record, record.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Keeps a last record that lacks its CRLF. After a closing CRLF both parts are empty, so no
  // extra record is added, and empty input gives an empty list.
  if (!field.isEmpty() || !record.isEmpty()) records << (record << field);
  return records;
}

// A file that cannot be opened reads as "<missing>", which keeps it distinct from an empty file
// and shows the cause in a failed comparison.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the content of an existing file. The bytes may still be buffered when the count is
// compared; they go to the disk when f closes at the end of the function.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// A 64 KiB tmpfs filled to the last byte after the previous file has been put on it.
class FullDisk {
 public:
  // Mounting needs rights that a test run may not have. A refusal is not an error here: mounted()
  // stays false, and the caller has to ask before it relies on the size limit.
  explicit FullDisk(const QString& at) : m_at(at) {
    QDir().mkpath(at);
    m_mounted = mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=64k") == 0;
  }
  // Undoes only a mount this object made. A mount still in place would keep the test's temporary
  // folder from being removed at the end.
  ~FullDisk() {
    if (m_mounted) umount(QFile::encodeName(m_at).constData());
  }
  bool mounted() const { return m_mounted; }
  // Call this after the file to be protected has been written, since nothing more fits afterwards.
  // The first loop stops at the first block that does not go in whole, and the second uses up any
  // remainder smaller than a block.
  void fill() {
    QFile out(m_at + "/fill");
    // Unbuffered, so that the result of each write comes from the disk. With a buffer, write()
    // would report success for bytes still held in memory and the loops would stop in the wrong
    // place.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'f');
    while (out.write(block) == block.size()) {}
    while (out.write("f", 1) == 1) {}
  }
  // Hidden and system entries are included so that a leftover temporary file shows up even if its
  // name starts with a dot. entryList sorts by name, which the comparison with a fixed list relies
  // on.
  QStringList names() const { return QDir(m_at).entryList(QDir::Files | QDir::Hidden | QDir::System); }

 private:
  QString m_at;
  bool m_mounted = false;
};

// A dialog runner that chooses the given name (and, when given, the type filter) and records
// the dialog's settings.
struct FakeDialog {
  // An empty name plays the user who cancels.
  QString name;
  // Left empty, the dialog keeps the type filter it was opened with.
  QString filter;
  int shown = 0;
  QStringList filters;
  QString defaultSuffix;
  bool save = false, confirmsOverwrite = false;

  // The runner holds a pointer to this object, so the object must stay in place for as long as a
  // command may call it. The name and filter are read at the time of the call, so a test can
  // change them between two exports without setting the runner again.
  std::function<bool(QFileDialog&)> runner() {
    return [this](QFileDialog& d) {
      ++shown;
      filters = d.nameFilters();
      defaultSuffix = d.defaultSuffix();
      save = d.acceptMode() == QFileDialog::AcceptSave;
      confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
      // The settings are recorded before this point, so a cancelled dialog can be checked like an
      // accepted one. Returning false means cancelled.
      if (name.isEmpty()) return false;
      if (!filter.isEmpty()) d.selectNameFilter(filter);
      d.selectFile(name);
      return true;
    };
  }
};

enum class Export { Pdf, Csv };

void RunExport(ExportCommands& commands, Export which) {
  if (which == Export::Pdf) commands.exportPdf();
  else commands.exportCsv();
}

QString CliPath() { return QStringLiteral(CORVANE_CLI_PATH); }

}  // namespace

// Lets the test data tables store and fetch columns of type Export. The macro specialises a global
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Export)

class ExportTest : public QObject {
  Q_OBJECT

 private:
  // One folder for the whole run, removed with the test object. Files stay from one data row to
  // the next, so a test that checks for a file's absence needs a name no earlier row has written.
  QTemporaryDir m_dir;
  QString path(const QString& name) const { return m_dir.filePath(name); }
  std::vector<Message> m_shown;  // what the real window showed
  void recordMessages(QWidget& window) {
    // Messages of a real window are collected in m_shown and no box is opened that would wait for
    // a click. Tests that use a MemoryForm read form->messages() for the same purpose.
    widgets::SetMessagePresenter(window, [this](QWidget*, const Message& m) { m_shown.push_back(m); });
  }

 private slots:
  // Qt Test runs this once before the tests, and runs none of them if a check here fails.
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(widgets::Register3D());
  }
  // Runs before each test and each data row, so messages from one row are not counted in the next.
  void init() { m_shown.clear(); }

  // ---- Report as PDF --------------------------------------------------------------------

  // The same layout as the printed report: the same lines, and the same as a printer's PDF.
  void pdfHoldsThePrintedReport() {
    auto form = WorkedExample();
    const QString exported = path("worked-export.pdf");
    // Called directly, without ExportCommands, so neither a dialog nor a page layout source takes
    // part. The text is then checked twice: against the known lines, and against a PDF made by the
    // printing path.
    ExportReportPdf(*form, exported.toStdString());
    QVERIFY(form->messages().empty());
    QVERIFY(!form->isWaitCursor());
    QCOMPARE(PdfPageCount(exported), 1);
    const QList<QStringList> pages = PdfPageLines(exported);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0], WorkedReportLines());

    const QString printed = path("worked-printed.pdf");
    auto printer = PdfPrinter(printed);
    PrintReportOnPrinter(*form, *printer, 1);
    QCOMPARE(PdfPageLines(printed), pages);
  }

  // The command lays the PDF out on the page its source gives (the window's printer): margins,
  // size and orientation as printed there.
  void pdfFollowsThePrinterPage() {
    auto form = WorkedExample();
    // The four margins differ (left 50, top 20, right 30, bottom 40 points), so two of them
    // exchanged would move the words and fail the comparison below.
    const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(50, 20, 30, 40),
                             QPageLayout::Point);
    ExportCommands commands(nullptr, *form);
    FakeDialog dialog;
    dialog.name = path("on-the-printer-page.pdf");
    commands.setDialogRunner(dialog.runner());
    commands.setPageLayoutSource([&layout] { return layout; });
    commands.exportPdf();
    QVERIFY(form->messages().empty());

    const QString printed = path("printer-page.pdf");
    auto printer = PdfPrinter(printed);
    // The reference PDF gets the same layout through the printer, so any difference in place comes
    // from the export.
    printer->setPageLayout(layout);
    QVERIFY(PrintReport(*form, *printer, 1));
    QCOMPARE(PdfPageSize(dialog.name), PdfPageSize(printed));
    const QList<PdfWord> exported = PdfWords(dialog.name), expected = PdfWords(printed);
    // The counts are compared first, which keeps the index in the loop below within both lists.
    QCOMPARE(exported.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QCOMPARE(exported[i].text, expected[i].text);
      QVERIFY(qAbs(exported[i].xMin - expected[i].xMin) < 0.01 && qAbs(exported[i].yMin - expected[i].yMin) < 0.01);
    }
    // The margin is 50 points; 49.5 leaves half a point of tolerance. This check does not depend
    // on the printed reference, so a margin lost in both PDFs would still be noticed.
    for (const PdfWord& w : exported) QVERIFY2(w.xMin >= 49.5, qPrintable(w.text));  // inside the left margin
  }

  // ---- Inputs, results and table as CSV ------------------------------------------------

  void csvOfTheWorkedExample() {
    auto form = WorkedExample();
    const QByteArray bytes = QByteArray::fromStdString(FormatTableCsv(*form));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    const QList<QStringList> expected = {
        {"Channel Type", "Trapezoidal"},  {"Title", "TRAPEZOIDAL CHANNEL"},
        {"Units", "English Units"},       {"Channel Length, ft", "500"},
        {"Discharge, cfs", "500"},        {"Width, ft", "10"},
        {"Manning's N", "0.013"},         {"Invert Slope", "0.001"},
        {"Control Depth, ft", "3.38"},    {"Side Slope, m", "2"},
        {"Normal Depth, ft", "4.04"},     {"Normal XSec Area, ft\u00B2", "73.10"},
        {"Critical Depth, ft", "3.38"},   {"Critical XSec Area, ft\u00B2", "56.75"},
        {"Control is", "downstream"},     {""},
        // The spreadsheet has no window beside it: each heading names its unit.
        {"Distance, ft", "Depth, ft", "Energy, ft", "Area, ft\u00B2", "Velocity, ft/s", "Top, ft", "F+M, ft\u00B3"},
    };
    const QList<QStringList> records = ParseCsv(bytes);
    QCOMPARE(kWorkedRows.size(), 14);
    QCOMPARE(records.size(), expected.size() + 14);
    QCOMPARE(records.mid(0, expected.size()), expected);
    for (int i = 0; i < 14; ++i) {
      QCOMPARE(records[expected.size() + i], kWorkedRows[i]);
      for (int col = 0; col < kGridCols; ++col)
        QCOMPARE(records[expected.size() + i][col], QString::fromStdString(form->cellText(i + 1, col)));
    }
  }

  // What changes with the shape, the units and a title of the user's own.
  void csvCaptionsAndQuoting_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<QStringList>>("lines");
    QTest::addColumn<QString>("absent");
    QTest::newRow("circular") << 2 << false << QString()
                              << QList<QStringList>{{"Channel Type", "Circular"}, {"Diameter, ft", "4.5"}}
                              << "Side";
    QTest::newRow("u-shaped, SI") << 3 << true << QString()
                                  << QList<QStringList>{{"Channel Type", "Ushaped"}, {"Units", "SI Units"},
                                                        {"Discharge, m\u00B3/s", "35"}, {"Normal XSec Area, m\u00B2", ""}}
                                  << "Side";
    QTest::newRow("elongated, SI")
        << 4 << true << QString()
        << QList<QStringList>{{"Channel Type", "Elongated Circular"}, {"Side Height, m", "0.75"}} << "Width";
    QTest::newRow("title with comma, quotes, accent")
        << 1 << false << QString::fromUtf8("Canal \"Nord\", Höhe 2")
        << QList<QStringList>{{"Title", QString::fromUtf8("Canal \"Nord\", Höhe 2")}, {"Side Slope, m", "0.75"}}
        << "Diameter";
  }

  void csvCaptionsAndQuoting() {
    QFETCH(int, type);
    QFETCH(bool, si);
    QFETCH(QString, title);
    QFETCH(QList<QStringList>, lines);
    QFETCH(QString, absent);
    MemoryForm form;
    if (si) ChooseSIUnits(form);
    else ChooseEnglishUnits(form);
    SelectChannelType(form, type);
    if (!title.isEmpty()) form.setTitle(title.toStdString());
    const char* texts[] = {"120", "35", "4.5", "0.015", "0.002", "1.25", "0.75"};
    // All seven boxes are filled for each shape, so a missing caption comes from the choice of
    // shape and not from an empty box. The third text, 4.5, must come out as the Diameter line,
    // and the last, 0.75, as Side Slope or Side Height.
    for (int i = 0; i < 7; ++i) form.setBoxText(kAllBoxes[i], texts[i]);
    // Only two cells are set and no profile is computed. The last record must still have seven
    // fields, the five empty ones included.
    form.setCellText(1, 0, "0.00");
    form.setCellText(1, 6, "1,5");  // a cell with a comma stays one cell
    const QList<QStringList> records = ParseCsv(QByteArray::fromStdString(FormatTableCsv(form)));
    for (const QStringList& line : lines) QVERIFY2(records.contains(line), qPrintable(line.join('|')));
    for (const QStringList& r : records) QVERIFY2(!r.first().startsWith(absent), qPrintable(r.first()));
    QCOMPARE(records.last(), (QStringList{"0.00", "", "", "", "", "", "1,5"}));
  }

  // ---- The commands: dialog, refusal, cancel, failed writes -----------------------------

  void commandDialogs_data() {
    QTest::addColumn<Export>("which");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pdf") << Export::Pdf << QStringList{"PDF Documents (*.pdf)"} << "pdf";
    QTest::newRow("csv") << Export::Csv << QStringList{"CSV Files (*.csv)"} << "csv";
  }

  // Writes the chosen file; cancelling writes nothing and says nothing.
  void commandDialogs() {
    QFETCH(Export, which);
    QFETCH(QStringList, filters);
    QFETCH(QString, suffix);
    auto form = WorkedExample();
    ExportCommands commands(nullptr, *form);
    FakeDialog dialog;
    commands.setDialogRunner(dialog.runner());

    // dialog.name is still empty, so the runner reports a cancelled dialog. The check for an
    // absent file must come before the second run, which writes under that name.
    RunExport(commands, which);  // cancelled
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(dialog.filters, filters);
    QCOMPARE(dialog.defaultSuffix, suffix);
    QVERIFY(dialog.save && dialog.confirmsOverwrite);
    QVERIFY(form->messages().empty());
    QVERIFY(QDir(m_dir.path()).entryList({"command." + suffix}).isEmpty());

    dialog.name = path("command." + suffix);
    RunExport(commands, which);
    QVERIFY(form->messages().empty());
    const QByteArray bytes = ReadAll(dialog.name);
    // For the PDF the file signature is enough here, as its text is compared in
    // pdfHoldsThePrintedReport. The CSV must match the formatter's output byte for byte.
    if (which == Export::Pdf) QVERIFY(bytes.startsWith("%PDF-"));
    else QCOMPARE(bytes, QByteArray::fromStdString(FormatTableCsv(*form)));
    QVERIFY(!form->isWaitCursor());
  }

  void refusedWithoutProfile_data() {
    QTest::addColumn<Export>("which");
    QTest::addColumn<bool>("computed");
    QTest::newRow("pdf, nothing entered") << Export::Pdf << false;
    QTest::newRow("csv, nothing entered") << Export::Csv << false;
    QTest::newRow("pdf, results cleared") << Export::Pdf << true;
    QTest::newRow("csv, results cleared") << Export::Csv << true;
  }

  void refusedWithoutProfile() {
    QFETCH(Export, which);
    QFETCH(bool, computed);
    auto form = computed ? WorkedExample() : std::make_unique<MemoryForm>();
    // Covers a form that had a profile and lost it, beside the form that never had one. Both must
    // be refused in the same way.
    if (computed) ClearResultsGrid(*form);
    ExportCommands commands(nullptr, *form);
    FakeDialog dialog;
    // The dialog would choose a file if it were opened, so a count of 0 below shows that the
    // refusal comes before the dialog.
    dialog.name = path("refused");
    commands.setDialogRunner(dialog.runner());
    RunExport(commands, which);
    QCOMPARE(dialog.shown, 0);
    QCOMPARE(form->messages().size(), std::size_t{1});
    const Message& m = form->messages()[0];
    QCOMPARE(m, CatalogueMessage(MessageId::ExportingError));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(QString::fromStdString(m.title), QString("Exporting Error"));
    QCOMPARE(QString::fromStdString(m.text),
             QString("You must enter all of the required inputs and calculate a profile before exporting."));
  }

  // A disk that fills up: "Export Error" with the system's text, the previous file as it was,
  // no temporary file left behind. Also for the graph's images.
  void failedWriteKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("pdf") << "report.pdf";
    QTest::newRow("csv") << "table.csv";
    QTest::newRow("png") << "graph.png";
    QTest::newRow("svg") << "graph.svg";
  }

  void failedWriteKeepsThePreviousFile() {
    QFETCH(QString, name);
    // Declared before the form and the commands, so it is destroyed after them and the unmount
    // comes last. Each row gets a mount folder of its own.
    FullDisk disk(path("disk-" + name));
    if (!disk.mounted()) QSKIP("cannot mount a tmpfs here");
    const QString target = path("disk-" + name) + "/" + name;
    const QByteArray previous(3000, 'p');
    WriteAll(target, previous);
    // The order matters: on a full disk the previous file could not be written.
    disk.fill();

    auto form = WorkedExample();
    std::vector<Message> messages;
    // The images are saved from the plot window and the other two through ExportCommands, yet both
    // paths must report to the same form with the same message.
    if (name.endsWith(".png") || name.endsWith(".svg")) {
      auto printer = PdfPrinter(path("unused.pdf"));
      PlotCommand plot(nullptr, *form, *printer);
      // Only shows the window, so run() returns and the test can go on. A modal exec() would wait
      // here until somebody closed the window.
      plot.setModalRunner([](QDialog& d) { d.show(); });
      plot.run();
      PlotWindow* window = plot.plotWindow();
      QVERIFY(window);
      FakeDialog dialog;
      dialog.name = target;
      window->setImageDialogRunner(dialog.runner());
      window->findChild<QPushButton*>("cmdSaveImage")->click();
      window->hide();
    } else {
      ExportCommands commands(nullptr, *form);
      FakeDialog dialog;
      dialog.name = target;
      commands.setDialogRunner(dialog.runner());
      RunExport(commands, name.endsWith(".pdf") ? Export::Pdf : Export::Csv);
    }
    QCOMPARE(form->messages().size(), std::size_t{1});
    QCOMPARE(form->messages()[0], WithSystemText(MessageId::ExportError, "No space left on device"));
    // The whole message was compared with the catalogue above; the literal text here also notices
    // a change in the catalogue's own wording.
    QCOMPARE(QString::fromStdString(form->messages()[0].text),
             QString("The following error occurred while exporting:\rNo space left on device"));
    QCOMPARE(form->messages()[0].icon, MessageIcon::Exclamation);
    QVERIFY(!form->isWaitCursor());
    QCOMPARE(ReadAll(target), previous);
    // Exactly two files may remain. "fill" comes first because it sorts before graph, report and
    // table.
    QCOMPARE(disk.names(), (QStringList{"fill", name}));
  }

  // A folder that is not there: nothing is written, the message names the cause.
  void missingFolder() {
    auto form = WorkedExample();
    ExportCommands commands(nullptr, *form);
    FakeDialog dialog;
    dialog.name = path("no-such-folder/report.pdf");
    commands.setDialogRunner(dialog.runner());
    commands.exportPdf();
    QCOMPARE(form->messages().size(), std::size_t{1});
    QCOMPARE(form->messages()[0], WithSystemText(MessageId::ExportError, "No such file or directory"));
    // The export must not create the folder in order to make the write succeed.
    QVERIFY(!QDir(path("no-such-folder")).exists());
  }

  // ---- The graph as PNG or SVG ---------------------------------------------------------

  void saveImage_data() {
    // "typed" is the name given to the dialog, "filter" the chosen type, empty to leave it alone,
    // and "written" the file that must exist afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("png") << "g1.png" << "" << "g1.png";
    QTest::newRow("svg by suffix") << "g2.svg" << "" << "g2.svg";
    // The suffix is recognised in either case and kept as typed.
    QTest::newRow("upper-case suffix") << "G3.SVG" << "" << "G3.SVG";
    QTest::newRow("svg by filter") << "g4" << "SVG Image (*.svg)" << "g4.svg";
    QTest::newRow("png by filter") << "g5" << "PNG Image (*.png)" << "g5.png";
    // A dot in the name is not enough: v2 is no image suffix, so the one from the filter is added
    // and g6.v2 becomes g6.v2.svg.
    QTest::newRow("other suffix") << "g6.v2" << "SVG Image (*.svg)" << "g6.v2.svg";
  }

  void saveImage() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    auto form = WorkedExample();
    auto printer = PdfPrinter(path("unused.pdf"));
    PlotCommand plot(nullptr, *form, *printer);
    plot.setModalRunner([](QDialog& d) { d.show(); });
    plot.run();
    PlotWindow* window = plot.plotWindow();
    QVERIFY(window);
    // The button is clicked with a mouse event and the expected image size is read from the
    // laid-out chart, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    FakeDialog dialog;
    dialog.name = path(typed);
    dialog.filter = filter;
    window->setImageDialogRunner(dialog.runner());
    QTest::mouseClick(window->findChild<QPushButton*>("cmdSaveImage"), Qt::LeftButton);
    window->hide();
    QCOMPARE(dialog.filters, (QStringList{"PNG Image (*.png)", "SVG Image (*.svg)"}));
    QVERIFY(form->messages().empty());
    QCOMPARE(window->lastImageName(), path(written));

    // Kept beside the test for a reviewer's eye.
    const QString kept = QStringLiteral(CORVANE_ARTEFACT_DIR "/graph.") + QFileInfo(written).suffix().toLower();
    // QFile::copy does not overwrite an existing file, so an older copy has to go first. Rows with
    // the same suffix share one name, in lower case, and the last of them stays.
    QFile::remove(kept);
    QFile::copy(path(written), kept);

    const QSize drawn = window->graph().chartView()->viewport()->size();
    if (ImageFormatOf(written) == ImageFormat::Png) {
      QImage image;
      QVERIFY(image.load(path(written), "PNG"));
      // The PNG has twice the viewport's width and height: a viewport of 500 by 300 would give
      // 1000 by 600. The SVG below keeps the plain size as its view box.
      QCOMPARE(image.size(), drawn * 2);
      // Not blank: the curves are drawn in their colours over the white ground.
      const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
      // White, black and greys have equal red and blue parts, so one pixel where they differ
      // proves a colour. Pure green or magenta would not count. Every second pixel in each
      // direction is looked at, and the search ends at the first hit.
      bool coloured = false;
      for (int y = 0; y < rgb.height() && !coloured; y += 2)
        for (int x = 0; x < rgb.width() && !coloured; x += 2) coloured = qRed(rgb.pixel(x, y)) != qBlue(rgb.pixel(x, y));
      QVERIFY(coloured);
    } else {
      QFile file(path(written));
      QVERIFY(file.open(QIODevice::ReadOnly));
      // Reads past whatever stands before the root element, such as the XML declaration, so that
      // the name compared is that of the root.
      QXmlStreamReader xml(&file);
      while (!xml.atEnd() && !xml.isStartElement()) xml.readNext();
      QCOMPARE(xml.name().toString(), QString("svg"));
      QSvgRenderer svg(path(written));
      QVERIFY(svg.isValid());
      QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), drawn));
      QVERIFY(ReadAll(path(written)).contains("Depth"));  // the legend is drawn as text
    }
  }

  // The four buttons in one row, evenly spaced, the row centred under the graph; the window keeps
  // its size.
  void saveImageButtonPlace() {
    auto form = WorkedExample();
    auto printer = PdfPrinter(path("unused.pdf"));
    PlotCommand plot(nullptr, *form, *printer);
    plot.setModalRunner([](QDialog& d) { d.show(); });
    plot.run();
    PlotWindow* window = plot.plotWindow();
    QVERIFY(window);
    QCoreApplication::processEvents();
    auto* save = window->findChild<QPushButton*>("cmdSaveImage");
    QVERIFY(save);
    QCOMPARE(save->text(), QString("Save &Image..."));
    // In the row of the analysis windows, Close last.
    QList<QRect> row;
    for (const char* name : {"cmdPrint", "cmdCustomize", "cmdSaveImage", "cmdClose"}) {
      auto* b = window->findChild<QPushButton*>(name);
      QVERIFY(b);
      row << b->geometry();
    }
    for (int i = 1; i < 4; ++i) {
      QCOMPARE(row[i].top(), row[0].top());
      QVERIFY(row[i].left() > row[i - 1].right());
    }
    const QRect graph = window->findChild<QWidget*>("pnlPlotBack")->geometry();
    const int rowCentre = (row[0].left() + row[3].right()) / 2;
    QVERIFY2(qAbs(rowCentre - graph.center().x()) <= 2, qPrintable(QString("%1 %2").arg(rowCentre).arg(graph.center().x())));
    QVERIFY(window->rect().contains(row[0]) && window->rect().contains(row[3]));
  }

  // ---- The main window: menu, commands, copy -------------------------------------------

  void fileMenuEntries() {
    ui::MainWindow w;
    recordMessages(w);
    const QList<QAction*> file = w.findChild<QMenu*>("mnuFile")->actions();
    QStringList names, captions;
    for (QAction* a : file) names << a->objectName(), captions << a->text();
    // Two places on, because a separator stands between them; the next line checks that it does.
    QCOMPARE(names.indexOf("mnuExportPdf"), names.indexOf("mnuPrintSetup") + 2);
    QVERIFY(file[names.indexOf("mnuPrintSetup") + 1]->isSeparator());
    QCOMPARE(names.indexOf("mnuExportCsv"), names.indexOf("mnuExportPdf") + 1);
    QCOMPARE(names.indexOf("mnuSeperator"), names.indexOf("mnuExportCsv") + 1);
    QCOMPARE(captions[names.indexOf("mnuExportPdf")], QString("Export Report as P&DF..."));
    QCOMPARE(captions[names.indexOf("mnuExportCsv")], QString("Export Table as &CSV..."));
    // Every item keeps a mnemonic letter of its own, so a letter still chooses its item at once.
    QSet<QChar> letters;
    for (QAction* a : file) {
      if (a->isSeparator()) continue;
      if (a->objectName().startsWith("mnuExport")) QVERIFY(a->shortcut().isEmpty());
      const qsizetype amp = a->text().indexOf('&');
      QVERIFY2(amp >= 0, qPrintable(a->text()));
      // The letter after the ampersand is the mnemonic: "Export Report as P&DF..." gives D and
      // "Export Table as &CSV..." gives C. Upper case makes &d and &D count as the same letter.
      const QChar letter = a->text().at(amp + 1).toUpper();
      QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
      letters.insert(letter);
    }
  }

  // The name an export or image dialog proposes before one has been chosen.
  void proposedNames_data() {
    QTest::addColumn<QString>("profileFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("title") << "" << "Reach 3, left bank" << "Reach 3, left bank.pdf";
    // Each character that is not allowed turns into a blank, runs of blanks shrink to one and the
    // ends are trimmed, which leaves A B C x y z.
    QTest::newRow("awkward characters") << "" << "A/B: C? <x>|\"y\"\\z*" << "A B C x y z.pdf";
    QTest::newRow("leading dots and blanks") << "" << "  ..hidden  " << "hidden.pdf";
    QTest::newRow("tab and line feed") << "" << "a\tb\nc" << "a b c.pdf";
    // Nothing is left of this title, so the proposal is empty and not a bare ".pdf".
    QTest::newRow("nothing usable") << "" << " / " << "";
    // Dots and blanks have to be removed from the front together: taking off the dots once and
    // then the blanks would leave ".x", a hidden file.
    QTest::newRow("dots after a blank, not hidden") << "" << ". .x" << "x.pdf";
    QTest::newRow("no-break space, soft hyphen, C1 control")
        << "" << QString::fromUtf8("a\u00a0b\u00adc\u0081d") << "a b c d.pdf";
    QTest::newRow("Windows-1252 letters kept") << "" << QString::fromUtf8("Caf\u00e9 \u20ac \u2026") << QString::fromUtf8("Caf\u00e9 \u20ac \u2026.pdf");
    // With a profile file the title is ignored. The folder and base name stay and only the suffix
    // changes.
    QTest::newRow("file name wins") << "/data/x/culvert.flo" << "Reach 3" << "/data/x/culvert.pdf";
    // Only the last suffix is replaced, so a.b.flo becomes a.b.pdf and not a.pdf.
    QTest::newRow("dotted file name") << "/d/a.b.flo" << "" << "/d/a.b.pdf";
  }

  void proposedNames() {
    QFETCH(QString, profileFile);
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    QCOMPARE(QString::fromStdString(ProposedFileName(profileFile.toStdString(), title.toStdString(), "pdf")), proposed);
  }

  // On the window: the exports and Save Image propose the title, then the name the profile was
  // saved under; a name once chosen is proposed again.
  void windowProposesNamesFromTheProfile() {
    ui::MainWindow w;
    recordMessages(w);
    SelectChannelType(w, 1);
    const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
    for (int i = 0; i < 7; ++i) w.setBoxText(kAllBoxes[i], texts[i]);
    ComputeProfile(w);
    w.setTitle("Reach 3, left bank");
    QStringList proposed;
    // Notes the proposed name and then cancels. Accepting would make it the chosen name, which is
    // proposed again later and would hide the effect of saving the profile.
    const auto capture = [&proposed](QFileDialog& d) {
      proposed << d.selectedFiles().value(0);
      return false;
    };
    w.commands().exportCommands().setDialogRunner(capture);
    PlotCommand& plot = ui::LinkedDrawing(w.commands()).plotCommand();
    plot.setModalRunner([](QDialog& d) { d.show(); });
    // Collects the proposals in a fixed order: PDF, CSV, image. The image runner can only be set
    // once the plot command has made its window; without a window the list stays at two names,
    // which the caller's checks notice.
    const auto askAll = [&] {
      proposed.clear();
      w.findChild<QAction*>("mnuExportPdf")->trigger();
      w.findChild<QAction*>("mnuExportCsv")->trigger();
      w.findChild<QAction*>("mnuPlot")->trigger();
      PlotWindow* window = plot.plotWindow();
      if (!window) return;
      window->setImageDialogRunner(capture);
      window->findChild<QPushButton*>("cmdSaveImage")->click();
      window->hide();
    };
    askAll();
    QCOMPARE(proposed.size(), 3);
    // With only a title to go by, just the file name is compared. After the save the full paths
    // are, since the proposals must then stand beside the profile.
    QCOMPARE(QFileInfo(proposed[0]).fileName(), QString("Reach 3, left bank.pdf"));
    QCOMPARE(QFileInfo(proposed[1]).fileName(), QString("Reach 3, left bank.csv"));
    QCOMPARE(QFileInfo(proposed[2]).fileName(), QString("Reach 3, left bank.png"));

    const QString saved = path("culvert.flo");
    w.commands().fileCommands().setDialogRunner([&saved](QFileDialog& d) {
      d.selectFile(saved);
      return true;
    });
    w.findChild<QAction*>("mnuSave")->trigger();
    QVERIFY(m_shown.empty());
    askAll();
    QCOMPARE(proposed, (QStringList{path("culvert.pdf"), path("culvert.csv"), path("culvert.png")}));
  }

  void menuCommandsOnTheWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::newRow("pdf") << "mnuExportPdf" << "window.pdf";
    QTest::newRow("csv") << "mnuExportCsv" << "window.csv";
  }

  // Refused before a profile exists, written after one has been computed.
  void menuCommandsOnTheWindow() {
    QFETCH(QString, item);
    QFETCH(QString, name);
    ui::MainWindow w;
    recordMessages(w);
    FakeDialog dialog;
    dialog.name = path(name);
    w.commands().exportCommands().setDialogRunner(dialog.runner());
    QAction* action = w.findChild<QAction*>(item);
    QVERIFY(action);
    // Taken before the refused command, which must leave the status text as it found it.
    const QString statusBefore = corvane::testing::StatusText(w);
    action->trigger();
    QCOMPARE(m_shown.size(), std::size_t{1});
    QCOMPARE(m_shown[0], CatalogueMessage(MessageId::ExportingError));
    QCOMPARE(dialog.shown, 0);
    QCOMPARE(corvane::testing::StatusText(w), statusBefore);

    // Drops the refusal just checked, so that an empty list further down means the second run
    // showed no message.
    m_shown.clear();
    SelectChannelType(w, 1);
    const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
    for (int i = 0; i < 7; ++i) w.setBoxText(kAllBoxes[i], texts[i]);
    ComputeProfile(w);
    action->trigger();
    QVERIFY(m_shown.empty());
    // value(0) gives an empty list when the PDF has no page, so the comparison fails in the normal
    // way and no index runs out of range.
    if (name.endsWith(".pdf")) QCOMPARE(PdfPageLines(path(name)).value(0), WorkedReportLines());
    else QCOMPARE(ReadAll(path(name)), QByteArray::fromStdString(FormatTableCsv(w)));
  }

  void staleResultsAskFirst_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("change");
    for (const char* item : {"mnuSave", "mnuExportCsv", "mnuExportPdf", "mnuPrint"})
      for (int change : {0, 1, 2})
        QTest::newRow(qPrintable(QString("%1 %2").arg(item, QStringList{"units", "box", "type"}[change])))
            << item << change;
  }

  // After the units, a box or the channel type changed, the window greys the results and says so;
  // Save, the exports and Print ask first: Cancel ends there, Keep Computed writes the profile with
  // the inputs it was computed from, Compute Again the profile of the inputs shown.
  void staleResultsAskFirst() {
    QFETCH(QString, item);
    QFETCH(int, change);
    ui::MainWindow w;
    recordMessages(w);
    SelectChannelType(w, 1);
    const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
    for (int i = 0; i < 7; ++i) w.setBoxText(kAllBoxes[i], texts[i]);
    ComputeProfile(w);
    QCOMPARE(corvane::testing::StatusText(w), QString());

    const QString out = path("stale-" + item + (item == "mnuSave" ? ".flo" : item == "mnuExportCsv" ? ".csv" : ".pdf"));
    QFile::remove(out);
    const bool drawn = out.endsWith(".pdf");
    // What the window writes now, as the command's output would hold it.
    const auto writtenNow = [&] {
      if (item == "mnuSave") return QStringList{QString::fromStdString(FormatProfile(w))};
      if (item == "mnuExportCsv") return QStringList{QString::fromStdString(FormatTableCsv(w))};
      ExportReportPdf(w, path("reference.pdf").toStdString());
      return PdfPageLines(path("reference.pdf")).value(0);
    };
    const auto written = [&] {
      return drawn ? PdfPageLines(out).value(0) : QStringList{QString::fromUtf8(ReadAll(out))};
    };
    const QStringList before = writtenNow();

    FakeDialog dialog;
    dialog.name = out;
    w.commands().fileCommands().setDialogRunner(dialog.runner());
    w.commands().exportCommands().setDialogRunner(dialog.runner());
    ui::Drawing& drawing = ui::LinkedDrawing(w.commands());
    drawing.printCommand().setPrintDialog([&dialog](QPrinter&, QWidget*) { return ++dialog.shown, std::optional<int>(1); });
    drawing.printer().setOutputFormat(QPrinter::PdfFormat);
    drawing.printer().setOutputFileName(out);
    std::vector<Message> asked;
    StaleChoice answer = StaleChoice::Cancel;
    w.setStaleAnswerer([&](const Message& question) { return asked.push_back(question), answer; });

    if (change == 0) ChooseSIUnits(w);
    else if (change == 1) EnterBoxText(w, Box::Q, "900");
    else SelectChannelType(w, ChannelType::UShaped);
    const QString notice = QString::fromUtf8(kStaleNotice.data(), kStaleNotice.size());
    QCOMPARE(corvane::testing::StatusText(w), notice);
    QCOMPARE(w.findChild<QLabel*>("lblNormalDepth")->toolTip(), notice);

    QAction* action = w.findChild<QAction*>(item);
    action->trigger();
    QCOMPARE(asked, std::vector<Message>{StaleQuestion()});
    QCOMPARE(dialog.shown, 0);
    QVERIFY(!QFile::exists(out));

    answer = StaleChoice::KeepComputed;
    action->trigger();
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(written(), before);
    QVERIFY(ResultsStale(w));
    QCOMPARE(w.labelText(ResultLabel::NormalDepth), std::string("4.04"));

    answer = StaleChoice::ComputeAgain;
    action->trigger();
    QCOMPARE(asked.size(), std::size_t{3});
    QVERIFY(!ResultsStale(w));
    QCOMPARE(corvane::testing::StatusText(w), QString());
    QCOMPARE(w.findChild<QLabel*>("lblNormalDepth")->toolTip(), QString());
    QCOMPARE(written(), writtenNow());
    QVERIFY(written() != before);
    QVERIFY(m_shown.empty());

    // Unchanged since, it asks nothing.
    action->trigger();
    QCOMPARE(asked.size(), std::size_t{3});
    QCOMPARE(dialog.shown, 3);
  }

  void copyFromTheGrid_data() {
    QTest::addColumn<QRect>("cells");  // x: columns, y: data rows (from 1) of the selection
    QTest::addColumn<QString>("text");
    // The expected text is the headings of the selected columns, then the rows, with tabs between
    // cells, line feeds between rows and none at the end.
    QTest::newRow("one cell") << QRect(QPoint(2, 1), QPoint(2, 1)) << "Energy\n4.59";
    QTest::newRow("block") << QRect(QPoint(0, 1), QPoint(1, 3))
                           << "Distance\tDepth\n0.00\t3.38\n1.07\t3.43\n4.52\t3.47";
    QTest::newRow("last row, all columns")
        << QRect(QPoint(0, 14), QPoint(6, 14))
        << kHeadings.join('\t') + "\n" + kWorkedRows[13].join('\t');
    // The selection runs on to row 20 but the profile ends at row 14, so the empty rows add
    // nothing to the text.
    QTest::newRow("into the rows below the profile") << QRect(QPoint(6, 14), QPoint(6, 20)) << "F+M\n228.62";
    // No selected row holds data, so the clipboard must keep the text the test put there
    // beforehand.
    QTest::newRow("only below the profile") << QRect(QPoint(0, 15), QPoint(3, 18)) << "before";
  }

  // Ctrl+C puts the selected cells with their headings on the clipboard; the program's own
  // selected block, on which the refusals rest, stays as it was.
  void copyFromTheGrid() {
    QFETCH(QRect, cells);
    QFETCH(QString, text);
    ui::MainWindow w;
    recordMessages(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    SelectChannelType(w, 1);
    const char* texts[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
    for (int i = 0; i < 7; ++i) w.setBoxText(kAllBoxes[i], texts[i]);
    ComputeProfile(w);
    // Sets the program's own block, which is separate from the selection the user makes in the
    // grid. Its text is kept to show that copying does not disturb it.
    w.selectBlock(1, 0, 1, 0);
    const std::string block = w.clipText();
    QGuiApplication::clipboard()->setText("before");

    ui::ResultsGrid* grid = w.findChild<ui::ResultsGrid*>("grdFlowData");
    // The test data counts rows from 1 and the table widget from 0, hence the two subtractions.
    // Both corners of the QRect belong to the selection: (0,1) to (1,3) is two columns by three
    // rows.
    grid->setRangeSelected(QTableWidgetSelectionRange(cells.top() - 1, cells.left(), cells.bottom() - 1, cells.right()),
                           true);
    grid->setFocus();
    QTest::keySequence(grid, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(w.clipText(), block);
    QVERIFY(!NoProfile(w));
    QVERIFY(m_shown.empty());
  }

  void copyWithoutSelectionLeavesTheClipboard() {
    ui::MainWindow w;
    recordMessages(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A known text, so that a copy which wrongly emptied the clipboard would be noticed as well.
    QGuiApplication::clipboard()->setText("before");
    w.findChild<ui::ResultsGrid*>("grdFlowData")->clearSelection();
    QTest::keySequence(w.findChild<ui::ResultsGrid*>("grdFlowData"), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
  }

  // ---- corvane-cli --format pdf --------------------------------------------------------

  void cliPdf_data() {
    // "status" is the exit code expected, and "written" tells whether the output file must exist.
    // An empty "stderrHas" matches any error output.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("withPlatform");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("stderrHas");
    const QStringList worked = {"compute", "--shape", "trapezoidal", "--length", "500", "--discharge", "500",
                                "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2",
                                "--format", "pdf"};
    QTest::newRow("offscreen platform named") << worked << true << 0 << true << "";
    QTest::newRow("no platform named") << worked << false << 0 << true << "";
    QTest::newRow("opened profile")
        << QStringList{"open", CORVANE_TEST_DATA "/trapezoid.flo", "--format", "pdf"} << true << 0 << true << "";
    QTest::newRow("without -o") << worked << true << 2 << false << "needs -o FILE";
    QTest::newRow("no profile") << QStringList{"compute", "--shape", "circular", "--format", "pdf"} << true << 1
                                << false << "Exporting Error";
  }

  void cliPdf() {
    QFETCH(QStringList, args);
    QFETCH(bool, withPlatform);
    QFETCH(int, status);
    QFETCH(bool, written);
    QFETCH(QString, stderrHas);
    // Named after the data row, with blanks turned into hyphens, as in cli-no-platform-named.pdf.
    // No row can then find a file written by another.
    const QString out = path(QStringLiteral("cli-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    // The row that expects exit code 2 is the one that tests the missing option, so it alone runs
    // without -o.
    if (status != 2) args << "-o" << out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable is set or removed explicitly, because the test run may itself have been started
    // with a platform named and the child would inherit it.
    if (withPlatform) env.insert("QT_QPA_PLATFORM", "offscreen");
    else env.remove("QT_QPA_PLATFORM");
    const CliProcessOutcome cli = RunCliProcess(CliPath(), args, env);
    QVERIFY(cli.finished);
    const QString err = cli.err;
    QCOMPARE(cli.exitStatus, QProcess::NormalExit);
    // The exit code and the text are checked with QVERIFY2 so that a failure shows what the
    // program wrote to its error output.
    QVERIFY2(cli.exitCode == status, qPrintable(err));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    QCOMPARE(QFile::exists(out), written);
    if (written) QCOMPARE(PdfPageLines(out).value(0), WorkedReportLines());
  }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
