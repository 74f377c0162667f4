// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve, hydraulic jump and culvert windows on real widgets (offscreen), opened through
// their menu items: defaults, tables and outcomes as the engine gives them, messages, images, CSV,
// clipboard, printing to a PDF, keyboard and status help; and the line widths of both drawings.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSet>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/culvert.h"
#include "engine/culvertinput.h"
#include "files/crossingfile.h"
#include "windows/culvertdrawing.h"
#include "windows/culvertwindow.h"
#include "windows/drawing.h"
#include "windows/longsectionwindow.h"
#include "windows/jumpsection.h"
#include "report/longsectiondrawing.h"
#include "windows/jumpwindow.h"
#include "windows/ratinggraph.h"
#include "windows/ratingwindow.h"
#include "form/channelinput.h"
#include "engine/analysis.h"
#include "form/commands.h"
#include "engine/format.h"
#include "form/memoryform.h"
#include "engine/rating.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"
#include "engine/boxread.h"
#include "files/profilefile.h"
#include "ui/filecommands.h"
#include "tests/support/windowparts.h"
#include "tests/support/cli.h"
#include "tests/support/output.h"
#include "ui/hydraulicscommands.h"
#include "ui/drawing.h"
#include "ui/longsectioncommand.h"
#include "ui/maincommands.h"
#include "ui/mainwindow.h"
#include "ui/printsetupdialog.h"
#include "widgets/analysiswindow.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "widgets/twips.h"

using namespace corvane;
using corvane::ui::MainWindow;

namespace {

// Drives both windows from a MainWindow by menu action, button and key, and compares what they
// show with results computed directly from the same channel. EnterChannel fills the main window
// and a MemoryForm alike, since both are MainViews. Each test starts with a new main window and an
// empty g_messages, where a presenter puts each message; a test that expects several clears the
// list in between. Copies and Answer take the place of the print and file dialogs. For line
// widths, colours and labels the drawings are painted on a PenRecorder, which keeps the calls
// instead of pixels.
std::vector<Message> g_messages;

// What side means depends on the type: the side slope of the trapezoid (1), the side height of the
// elongated circle (4), and nothing for the circle (2), which gets "". Manning's n is the same
// 0.013 for all.
void EnterChannel(MainView& w, int type, const char* length, const char* q, const char* width, const char* slope,
                  const char* side) {
  SelectChannelType(w, type);
  const std::pair<Box, const char*> boxes[] = {{Box::XL, length}, {Box::Q, q},         {Box::D, width},
                                               {Box::RN, "0.013"}, {Box::SO, slope},   {Box::Slope, side}};
  for (auto [box, text] : boxes) w.setBoxText(box, text);
}

// The outcome line under the drawing.
QString OutcomeText(const QWidget* jump) { return jump->findChild<QLabel*>("lblOutcome")->text(); }

// Whether a jump is on show: drawn, with Print, Save Image and Copy enabled, or none of them.
QString JumpShown(const QWidget* jump) {
  const bool drawn = jump->findChild<windows::DrawingView*>("grfJump")->drawing() != nullptr;
  int enabled = 0;
  for (const char* name : {"cmdPrint", "cmdSaveImage", "cmdCopy"})
    enabled += jump->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled();
  if (drawn && enabled == 3) return QStringLiteral("shown");
  if (!drawn && enabled == 0) return QStringLiteral("none");
  return QStringLiteral("drawn %1, %2 of its buttons enabled").arg(drawn).arg(enabled);
}

// A paint device at printer resolution that keeps every pen a drawing strokes with.
class PenRecorder : public QPaintDevice {
 public:
  // The engine QPainter draws through. It draws nothing: pens, lines, paths and texts are appended
  // in the order they arrive, for the tests to look through afterwards.
  struct Engine : QPaintEngine {
    std::vector<QPen> pens;
    std::vector<std::pair<QPen, QLineF>> lines;
    std::vector<std::pair<QPen, QPainterPath>> paths;
    QStringList texts;
    QPen pen;
    // With all features claimed, QPainter has no reason to emulate any of them, so pens and paths
    // arrive here as the drawing set them.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // QPainter reports only what has changed, and the other fields of the state are not to be
    // read. The pen is therefore kept until the next change for the draw calls that follow.
    void updateState(const QPaintEngineState& s) override {
      if (s.state() & QPaintEngine::DirtyPen) pen = s.pen();
    }
    // Filling without an outline has no line width to check, so NoPen is left out.
    void stroke() {
      if (pen.style() != Qt::NoPen) pens.push_back(pen);
    }
    // One call adds one pen but may add many lines, so the two lists do not match by index; each
    // line carries its own pen instead.
    void drawLines(const QLineF* l, int n) override {
      stroke();
      for (int i = 0; i < n; ++i) lines.emplace_back(pen, l[i]);
    }
    // The path is kept even when it is only filled, with a NoPen pen beside it, although stroke
    // adds nothing to pens then.
    void drawPath(const QPainterPath& path) override {
      stroke();
      paths.emplace_back(pen, path);
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { stroke(); }
    void drawRects(const QRectF*, int) override { stroke(); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
  };
  // Mutable because paintEngine is const but has to hand out a pointer through which QPainter
  // changes the engine.
  mutable Engine engine;
  QPaintEngine* paintEngine() const override { return &engine; }

 protected:
  // The sizes must agree with each other: 9000 pixels at 1200 dpi are 7.5 inches or 190 mm, and
  // 6000 are 5 inches or 127 mm.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return 9000;
      case PdmHeight: return 6000;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
      case PdmWidthMM: return 190;
      case PdmHeightMM: return 127;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      // Qt expects the ratio multiplied by its own fixed scale here; the ratio is 1, so the scale
      // itself is the answer.
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }
};

// Answers the print dialog with a number of copies, or cancels it (0), counting its calls.
widgets::PrintDialogRunner Copies(int copies, int& calls) {
  return [copies, &calls](QPrinter&, QWidget*) -> std::optional<int> {
    // Counted before the answer is chosen, so a cancelled dialog counts as well; the Ctrl+P test
    // relies on that. The counter is held by reference and must outlive the runner's use.
    ++calls;
    if (copies == 0) return std::nullopt;
    return copies;
  };
}

// Answers a file dialog with the given name, as a user typing it would.
widgets::FileDialogRunner Answer(const QString& name) {
  return [name](QFileDialog& d) {
    // Only the name is set. The file type stays as the window chose it, which decides what a name
    // without a suffix becomes.
    d.selectFile(name);
    return true;
  };
}

}  // namespace

class HydraulicsTest : public QObject {
  Q_OBJECT

 private slots:
  // Done once, before init makes the first window.
  void initTestCase() {
    QVERIFY(widgets::Register3D());
  }
  void init() {
    g_messages.clear();
    m_window = std::make_unique<MainWindow>();
    // Set before anything can be triggered, so that messages land in g_messages instead of in a
    // box.
    widgets::SetMessagePresenter(*m_window, [](QWidget*, const Message& m) { g_messages.push_back(m); });
    m_window->show();
    // Key presses and focus checks need an active window; a test that began earlier could lose its
    // first keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
  }
  void cleanup() { m_window.reset(); }

  void menuItemsFollowTheProfileItems();
  void ratingCurveThroughItsMenuItem();
  void ratingCurveRefusals();
  void ratingCurveFilesClipboardAndPrint();
  void hydraulicJumpThroughItsMenuItem();
  void hydraulicJumpRefusals();
  void hydraulicJumpImageCopyAndPrint();
  void culvertThroughItsMenuItem();
  void printedLinesAreAtLeastAQuarterMillimetre();
  void everyReaderTakesATextAlike();
  void ratingGraphMarksTheFullFlowCapacity();
  void hugeTitlePrintsOnOneLine();
  void windowsStayOpenAndFollowTheMainWindow();
  void keyboardInTheWindows();
  void jumpRunningPastTheChannelEnd();
  void mnemonicsAreUniqueInEveryWindow();
  void oneLookPerQuantity();
  void inputsFollowTheProfileUntilTyped();
  void placedWhollyOnTheScreen();
  void jumpDrawingShowsTheGateAndTheEnd();
  void layoutsFitASmallScreenAtTwiceTheScale();

 private:
  QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
  windows::RatingWindow* openRating() {
    action("mnuRatingCurve")->trigger();
    return ui::LinkedDrawing(m_window->commands()).hydraulicsCommands().ratingWindow();
  }
  windows::CulvertWindow* openCulvert() {
    action("mnuCulvert")->trigger();
    return ui::LinkedDrawing(m_window->commands()).hydraulicsCommands().culvertWindow();
  }
  windows::JumpWindow* openJump() {
    action("mnuHydraulicJump")->trigger();
    return ui::LinkedDrawing(m_window->commands()).hydraulicsCommands().jumpWindow();
  }
  template <class W>
  QPushButton* button(W* w, const char* name) {
    return w->template findChild<QPushButton*>(QString::fromLatin1(name));
  }

  std::unique_ptr<MainWindow> m_window;
  // Shared by all tests of the run and deleted with this object, so tests should keep to file
  // names of their own.
  QTemporaryDir m_dir;
};

void HydraulicsTest::menuItemsFollowTheProfileItems() {
  // Behind a separator after the specified items: Long Section, Rating Curve, Hydraulic Jump, Culvert.
  const QList<QAction*> items = m_window->findChild<QMenu*>("mnuProfile")->actions();
  const QStringList names = {"mnuCompute", "mnuPlot", "", "mnuLongSection", "mnuRatingCurve", "mnuHydraulicJump",
                             "mnuCulvert"};
  QCOMPARE(items.size(), names.size());
  for (int i = 0; i < names.size(); ++i) {
    QCOMPARE(items[i]->isSeparator(), names[i].isEmpty());
    if (!names[i].isEmpty()) QCOMPARE(items[i]->objectName(), names[i]);
  }
  QCOMPARE(items[4]->text(), QStringLiteral("Rating C&urve..."));
  QCOMPARE(items[5]->text(), QStringLiteral("Hydraulic &Jump..."));
  QCOMPARE(items[6]->text(), QStringLiteral("Cul&vert..."));
  // Each mnemonic of the menu chooses one item: Compute keeps its C.
  QSet<QChar> letters;
  for (QAction* a : items) {
    const qsizetype amp = a->text().indexOf('&');
    if (amp < 0) continue;
    const QChar letter = a->text().at(amp + 1).toLower();
    QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
    letters.insert(letter);
  }
}

void HydraulicsTest::ratingCurveThroughItsMenuItem() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::RatingWindow* w = openRating();
  QVERIFY(w);
  QVERIFY(w->isVisible());
  QCOMPARE(w->windowTitle(), QStringLiteral("Rating Curve"));
  QVERIFY(g_messages.empty());
  // A tenth of the discharge, twice it, 20 steps.
  QCOMPARE(w->findChild<QLineEdit*>("txtFrom")->text(), QStringLiteral("50"));
  QCOMPARE(w->findChild<QLineEdit*>("txtTo")->text(), QStringLiteral("1000"));
  QCOMPARE(w->findChild<QLineEdit*>("txtSteps")->text(), QStringLiteral("20"));
  auto* table = w->findChild<QTableWidget*>("grdRating");
  QCOMPARE(table->rowCount(), 21);
  // The row for 525 is what Compute shows with 525 in the Discharge box.
  MemoryForm form;
  EnterChannel(form, 1, "500", "525", "10", "0.001", "2");
  ComputeProfile(form);
  // On screen "0.00" like every number; the curve keeps the text the compute had.
  QCOMPARE(table->item(10, 0)->text(), QStringLiteral("525.00"));
  QCOMPARE(w->curve().rows[10].discharge, std::string("525"));
  QCOMPARE(table->item(10, 1)->text().toStdString(), form.labelText(ResultLabel::NormalDepth));
  QCOMPARE(table->item(10, 2)->text().toStdString(), form.labelText(ResultLabel::NormalArea));
  QCOMPARE(table->item(10, 3)->text().toStdString(), form.labelText(ResultLabel::CriticalDepth));
  QCOMPARE(table->item(10, 4)->text().toStdString(), form.labelText(ResultLabel::CriticalArea));
  // The main window was only read.
  QCOMPARE(m_window->labelText(ResultLabel::NormalDepth), std::string());

  // Typed steps and Enter recalculate.
  auto* steps = w->findChild<widgets::InputBox*>("txtSteps");
  steps->setFocus();
  steps->selectAll();
  QTest::keyClicks(steps, "4");
  QTest::keyClick(steps, Qt::Key_Return);
  QCOMPARE(table->rowCount(), 5);
  QCOMPARE(table->item(1, 0)->text(), QStringLiteral("287.50"));
  // Letters cannot be typed into the boxes.
  QTest::keyClicks(steps, "x-");
  QCOMPARE(steps->text(), QStringLiteral("4"));

  // Status help, and Escape closes.
  QTest::mouseMove(w, QPoint(1, 1));
  QTest::mouseMove(button(w, "cmdExportCsv"));
  QTRY_COMPARE(corvane::testing::StatusText(*w), QStringLiteral("Save the table as a CSV file."));
  QTest::keyClick(w, Qt::Key_Escape);
  QVERIFY(!w->isVisible());
}

void HydraulicsTest::ratingCurveRefusals() {
  // Missing channel inputs: the window does not open.
  EnterChannel(*m_window, 2, "500", "20", "", "0.001", "");
  QVERIFY(!openRating());
  QCOMPARE(g_messages.size(), 1u);
  QCOMPARE(g_messages[0], CatalogueMessage(MessageId::RatingInsufficientInput));
  g_messages.clear();
  m_window->setBoxText(Box::D, "3");
  m_window->setBoxText(Box::SO, "");
  QVERIFY(!openRating());
  QCOMPARE(g_messages.at(0), CatalogueMessage(MessageId::SlopeError));
  g_messages.clear();

  // Without a discharge the boxes wait for a range; a bad one is refused and loses nothing.
  m_window->setBoxText(Box::SO, "0.001");
  m_window->setBoxText(Box::Q, "");
  windows::RatingWindow* w = openRating();
  QVERIFY(w);
  QVERIFY(g_messages.empty());
  QVERIFY(w->curve().rows.empty());
  w->setRange("5", "60", "11");
  button(w, "cmdCalculate")->click();
  QCOMPARE(w->curve().rows.size(), 12u);
  // A pipe carrying 60 cfs runs full: normal depth the diameter, no Froude number.
  QCOMPARE(w->curve().rows.back().depths[0], std::string("3.00"));
  QCOMPARE(w->curve().rows.back().froude, std::string("----"));
  QVERIFY(w->curve().crown.has_value());
  // The message whole at the narrowest width, and in the cell's tool tip with its text.
  w->resize(w->minimumSize());
  QCoreApplication::processEvents();
  auto* table = w->findChild<QTableWidget*>("grdRating");
  const QTableWidgetItem* message = table->item(table->rowCount() - 1, 7);
  QCOMPARE(message->text(), QStringLiteral("Beyond Full-Flow Capacity"));
  QVERIFY(table->fontMetrics().horizontalAdvance(message->text()) < table->columnWidth(7));
  QVERIFY(message->toolTip().startsWith("Beyond Full-Flow Capacity: ") && message->toolTip().size() > 40);
  for (auto [from, to, steps, id] : {std::tuple{"60", "5", "10", MessageId::RatingRangeError},
                                     std::tuple{"5", "60", "1001", MessageId::RatingStepsError},
                                     std::tuple{"", "60", "10", MessageId::RatingRangeError}}) {
    g_messages.clear();
    w->setRange(from, to, steps);
    button(w, "cmdCalculate")->click();
    QCOMPARE(g_messages.size(), 1u);
    QCOMPARE(g_messages[0], CatalogueMessage(id));
    // No curve for boxes it was not calculated for, as after a refused Locate.
    QVERIFY(w->curve().rows.empty());
    QCOMPARE(w->findChild<QTableWidget*>("grdRating")->rowCount(), 0);
    QVERIFY(!button(w, "cmdPrint")->isEnabled());
  }
}

void HydraulicsTest::ratingCurveFilesClipboardAndPrint() {
  EnterChannel(*m_window, 4, "500", "20", "3", "0.001", "1");
  windows::RatingWindow* w = openRating();
  QVERIFY(w);
  w->resize(800, 700);
  const QString png = m_dir.filePath("rating.png"), svg = m_dir.filePath("rating.svg"), csv = m_dir.filePath("rating");
  w->setFileDialogRunner(Answer(png));
  button(w, "cmdSaveImage")->click();
  QImage image(png);
  QVERIFY(!image.isNull());
  QVERIFY(image.width() >= 2 * w->findChild<QWidget*>("grfRating")->width());
  image.save(QStringLiteral(CORVANE_ARTEFACT_DIR "/rating-curve.png"));
  w->setFileDialogRunner(Answer(svg));
  button(w, "cmdSaveImage")->click();
  QFile svgFile(svg);
  QVERIFY(svgFile.open(QIODevice::ReadOnly));
  const QByteArray svgText = svgFile.readAll();
  QVERIFY(svgText.contains("<svg"));
  QVERIFY(svgText.contains("Critical depth"));

  // CSV: the name gets its suffix; the rows are the table's.
  w->setFileDialogRunner(Answer(csv));
  button(w, "cmdExportCsv")->click();
  QFile csvFile(csv + ".csv");
  QVERIFY(csvFile.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(csvFile.readAll()).split("\r\n", Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 22);
  QCOMPARE(lines[0], QString::fromUtf8("\"Discharge, cfs\",\"Normal Depth, ft\",\"Normal Area, ft²\",\"Critical Depth, ft\","
                                       "\"Critical Area, ft²\",\"Velocity, ft/s\",Froude,Message"));
  const RatingRow& last = w->curve().rows.back();
  QCOMPARE(lines.last().section(',', 0, 1).toStdString(), last.discharge + "," + last.depths[0]);
  QVERIFY(g_messages.empty());
  // A folder that does not exist: the export's message.
  w->setFileDialogRunner(Answer(m_dir.filePath("missing/rating.csv")));
  button(w, "cmdExportCsv")->click();
  QCOMPARE(g_messages.size(), 1u);
  QCOMPARE(g_messages[0].title, std::string("Export Error"));

  // Ctrl+C in the table copies what the Copy button does.
  QApplication::clipboard()->clear();
  auto* grid = w->findChild<QTableWidget*>("grdRating");
  grid->setFocus();
  grid->setCurrentCell(3, 2);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  const QString keyed = QApplication::clipboard()->text();
  button(w, "cmdCopy")->click();
  const QString clip = QApplication::clipboard()->text();
  QCOMPARE(keyed, clip);
  QVERIFY(clip.startsWith("Discharge, cfs\tNormal Depth, ft\t"));
  QCOMPARE(clip.count('\n'), 22);
  // The screen's texts: the last discharge as "0.00".
  QStringList shown;
  for (const std::string& cell : RatingCells(last)) shown << QString::fromStdString(cell);
  shown[0] = QString::fromStdString(FormatFixed2(last.dischargeValue));
  QVERIFY2(clip.endsWith(shown.join('\t') + '\n'), qPrintable(clip.right(120)));

  // Print goes to the main window's printer: here a PDF, one page with the heading and rows.
  const QString pdf = QStringLiteral(CORVANE_ARTEFACT_DIR "/rating-curve.pdf");
  QFile::remove(pdf);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFormat(QPrinter::PdfFormat);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFileName(pdf);
  int dialogs = 0;
  w->setPrintDialog(Copies(1, dialogs));
  button(w, "cmdPrint")->click();
  QCOMPARE(dialogs, 1);
  QCOMPARE(testing::PdfPageCount(pdf), 1);
  const QString text = testing::RunTool("pdftotext", {"-layout", pdf, "-"});
  QVERIFY2(text.contains("RATING CURVE"), qPrintable(text));
  for (const char* expected : {"ELONGATED CIRCULAR CHANNEL", "Elongated Circular, English Units",
                               "Diameter = 3.00 ft, Side Height = 1.00 ft, Manning's n = 0.013, Invert Slope = 0.001",
                               "Discharges from 2.00 cfs to 40.00 cfs in 20 steps", "Discharge, cfs"})
    QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
  QVERIFY(text.contains("Crown"));
  QVERIFY(text.contains(QString::fromStdString(last.depths[2])));
  // Each heading within its column: none runs into the next.
  QVERIFY2(!text.contains("ftNormal") && !text.contains("ft²Critical") && !text.contains("ftCritical"),
           qPrintable(text));
}

void HydraulicsTest::hydraulicJumpThroughItsMenuItem() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::JumpWindow* w = openJump();
  QVERIFY(w);
  QVERIFY(g_messages.empty());
  QCOMPARE(w->windowTitle(), QStringLiteral("Hydraulic Jump"));
  // Half the critical depth below the gate, the normal depth as tailwater.
  QCOMPARE(w->findChild<QLineEdit*>("txtUpstream")->text(), QStringLiteral("1.69"));
  QCOMPARE(w->findChild<QLineEdit*>("txtDownstream")->text(), QStringLiteral("4.04"));
  const JumpResult direct = LocateJump(w->result().channel, 1.69f, 4.04f);
  QCOMPARE(w->result().outcome, JumpOutcome::Jump);
  QCOMPARE(w->result().jump->station, direct.jump->station);
  const QString outcome = OutcomeText(w);
  QVERIFY2(outcome.startsWith("Outcome: jump\nStation = "), qPrintable(outcome));
  QVERIFY(outcome.contains(QString::fromStdString("Station = " + FormatFixed2(direct.jump->station) + " ft")));
  QVERIFY(outcome.contains("approximate"));

  // A control depth above critical is the tailwater proposed; high enough, it drowns the gate.
  w->close();
  m_window->setBoxText(Box::YCont, "9");
  w = openJump();
  QCOMPARE(w->findChild<QLineEdit*>("txtDownstream")->text(), QStringLiteral("9.00"));
  QCOMPARE(w->result().outcome, JumpOutcome::Drowned);
  QVERIFY(OutcomeText(w).startsWith("Outcome: drowned"));
  // Typed depths and Enter locate again.
  auto* down = w->findChild<widgets::InputBox*>("txtDownstream");
  down->setFocus();
  down->selectAll();
  QTest::keyClicks(down, "4.5");
  QTest::keyClick(down, Qt::Key_Return);
  QCOMPARE(w->result().outcome, JumpOutcome::Jump);
  QTest::mouseMove(w, QPoint(1, 1));
  QTest::mouseMove(button(w, "cmdLocate"));
  QTRY_COMPARE(corvane::testing::StatusText(*w), QStringLiteral("Trace both profiles and find where the jump stands."));
  QTest::keyClick(w, Qt::Key_Escape);
  QVERIFY(!w->isVisible());
}

void HydraulicsTest::hydraulicJumpRefusals() {
  EnterChannel(*m_window, 1, "", "500", "10", "0.001", "2");
  QVERIFY(!openJump());
  QCOMPARE(g_messages.at(0), CatalogueMessage(MessageId::JumpInsufficientInput));
  g_messages.clear();
  m_window->setBoxText(Box::XL, "500");
  windows::JumpWindow* w = openJump();
  QVERIFY(w);
  const double station = w->result().jump->station;
  struct Case {
    const char *up, *down, *title, *depths;
  } cases[] = {{"4", "5", "Upstream Depth Error", "Upstream depth = 4.00 ft\nCritical depth = 3.38 ft"},
               {"1", "3", "Downstream Depth Error", "Downstream depth = 3.00 ft\nCritical depth = 3.38 ft"},
               {"", "5", "Insufficient Input Data", ""}};
  for (const Case& c : cases) {
    g_messages.clear();
    w->setDepths(c.up, c.down);
    button(w, "cmdLocate")->click();
    QCOMPARE(g_messages.size(), 1u);
    QCOMPARE(g_messages[0].title, std::string(c.title));
    QVERIFY2(widgets::MessageBoxText(g_messages[0]).endsWith(c.depths), c.title);
    // The jump of other depths is not left on show as if it were the answer to these.
    QCOMPARE(JumpShown(w), QStringLiteral("none"));
    QVERIFY(!w->findChild<windows::DrawingView*>("grfJump")->drawing());
    QVERIFY2(OutcomeText(w).startsWith(QStringLiteral("No jump: ") + c.title), qPrintable(OutcomeText(w)));
    QVERIFY(!button(w, "cmdPrint")->isEnabled());
    QVERIFY(w->outcomeLines().isEmpty());
  }
  // Locate with good depths shows the jump again.
  w->setDepths("1.69", "4.04");
  button(w, "cmdLocate")->click();
  QCOMPARE(JumpShown(w), QStringLiteral("shown"));
  QCOMPARE(w->result().jump->station, station);
}

void HydraulicsTest::hydraulicJumpImageCopyAndPrint() {
  EnterChannel(*m_window, 2, "200", "20", "3", "0.001", "");
  windows::JumpWindow* w = openJump();
  QVERIFY(w);
  w->setDepths("0.6", "2.3");
  QVERIFY(w->locate());
  QCOMPARE(w->result().outcome, JumpOutcome::Jump);
  w->resize(800, 640);
  const QString png = m_dir.filePath("jump.png");
  w->setFileDialogRunner(Answer(png));
  button(w, "cmdSaveImage")->click();
  QImage image(png);
  QVERIFY(!image.isNull());
  image.save(QStringLiteral(CORVANE_ARTEFACT_DIR "/hydraulic-jump.png"));
  w->setFileDialogRunner(Answer(m_dir.filePath("jump")));
  button(w, "cmdSaveImage")->click();  // no suffix: the chosen type's, PNG
  QVERIFY(!QImage(m_dir.filePath("jump.png")).isNull());

  button(w, "cmdCopy")->click();
  const QString clip = QApplication::clipboard()->text();
  // The case with the unit of every number, then the outcome.
  const QStringList head = clip.split('\n').mid(0, 6);
  QCOMPARE(head, (QStringList{"CIRCULAR CHANNEL", "Circular, English Units",
                              "Diameter = 3.00 ft, Manning's n = 0.013, Invert Slope = 0.001",
                              "Length = 200.00 ft, Discharge = 20.00 cfs",
                              "Upstream Depth = 0.60 ft, Downstream Depth = 2.30 ft",
                              QString::fromStdString("Critical Depth = " + FormatFixed2(w->result().criticalDepth) +
                                                     " ft, Normal Depth = " + FormatFixed2(*w->result().normalDepth) +
                                                     " ft")}));
  QVERIFY(clip.contains("Outcome: jump\nStation = "));

  const QString pdf = QStringLiteral(CORVANE_ARTEFACT_DIR "/hydraulic-jump.pdf");
  QFile::remove(pdf);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFormat(QPrinter::PdfFormat);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFileName(pdf);
  int dialogs = 0;
  w->setPrintDialog(Copies(1, dialogs));
  button(w, "cmdPrint")->click();
  QCOMPARE(dialogs, 1);
  QCOMPARE(testing::PdfPageCount(pdf), 1);
  const QString text = testing::RunTool("pdftotext", {pdf, "-"});
  for (const char* expected : {"HYDRAULIC JUMP", "Outcome: jump", "Froude number before", "Crown",
                               "Station from the upstream end, ft", "Upstream Depth = 0.60 ft"})
    QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
  QVERIFY(g_messages.empty());
}

// The culvert from its menu item: the crossing proposed from the main window's pipe, a crossing
// typed with a tailwater and a road, the table as the engine computes it (grey where the full-flow
// method is outside its range), the chosen row's barrel, and every button.
void HydraulicsTest::culvertThroughItsMenuItem() {
  EnterChannel(*m_window, 2, "100", "100", "4", "0.005", "");
  windows::CulvertWindow* w = openCulvert();
  QVERIFY(w);
  QVERIFY(w->isVisible());
  QCOMPARE(w->windowTitle(), QStringLiteral("Culvert"));
  // Not modal, and it fits a 1920 x 1080 screen at twice the scale, as the other windows do.
  QVERIFY(!w->isModal());
  QVERIFY(w->minimumSizeHint().width() <= 940 && w->minimumSizeHint().height() <= 500);
  QVERIFY(w->minimumSize().width() <= 940 && w->minimumSize().height() <= 500);
  const auto box = [w](const char* key) { return w->findChild<QLineEdit*>(QStringLiteral("txt") + key); };
  for (auto [key, text] : {std::pair{"diameter", "4"}, {"n", "0.013"}, {"length", "100"}, {"inlet-invert", "0.50"},
                           {"outlet-invert", "0"}, {"discharge", "100"}, {"from", "10"}, {"to", "200"}})
    QCOMPARE(box(key)->text(), QString::fromLatin1(text));
  QVERIFY(!box("span")->isEnabled());
  QVERIFY(!box("tailwater-depth")->isEnabled());
  // Each caption names its unit, in the units chosen.
  const auto caption = [w, box](const char* key) {
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->buddy() == box(key)) return l->text();
    return QString();
  };
  QCOMPARE(caption("diameter"), QStringLiteral("&Diameter, ft"));
  w->findChild<QComboBox*>("cboUnits")->setCurrentIndex(1);
  QCOMPARE(caption("discharge"), QString::fromUtf8("Desi&gn, m³/s"));
  w->findChild<QComboBox*>("cboUnits")->setCurrentIndex(0);

  CulvertTexts typed;
  for (auto [key, text] : {std::pair{"diameter", "4"}, {"n", "0.013"}, {"length", "100"}, {"inlet-invert", "100.5"},
                           {"outlet-invert", "100"}, {"discharge", "100"}, {"from", "20"}, {"to", "200"},
                           {"steps", "9"}, {"tailwater-depth", "2"}, {"crest", "108"}, {"crest-length", "50"}})
    typed.set(key, text);
  w->setTexts(typed);
  QCOMPARE(w->findChild<QComboBox*>("cboTailwater")->currentText(), QStringLiteral("Constant depth"));
  QVERIFY(box("tailwater-depth")->isEnabled());
  // Enter in a box calculates.
  box("steps")->setFocus();
  QTest::keyClick(box("steps"), Qt::Key_Return);
  QVERIFY(w->hasResult());
  QVERIFY(g_messages.empty());

  const CulvertReading reading = ReadCulvertInputs(w->texts());
  QVERIFY(reading.ok());
  const CulvertResult direct = ComputeCulvert(reading.inputs);
  auto* table = w->findChild<QTableWidget*>("grdCulvert");
  QCOMPARE(table->rowCount(), static_cast<int>(direct.rows.size()));
  QCOMPARE(table->rowCount(), 10);
  // The design row is chosen, and drawn; its cells are the engine's, every one "0.00".
  QCOMPARE(w->chosenRow(), static_cast<int>(direct.designRow));
  const CulvertRow& design = direct.rows[direct.designRow];
  QCOMPARE(table->item(w->chosenRow(), 0)->text(), QStringLiteral("100.00"));
  QCOMPARE(table->item(w->chosenRow(), 3)->text().toStdString(), FormatFixed2(design.headwaterElevation));
  QCOMPARE(table->item(w->chosenRow(), 8)->text().toStdString(), std::string(CulvertControlWord(design.control)));
  const std::vector<std::string> cells = CulvertCells(design);
  for (int c = 0; c < table->columnCount(); ++c)
    QCOMPARE(table->item(w->chosenRow(), c)->text().toStdString(), cells[static_cast<std::size_t>(c)]);
  QVERIFY(table->horizontalHeaderItem(7)->text().startsWith("Full-Flow"));
  int greyed = 0;
  for (int r = 0; r < table->rowCount(); ++r) {
    const bool outside = direct.rows[static_cast<std::size_t>(r)].fullFlowOutsideRange;
    greyed += outside;
    QCOMPARE(table->item(r, 7)->foreground().color() == QColor(0x80, 0x80, 0x80), outside);
    QCOMPARE(table->item(r, 6)->foreground().color() == QColor(0x80, 0x80, 0x80), false);
  }
  QVERIFY(greyed > 0);
  // The road carries the rest at the top of the range.
  QVERIFY(table->item(table->rowCount() - 1, 2)->text() != QStringLiteral("0.00"));
  QVERIFY(w->findChild<windows::DrawingView*>("grfCulvert")->drawing() != nullptr);
  w->chooseRow(0);
  QCOMPARE(w->chosenRow(), 0);

  w->resize(1100, 900);
  const QString png = m_dir.filePath("culvert.png"), csv = m_dir.filePath("culvert"),
                crossing = m_dir.filePath("crossing.json");
  w->setFileDialogRunner(Answer(png));
  button(w, "cmdSaveImage")->click();
  QImage image(png);
  QVERIFY(!image.isNull());
  image.save(QStringLiteral(CORVANE_ARTEFACT_DIR "/culvert.png"));
  w->setFileDialogRunner(Answer(csv));
  button(w, "cmdExportCsv")->click();
  QFile csvFile(csv + ".csv");
  QVERIFY(csvFile.open(QIODevice::ReadOnly));
  QCOMPARE(csvFile.readAll().toStdString(), CulvertTable(direct, ',', "\r\n", true));
  button(w, "cmdCopy")->click();
  const QStringList clip = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(clip.size(), 11);
  QVERIFY(clip[0].startsWith("Total Discharge, cfs\t"));
  QCOMPARE(clip[1 + static_cast<int>(direct.designRow)].split('\t').at(3).toStdString(),
           FormatFixed2(design.headwaterElevation));

  // The crossing saved and opened again: the same texts, the same table.
  w->setFileDialogRunner(Answer(crossing));
  button(w, "cmdSave")->click();
  const CrossingReading saved = ReadCrossingFile(crossing.toStdString());
  QVERIFY2(saved.error.empty(), saved.error.c_str());
  QCOMPARE(saved.texts.get("crest"), std::string_view("108"));
  w->setTexts(CulvertTexts{});
  QCOMPARE(box("crest")->text(), QString());
  button(w, "cmdOpen")->click();
  QCOMPARE(box("crest")->text(), QStringLiteral("108"));
  for (std::string_view key : kCulvertKeys) QCOMPARE(w->texts().get(key), saved.texts.get(key));
  QCOMPARE(table->rowCount(), 10);
  // A file that is no crossing: its message, the boxes kept.
  QFile junk(m_dir.filePath("junk.json"));
  QVERIFY(junk.open(QIODevice::WriteOnly));
  junk.write("{\"format\": \"something else\"}");
  junk.close();
  w->setFileDialogRunner(Answer(junk.fileName()));
  button(w, "cmdOpen")->click();
  QCOMPARE(g_messages.size(), 1u);
  QCOMPARE(box("crest")->text(), QStringLiteral("108"));
  g_messages.clear();

  // A box refused: the engine's message naming it, the table kept.
  box("n")->setText("0");
  button(w, "cmdCalculate")->click();
  QCOMPARE(g_messages.size(), 1u);
  QCOMPARE(table->rowCount(), 10);
  g_messages.clear();
  box("n")->setText("0.013");

  const QString pdf = QStringLiteral(CORVANE_ARTEFACT_DIR "/culvert.pdf");
  QFile::remove(pdf);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFormat(QPrinter::PdfFormat);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFileName(pdf);
  int dialogs = 0;
  w->setPrintDialog(Copies(1, dialogs));
  button(w, "cmdPrint")->click();
  QCOMPARE(dialogs, 1);
  QCOMPARE(testing::PdfPageCount(pdf), 1);
  const QString text = testing::RunTool("pdftotext", {pdf, "-"});
  for (const std::string& expected : {std::string("CULVERT"), std::string("CIRCULAR CHANNEL"),
                                      std::string("Diameter = 4.00 ft"), std::string("Performance"),
                                      FormatFixed2(design.headwaterElevation), std::string("Road crest")})
    QVERIFY2(text.contains(QString::fromStdString(expected)), qPrintable(QString::fromStdString(expected) + " not in:\n" + text));
  QVERIFY(g_messages.empty());

  // Status help, and Escape closes.
  QTest::mouseMove(w, QPoint(1, 1));
  QTest::mouseMove(button(w, "cmdSave"));
  QTRY_COMPARE(corvane::testing::StatusText(*w), QStringLiteral("Save the crossing as typed to a file, which corvane-cli reads too."));
  QTest::keyClick(w, Qt::Key_Escape);
  QVERIFY(!w->isVisible());
}

void HydraulicsTest::printedLinesAreAtLeastAQuarterMillimetre() {
  MemoryForm form;
  EnterChannel(form, 2, "200", "20", "3", "0.001", "");
  const RatingOutcome rating = ComputeRating(form, "1", "60", "50");
  const JumpResult jump = LocateJump(form, "0.6", "2.3");
  QVERIFY(!rating.refusal && !jump.refusal);
  CulvertTexts crossing;
  for (auto [key, text] : {std::pair{"diameter", "4"}, {"n", "0.013"}, {"length", "100"}, {"inlet-invert", "100.5"},
                           {"outlet-invert", "100"}, {"discharge", "100"}, {"from", "20"}, {"to", "200"},
                           {"tailwater-depth", "2"}, {"crest", "108"}, {"crest-length", "50"}})
    crossing.set(key, text);
  const CulvertResult culvert = ComputeCulvert(ReadCulvertInputs(crossing).inputs);
  QVERIFY(culvert.rows.size() > 5);
  const windows::Drawing drawings[] = {
      [&](QPainter& p, const QRectF& r) { windows::DrawRatingGraph(p, r, rating.curve); },
      [&](QPainter& p, const QRectF& r) { windows::DrawJumpSection(p, r, jump); },
      [&](QPainter& p, const QRectF& r) { windows::DrawCulvert(p, r, culvert, culvert.designRow); }};
  for (const windows::Drawing& draw : drawings) {
    PenRecorder device;
    {
      QPainter painter(&device);
      draw(painter, QRectF(0, 0, 9000, 6000));
    }
    QVERIFY(device.engine.pens.size() > 5);
    const double pxPerMm = 1200 / 25.4;
    for (const QPen& pen : device.engine.pens) {
      QVERIFY(!pen.isCosmetic());
      QVERIFY2(pen.widthF() >= 0.25 * pxPerMm - 1e-9, qPrintable(QString::number(pen.widthF() / pxPerMm)));
    }
  }
}

// Both windows stay open beside the main window, can be enlarged and shrunk to fit a 1920 x 1080
// screen at twice the scale (960 x 540), and take the main window's channel after each compute.
void HydraulicsTest::windowsStayOpenAndFollowTheMainWindow() {
  EnterChannel(*m_window, 2, "200", "20", "3", "0.001", "");
  windows::RatingWindow* rating = openRating();
  windows::JumpWindow* jump = openJump();
  QVERIFY(rating && jump);
  const QList<QWidget*> windows = {rating, jump};
  for (QWidget* w : windows) {
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QVERIFY(w->minimumSizeHint().width() <= 940 && w->minimumSizeHint().height() <= 500);
    QVERIFY(w->minimumSize().width() <= 940 && w->minimumSize().height() <= 500);
    QVERIFY(w->maximumSize().width() > 2000);
  }
  // Enlarged, the table shows more rows.
  auto* table = rating->findChild<QTableWidget*>("grdRating");
  rating->resize(rating->minimumSize());
  QCoreApplication::processEvents();
  const int shown = table->rowAt(table->viewport()->height() - 1);
  rating->resize(rating->width(), rating->minimumSize().height() + 300);
  QCoreApplication::processEvents();
  QVERIFY(table->rowAt(table->viewport()->height() - 1) > shown || table->rowAt(table->viewport()->height() - 1) < 0);

  // A compute in the main window with another diameter: both windows redo theirs for it.
  const float yc3 = jump->result().criticalDepth;
  m_window->setBoxText(Box::D, "4");
  action("mnuCompute")->trigger();
  QCOMPARE(rating->curve().channel.width, 4.0f);
  QCOMPARE(rating->curve().rows.size(), 21u);
  QCOMPARE(rating->curve().rows[20].depths, ComputeRatingRow(rating->curve().channel, "40").depths);
  QCOMPARE(JumpShown(jump), QStringLiteral("shown"));
  QCOMPARE(jump->result().channel.width, 4.0f);
  QVERIFY(jump->result().criticalDepth < yc3);
  // Boxes the channel cannot be read from: no curve and no jump, and each window says why.
  m_window->setBoxText(Box::D, "");
  action("mnuCompute")->trigger();
  g_messages.clear();
  QVERIFY(rating->curve().rows.empty());
  // The graph's note, which a screen reader reads as its description.
  QVERIFY(QAccessible::queryAccessibleInterface(rating->findChild<windows::DrawingView*>("grfRating"))
              ->text(QAccessible::Description)
              .contains("Insufficient Input Data"));
  QCOMPARE(JumpShown(jump), QStringLiteral("none"));
  QVERIFY(OutcomeText(jump).startsWith("No jump: Insufficient Input Data"));
  // F9 in either window computes in the main window (with pipes that carry the 20 cfs).
  m_window->setBoxText(Box::D, "3");
  for (QWidget* w : windows) {
    m_window->setBoxText(Box::D, w == rating ? "3" : "3.5");
    w->activateWindow();
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F9);
    QCOMPARE(m_window->labelText(ResultLabel::CriticalDepth).empty(), false);
    QCOMPARE(w == rating ? rating->curve().channel.width : jump->result().channel.width, w == rating ? 3.0f : 3.5f);
  }
  QVERIFY(g_messages.empty());
}

// Tab leaves the rating table (arrows move in it); Ctrl+P prints the window it is pressed in,
// through the print dialog: cancelled here.
void HydraulicsTest::keyboardInTheWindows() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::RatingWindow* rating = openRating();
  QVERIFY(rating);
  QVERIFY(QTest::qWaitForWindowExposed(rating));
  m_window->hide();  // the keys go to the analysis windows only
  rating->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(rating));
  auto* table = rating->findChild<QTableWidget*>("grdRating");
  table->setFocus();
  QCOMPARE(QApplication::focusWidget(), table);
  table->setCurrentCell(0, 0);
  QTest::keyClick(table, Qt::Key_Down);
  QCOMPARE(table->currentRow(), 1);
  QTest::keyClick(table, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), button(rating, "cmdPrint"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), table);

  int dialogs = 0;
  rating->setPrintDialog(Copies(0, dialogs));
  QTest::keyClick(table, Qt::Key_P, Qt::ControlModifier);
  QCOMPARE(dialogs, 1);
  windows::JumpWindow* jump = openJump();
  QVERIFY(QTest::qWaitForWindowExposed(jump));
  rating->hide();
  jump->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(jump));
  jump->setPrintDialog(Copies(0, dialogs));
  QTest::keyClick(jump->findChild<QLineEdit*>("txtUpstream"), Qt::Key_P, Qt::ControlModifier);
  QCOMPARE(dialogs, 2);
  QVERIFY(g_messages.empty());
}

// A jump whose roller would end beyond the downstream end says so, and is drawn to the end only.
void HydraulicsTest::jumpRunningPastTheChannelEnd() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::JumpWindow* w = openJump();
  QVERIFY(w);
  w->setDepths("1.69", "3.70");
  QVERIFY(w->locate());
  QCOMPARE(w->result().outcome, JumpOutcome::Jump);
  const HydraulicJump& j = *w->result().jump;
  const double beyond = j.station + j.length - 500;
  QVERIFY(beyond > 0);
  QVERIFY2(OutcomeText(w).contains(QString::fromStdString(
               "The jump runs " + FormatFixed2(beyond) + " ft past the downstream end of the channel.")),
           qPrintable(OutcomeText(w)));
  const LongSectionPicture picture = windows::JumpPicture(w->result());
  QVERIFY(picture.caption.contains("past the downstream end"));
  for (const SectionMarker& m : picture.markers) QVERIFY(m.station <= 500);
  for (const SectionLine& line : picture.lines)
    for (const QPointF& p : line.depths) QVERIFY(p.x() >= 0 && p.x() <= 500);
  // Within the channel the roller's end is marked instead, its label clear of every line.
  w->setDepths("1.69", "4.00");
  QVERIFY(w->locate());
  QVERIFY(!OutcomeText(w).contains("past the downstream end"));
  const LongSectionPicture within = windows::JumpPicture(w->result());
  QCOMPARE(within.markers.back().label, QStringLiteral("End (approximate)"));
  QImage image(720, 300, QImage::Format_ARGB32);
  QPainter painter(&image);
  const LongSectionLayout layout = LayOutLongSection(painter, QRectF(0, 0, 720, 300), within);
  for (const PlacedText& label : layout.markers)
    for (const QPolygonF& line : layout.lines) {
      QPainterPath path;
      path.addPolygon(line);
      QPainterPathStroker stroker;
      stroker.setWidth(2);
      QVERIFY2(!stroker.createStroke(path).intersects(label.box), qPrintable(label.text));
    }
}

// Critical depth, normal depth, the energy line and the water surface look the same in the long
// section, the jump and the rating curve.
void HydraulicsTest::oneLookPerQuantity() {
  MemoryForm form;
  EnterChannel(form, 1, "500", "500", "10", "0.001", "2");
  ComputeProfile(form);
  const auto analysis = AnalyseProfile(form);
  QVERIFY(analysis);
  const JumpResult jump = LocateJump(form, "1.69", "4.00");
  QVERIFY(!jump.refusal);
  const struct {
    const char* name;
    Quantity quantity;
  } looks[] = {{"Water surface", Quantity::WaterSurface}, {"Energy line", Quantity::EnergyLine},
               {"Normal depth", Quantity::NormalDepth},   {"Critical depth", Quantity::CriticalDepth}};
  int seen = 0;
  for (const LongSectionPicture& picture : {LongSectionOf(*analysis, 0), windows::JumpPicture(jump)})
    for (const SectionLine& line : picture.lines)
      for (const auto& look : looks)
        if (line.name == look.name) {
          QCOMPARE(line.colour, LookOf(look.quantity).colour);
          QCOMPARE(line.style, LookOf(look.quantity).style);
          ++seen;
        }
  QCOMPARE(seen, 7);  // the jump has no energy line
  // The rating curve strokes its two depths with the same pens.
  const RatingOutcome rating = ComputeRating(form, "100", "600", "5");
  PenRecorder device;
  {
    QPainter painter(&device);
    windows::DrawRatingGraph(painter, QRectF(0, 0, 9000, 6000), rating.curve);
  }
  for (Quantity q : {Quantity::NormalDepth, Quantity::CriticalDepth}) {
    const LineLook look = LookOf(q);
    QVERIFY(std::any_of(device.engine.pens.begin(), device.engine.pens.end(), [&](const QPen& pen) {
      return pen.color() == look.colour && pen.style() == PenStyleOf(look.style);
    }));
  }
}

// Each letter after an "&" chooses one control of its window or dialog.
void HydraulicsTest::mnemonicsAreUniqueInEveryWindow() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  action("mnuCompute")->trigger();
  action("mnuLongSection")->trigger();
  ui::PrintSetupDialog setup(ui::LinkedDrawing(m_window->commands()).printer(), m_window.get());
  const QList<QWidget*> windows = {openRating(), openJump(), ui::LinkedDrawing(m_window->commands()).longSectionCommand().window(),
                                   &setup, openCulvert()};
  for (QWidget* w : windows) {
    QVERIFY(w);
    QSet<QChar> letters;
    for (QWidget* child : w->findChildren<QWidget*>()) {
      QString text;
      if (auto* b = qobject_cast<QAbstractButton*>(child)) text = b->text();
      else if (auto* l = qobject_cast<QLabel*>(child)) text = l->text();
      const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
      if (amp < 0) continue;
      const QChar letter = text.at(amp + 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(w->objectName() + ": " + text));
      letters.insert(letter);
    }
    QVERIFY(letters.size() >= 3);
  }
}

// One table of texts through every place a number is typed: the main window's boxes (the Qt
// window and the in-memory form), the rating and jump windows' boxes, and corvane-cli's options for
// them. Each text is refused everywhere or read as the same value everywhere.
void HydraulicsTest::everyReaderTakesATextAlike() {
  const std::string huge = "1" + std::string(40, '0');
  const struct {
    std::string text;
    std::optional<double> value;
  } cases[] = {{"1e-3", {}}, {"1e30", {}}, {"0.8abc", {}}, {"0.8x", {}}, {"", {}},  {" 2", {}}, {"2 ", {}},
               {"-1", {}},   {"+1", {}},   {huge, {}},     {"0.8", 0.8}, {".5", 0.5}, {"2.", 2}, {"1.25", 1.25}};
  const auto channel = [](MainView& view, const std::string& discharge) {
    EnterChannel(view, 1, "500", "200", "10", "0.001", "0");
    EnterBoxText(view, Box::Q, discharge);
  };
  const std::vector<std::string> shape = {"--shape", "trapezoidal", "--width", "10",   "--n",
                                          "0.013",   "--slope",     "0.001",   "--side", "0"};
  const auto cli = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, shape.begin(), shape.end());
    return testing::RunCli(args);
  };
  for (const auto& c : cases) {
    const QByteArray what = QByteArray::fromStdString("'" + c.text + "'");
    const std::optional<float> want = c.value ? std::optional<float>(static_cast<float>(*c.value)) : std::nullopt;
    const auto check = [&](const char* reader, std::optional<float> got) {
      QVERIFY2(got == want, (what + " in " + reader).constData());
    };
    const auto discharge = [](const ChannelInput& in) {
      return in.refusal ? std::nullopt : std::optional<float>(in.problem.discharge);
    };

    MemoryForm form;
    channel(form, c.text);
    check("the in-memory form", discharge(ReadChannelInput(form, ChannelNeeds::GeometryLengthDischarge,
                                                           MessageId::InsufficientInput)));
    channel(*m_window, c.text);
    check("the window", discharge(ReadChannelInput(*m_window, ChannelNeeds::GeometryLengthDischarge,
                                                   MessageId::InsufficientInput)));

    channel(*m_window, "200");
    windows::RatingWindow* rating = openRating();
    QVERIFY(rating);
    rating->setRange(QString::fromStdString(c.text), QStringLiteral("1000"), QStringLiteral("2"));
    check("the rating window", rating->calculate() ? std::optional(rating->curve().rows[0].dischargeValue)
                                                   : std::nullopt);
    rating->close();
    windows::JumpWindow* jump = openJump();
    QVERIFY(jump);
    jump->setDepths(QString::fromStdString(c.text), QStringLiteral("3.2"));
    check("the jump window", jump->locate() ? std::optional(jump->result().upstreamDepth) : std::nullopt);
    jump->close();

    const testing::Outcome compute = cli({"compute", "--length", "500", "--discharge", c.text, "--format", "json"});
    QVERIFY2((compute.status == 0) == want.has_value(), what + " in compute --discharge");
    const testing::Outcome curve = cli({"rating", "--from", c.text, "--to", "1000", "--steps", "2", "--format", "json"});
    QVERIFY2((curve.status == 0) == want.has_value(), what + " in rating --from");
    if (want)
      QCOMPARE(nlohmann::json::parse(curve.out)["rows"][0]["discharge"].get<std::string>(), DischargeText(*c.value));
    const testing::Outcome located = cli({"jump", "--length", "500", "--discharge", "200", "--upstream", c.text, "--downstream", "3.2"});
    QVERIFY2((located.status == 0) == want.has_value(), what + " in jump --upstream");
    if (want)
      QVERIFY2(located.out.find("Upstream Depth =   " + FormatFixed2(*want) + "\n") != std::string::npos,
               located.out.c_str());
  }
}

// Where the rows pass the pipe's capacity, a vertical line stands between the last row that
// carries the flow at a normal depth and the first that runs along the crown.
void HydraulicsTest::ratingGraphMarksTheFullFlowCapacity() {
  MemoryForm form;
  EnterChannel(form, 2, "200", "20", "3", "0.001", "");
  const RatingOutcome pipe = ComputeRating(form, "2", "60", "29");
  QVERIFY(pipe.curve.capacity);
  RatingCurve within = pipe.curve;
  within.capacity.reset();
  const QColor mark(0x20, 0x20, 0x20), normal = LookOf(Quantity::NormalDepth).colour;
  for (const RatingCurve* curve : {&pipe.curve, static_cast<const RatingCurve*>(&within)}) {
    PenRecorder device;
    {
      QPainter painter(&device);
      windows::DrawRatingGraph(painter, QRectF(0, 0, 9000, 6000), *curve);
    }
    const auto& e = device.engine;
    std::vector<QLineF> marks;
    for (const auto& [pen, line] : e.lines)
      if (pen.color() == mark) marks.push_back(line);
    QVERIFY(e.texts.contains(QStringLiteral("Full-flow capacity, ") +
                             QString::fromStdString(FormatFixed2(*pipe.curve.capacity)) + QStringLiteral(" cfs")) ==
            (curve == &pipe.curve));
    if (curve == &within) {
      QVERIFY(marks.empty());
      continue;
    }
    QVERIFY(!marks.empty());
    const QPainterPath* depths = nullptr;
    for (const auto& [pen, path] : e.paths)
      if (pen.color() == normal) depths = &path;
    QVERIFY(depths);
    const QLineF& line = marks.front();
    QCOMPARE(line.x1(), line.x2());
    // Rows 10 and 11: 22 and 24 cfs. The normal-depth curve ends at row 10: beyond the capacity
    // the crown is no normal depth.
    QCOMPARE(depths->elementCount(), 11);
    QVERIFY(depths->elementAt(10).x < line.x1());
  }
}

// A channel's title as long as a profile file holds (1 MiB) is cut to a line of the printed page.
void HydraulicsTest::hugeTitlePrintsOnOneLine() {
  EnterChannel(*m_window, 4, "500", "20", "3", "0.001", "1");
  std::string title;
  while (title.size() < (std::size_t{1} << 20)) title += "word ";
  m_window->setTitle(title);
  windows::RatingWindow* w = openRating();
  QVERIFY(w);
  const QString pdf = m_dir.filePath("huge-title.pdf");
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFormat(QPrinter::PdfFormat);
  ui::LinkedDrawing(m_window->commands()).printer().setOutputFileName(pdf);
  int dialogs = 0;
  w->setPrintDialog(Copies(1, dialogs));
  QElapsedTimer timer;
  timer.start();
  button(w, "cmdPrint")->click();
  qInfo() << "printed a 1 MiB title in" << timer.elapsed() << "ms";
  const QStringList lines = testing::RunTool("pdftotext", {"-layout", pdf, "-"}).split('\n');
  const auto head = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed().startsWith("word word"); });
  QVERIFY(head != lines.end());
  QVERIFY2(head->trimmed().endsWith(QChar(0x2026)) && head->trimmed().size() < 300, qPrintable(head->left(400)));
  QVERIFY(g_messages.empty());
}

// The rating range and the jump depths follow the main window's profile (an Open in other units,
// another shape) while the user has typed none; what the user typed stays, through Compute, Open
// and choosing the menu item again.
void HydraulicsTest::inputsFollowTheProfileUntilTyped() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::RatingWindow* rating = openRating();
  windows::JumpWindow* jump = openJump();
  QVERIFY(rating && jump);
  const auto text = [](QWidget* w, const char* box) { return w->findChild<QLineEdit*>(box)->text(); };
  QCOMPARE(text(rating, "txtTo"), QStringLiteral("1000"));
  const QString englishUpstream = text(jump, "txtUpstream");

  // A 0.3 m pipe at 0.05 m³/s, opened from its file.
  MemoryForm pipe;
  EnterChannel(pipe, 2, "50", "0.05", "0.3", "0.005", "");
  ChooseSIUnits(pipe);
  ComputeProfile(pipe);
  QVERIFY(!NoProfile(pipe));
  const QString file = m_dir.filePath("pipe.flo");
  QFile out(file);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(QByteArray::fromStdString(FormatProfile(pipe)));
  out.close();
  m_window->commands().fileCommands().setDialogRunner(Answer(file));
  action("mnuOpen")->trigger();
  QVERIFY(g_messages.empty());
  QCOMPARE(text(rating, "txtFrom"), QStringLiteral("0.005"));
  QCOMPARE(text(rating, "txtTo"), QStringLiteral("0.1"));
  QCOMPARE(rating->curve().rows.size(), 21u);
  QCOMPARE(rating->curve().channel.units, UnitSystem::SI);
  // The jump's depths are the pipe's: half its critical depth below the gate, and a jump or an
  // outcome for them rather than a refusal of feet as metres.
  const JumpDepths start = DefaultJumpDepths(jump->result().criticalDepth, jump->result().normalDepth,
                                             ReadBoxNumber(m_window->boxText(Box::YCont)).value_or(0));
  QCOMPARE(text(jump, "txtUpstream").toStdString(), start.upstream);
  QVERIFY(text(jump, "txtUpstream") != englishUpstream);
  QCOMPARE(JumpShown(jump), QStringLiteral("shown"));

  // Typed: kept through Compute, Open and the menu item.
  auto* to = rating->findChild<widgets::InputBox*>("txtTo");
  to->selectAll();
  QTest::keyClicks(to, "0.08");
  auto* upstream = jump->findChild<widgets::InputBox*>("txtUpstream");
  upstream->selectAll();
  QTest::keyClicks(upstream, "0.02");
  QVERIFY(rating->rangeTyped() && jump->depthsTyped());
  m_window->setBoxText(Box::Q, "0.06");
  action("mnuCompute")->trigger();
  action("mnuOpen")->trigger();
  openRating();
  openJump();
  QCOMPARE(text(rating, "txtTo"), QStringLiteral("0.08"));
  QCOMPARE(text(rating, "txtFrom"), QStringLiteral("0.005"));
  QCOMPARE(rating->curve().rows.back().dischargeValue, 0.08f);
  QCOMPARE(text(jump, "txtUpstream"), QStringLiteral("0.02"));
  QCOMPARE(jump->result().upstreamDepth, 0.02f);
}

// Each window's frame, title bar included, lands beside the main window where a side has room, else
// cascaded with every title bar in sight; always wholly within the screen's free area (1366 x 768
// less a panel), made smaller where a cascaded one would run out of it.
void HydraulicsTest::placedWhollyOnTheScreen() {
  const QRect area(0, 24, 1366, 744);
  struct Case {
    const char* what;
    QRect owner;
    QSize frame;
    std::optional<QPoint> expected;  // none: cascaded
  };
  const Case cases[] = {
      {"room on the right", {0, 24, 590, 440}, {700, 500}, QPoint(590, 24)},
      {"room on the left only", {776, 100, 590, 440}, {700, 500}, QPoint(76, 100)},
      {"room below only", {300, 24, 760, 300}, {700, 400}, QPoint(300, 324)},
      {"centred, no side has room", {388, 188, 590, 440}, {730, 600}, std::nullopt},
      {"owner above the area", {388, -20, 590, 440}, {730, 600}, std::nullopt},
      {"larger than the area", {388, 188, 590, 440}, {1500, 900}, std::nullopt},
  };
  for (const Case& c : cases) {
    QSet<QPair<int, int>> corners;
    for (int cascade = 0; cascade < 4; ++cascade) {
      const QRect r = widgets::PlacedFrame(c.frame, c.owner, area, cascade, 24);
      if (c.expected) {
        QCOMPARE(r.size(), c.frame);
        QVERIFY2(r.topLeft() == *c.expected, c.what);
        continue;
      }
      QVERIFY2(area.contains(r), c.what);
      QVERIFY(r.width() <= c.frame.width() && r.height() <= c.frame.height());
      corners.insert({r.left(), r.top()});
    }
    // Cascaded windows step apart, so that each one's title bar shows.
    if (!c.expected) QVERIFY2(corners.size() == 4, c.what);
  }

  // The windows themselves on the test's small screen.
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  action("mnuCompute")->trigger();
  QList<QWidget*> windows = {openRating(), openJump()};
  action("mnuLongSection")->trigger();
  windows << ui::LinkedDrawing(m_window->commands()).longSectionCommand().window();
  const QRect free = m_window->screen()->availableGeometry();
  QSet<QPair<int, int>> corners;
  for (QWidget* w : windows) {
    QVERIFY(w && w->isVisible());
    QVERIFY2(free.contains(w->frameGeometry()), qPrintable(w->windowTitle()));
    corners.insert({w->frameGeometry().left(), w->frameGeometry().top()});
  }
  QCOMPARE(corners.size(), windows.size());
}

// The gate stands inside the frame, where it can be seen; the jump's approximate end is named to
// the right of its line, away from the jump; the drawing's help names no other window.
void HydraulicsTest::jumpDrawingShowsTheGateAndTheEnd() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  windows::JumpWindow* w = openJump();
  QVERIFY(w && w->result().jump);
  const LongSectionPicture picture = windows::JumpPicture(w->result());
  QImage image(900, 500, QImage::Format_RGB32);
  QPainter painter(&image);
  const LongSectionLayout l = LayOutLongSection(painter, QRectF(0, 0, 900, 500), picture);
  QVERIFY(!l.frame.isEmpty());
  bool gate = false, end = false;
  for (std::size_t i = 0; i < picture.lines.size(); ++i) {
    if (picture.lines[i].name != QStringLiteral("Gate")) continue;
    gate = true;
    QVERIFY(l.lines[i].boundingRect().left() > l.frame.left() + 2);
    QVERIFY(l.frame.contains(l.lines[i].boundingRect()));
  }
  for (std::size_t i = 0; i < picture.markers.size(); ++i) {
    if (picture.markers[i].label != QStringLiteral("End (approximate)")) continue;
    end = true;
    QVERIFY(l.markers[i].box.left() >= l.map(picture.markers[i].station, l.y0).x());
  }
  QVERIFY(gate && end);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  m_window->hide();  // the offscreen platform gives the mouse to the window shown first where they overlap
  QTest::mouseMove(w, QPoint(1, 1));
  QTest::mouseMove(w->findChild<windows::DrawingView*>("grfJump"));
  QTRY_VERIFY(!corvane::testing::StatusText(*w).isEmpty());
  QVERIFY(!corvane::testing::StatusText(*w).startsWith("Long section"));
}

// At twice the scale a 1366 x 768 screen is 683 x 384 (less a panel and the frame); the windows are
// held within that, so their parts must lay out within it too, or they would overlap.
void HydraulicsTest::layoutsFitASmallScreenAtTwiceTheScale() {
  EnterChannel(*m_window, 1, "500", "500", "10", "0.001", "2");
  action("mnuCompute")->trigger();
  QList<QWidget*> windows = {openRating(), openJump()};
  action("mnuLongSection")->trigger();
  windows << ui::LinkedDrawing(m_window->commands()).longSectionCommand().window();
  action("mnuPlot")->trigger();
  windows << m_window->findChild<QWidget*>("frmPlot");
  for (QWidget* w : windows) {
    QVERIFY(w && w->layout());
    const QSize least = w->layout()->totalMinimumSize();
    qInfo() << w->windowTitle() << least;
    QVERIFY2(least.width() <= 663 && least.height() <= 344, qPrintable(w->windowTitle()));
  }
  // The jump's outcome and its drawing side by side at the least size, not over each other.
  QWidget* jump = windows[1];
  jump->resize(663, 344);
  QCoreApplication::processEvents();
  const QWidget* section = jump->findChild<QWidget*>("grfJump");
  const QWidget* outcome = jump->findChild<QWidget*>("pnlOutcome");
  QVERIFY(section->geometry().bottom() < outcome->geometry().top());
  QVERIFY(section->height() >= widgets::TwipsToPx(1800));
}

// Runs the private slots as tests, in the order they are declared. The .moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(HydraulicsTest)
#include "hydraulics_test.moc"
