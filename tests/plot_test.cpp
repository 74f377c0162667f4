// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window and the plot setup dialog on real widgets, offscreen.
#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <numeric>

#include "form/grid.h"
#include "messages/catalogue.h"
#include "widgets/twips.h"
#include "windows/graph.h"
#include "windows/graphimage.h"
#include "ui/plotcommand.h"
#include "windows/plotsetupdialog.h"
#include "windows/plotwindow.h"
#include "report/longsectiondrawing.h"
#include "tests/support/output.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// A 31-row profile typed into the grid by hand: distance 10 r, column c holds r + c / 10.
std::unique_ptr<MemoryForm> ThirtyOneRows() {
  // Starting from the worked example leaves the form with the inputs and results a plot needs; the
  // loops then replace the profile.
  auto form = WorkedExample();
  // Row 7 gets 70.00 as its distance and 7.30 in column 3, so a point plotted from the wrong cell
  // shows its origin.
  for (int row = 1; row <= 31; ++row)
    for (int col = 0; col < kGridCols; ++col)
      form->setCellText(row, col, QString::number(col == 0 ? 10.0 * row : row + col / 10.0, 'f', 2).toStdString());
  return form;
}

// The curve is stored differently by style: a line series holds the points itself, an area series
// in its upper edge. Another kind of series gives an empty list, which fails the caller's
// comparison.
QList<QPointF> SeriesPoints(QAbstractSeries* series) {
  if (auto* line = qobject_cast<QLineSeries*>(series)) return line->points();
  if (auto* area = qobject_cast<QAreaSeries*>(series)) return area->upperSeries()->points();
  return {};
}

// Finds a widget by its object name. A null parent and a missing child both give null, with a
// warning that names the widget before the caller uses the pointer.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!child) qWarning("no %s", name);
  return child;
}

// Five level curves, one above the other: depth 0.5, energy 1.5 ... top 4.5 at every row.
std::unique_ptr<MemoryForm> LevelCurves() {
  auto form = ThirtyOneRows();
  // Column 1 becomes 0.5 and column 5 becomes 4.5 in every row. Column 0 keeps its distances, so
  // the curves still run across the whole width.
  for (int row = 1; row <= 31; ++row)
    for (int col = 1; col < kGridCols; ++col) form->setCellText(row, col, QString::number(col - 0.5).toStdString());
  return form;
}

// Where a level curve of one colour lies in a picture, looked for between 25 % and 60 % of the
// width (clear of the axis labels and the legend).
struct CurveTrace {
  int thickness = 0;         // rows the curve covers, in pixels
  QList<int> onRuns, offRuns;  // along its middle row, left to right
  // The inked share of the curve's whole runs: dashes of 6 and 6 with gaps of 3 and 3 give 12 /
  // 18, about 0.67. A solid line has no complete run in the range and gives 0.
  double duty() const {
    const auto sum = [](const QList<int>& runs) { return std::accumulate(runs.begin(), runs.end(), 0); };
    const int on = sum(onRuns), all = on + sum(offRuns);
    return all ? double(on) / all : 0.0;
  }
  // Share of the dashes shorter than half the longest.
  double shortShare() const {
    if (onRuns.isEmpty()) return 0.0;
    const int longest = *std::max_element(onRuns.begin(), onRuns.end());
    // Dashes of 12, 3, 12 and 3 pixels give 0.5, because both 3s are under half of 12. This tells
    // a dash-dot pattern from an even one with the same duty.
    return double(std::count_if(onRuns.begin(), onRuns.end(), [longest](int r) { return 2 * r < longest; })) /
           onRuns.size();
  }
};

// Compares by the summed differences of red, green and blue, so slightly blended pixels still
// count as the curve's colour.
bool IsOf(QRgb pixel, const QColor& colour) {
  const auto distance = [pixel](int r, int g, int b) {
    return qAbs(qRed(pixel) - r) + qAbs(qGreen(pixel) - g) + qAbs(qBlue(pixel) - b);
  };
  const int toColour = distance(colour.red(), colour.green(), colour.blue());
  // The second condition matters for pale colours. White is only 110 away from (200, 200, 255) and
  // would pass the limit of 120, but it is nearer to white itself and is refused.
  return toColour < 120 && toColour < distance(255, 255, 255);
}

// Expects a level curve: it takes the row with the most pixels of the colour as the curve's
// middle, widens from there to get the thickness, and reads dashes and gaps along that one row. A
// sloping curve would spread over many rows and give a false thickness.
CurveTrace TraceCurve(const QImage& image, const QColor& colour) {
  const int x0 = image.width() / 4, x1 = image.width() * 3 / 5;
  QList<int> counts(image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x) counts[y] += IsOf(image.pixel(x, y), colour);
  CurveTrace trace;
  const int middle = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
  // Without a pixel of the colour the empty trace goes back; its thickness of 0 is how callers
  // recognise a missing curve.
  if (counts[middle] == 0) return trace;
  // Neighbouring rows belong to the curve while they hold at least half as many pixels as the
  // middle one. With counts 10, 300, 300, 300, 140 the thickness is 3. Measuring against the
  // middle row makes it work for dashed curves too.
  for (int y = middle; y >= 0 && 2 * counts[y] >= counts[middle]; --y) ++trace.thickness;
  for (int y = middle + 1; y < image.height() && 2 * counts[y] >= counts[middle]; ++y) ++trace.thickness;
  bool on = IsOf(image.pixel(x0, middle), colour);
  int run = 0;
  // For the pixels on on off off off on, the first run starts at x0 and is dropped, the gap of 3
  // is stored when the last pixel ends it, and the final run is never stored because no change
  // follows it.
  for (int x = x0; x < x1; ++x) {
    if (IsOf(image.pixel(x, middle), colour) == on) {
      ++run;
      continue;
    }
    // Runs cut by the edges of the range are left out.
    if (run > 0 && x - run > x0) (on ? trace.onRuns : trace.offRuns) << run;
    on = !on;
    // The pixel that ended the old run is already the first of the new one.
    run = 1;
  }
  return trace;
}

// Colours come in the order of the series, so entry i belongs to curve i + 1. Area series are
// passed over, so the list is empty for an area graph.
QList<QColor> CurveColours(const Graph& graph) {
  QList<QColor> colours;
  for (QAbstractSeries* series : graph.findChild<QChartView*>()->chart()->series())
    if (auto* line = qobject_cast<QLineSeries*>(series)) colours << line->pen().color();
  return colours;
}

// The first page of a PDF as pdftoppm draws it, without smoothing.
QImage RasterisedPage(const QString& pdf, int dpi) {
  // With -singlefile pdftoppm writes the stem plus ".png" and no page number, which is the name
  // loaded below.
  const QString stem = pdf + "-page";
  RunTool("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                       "-f", "1", "-l", "1", pdf, stem});
  return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// An absent axis and an axis without a title both give an empty string, so a comparison with an
// empty title cannot tell them apart.
QString AxisTitle(const Graph& graph, Qt::Orientation orientation) {
  const auto axes = graph.findChild<QChartView*>()->chart()->axes(orientation);
  return axes.isEmpty() ? QString() : axes.first()->titleText();
}

}  // namespace

class PlotTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<MemoryForm> m_form;
  std::unique_ptr<PlotCommand> m_plot;
  int m_printDialogs = 0;
  std::optional<int> m_printChoice = 1;

  // The plot command over the form, the setup dialog shown without waiting for it and the print
  // dialog answered with m_printChoice.
  PlotWindow* plot() {
    if (!m_plot) {
      m_plot = std::make_unique<PlotCommand>(nullptr, *m_form, *m_printer);
      m_plot->setModalRunner([](QDialog& d) { d.show(); });
    }
    m_plot->run();
    PlotWindow* window = m_plot->plotWindow();
    if (window) window->setPrintDialog([this](QPrinter&, QWidget*) { return ++m_printDialogs, m_printChoice; });
    return window;
  }

  // Needs an earlier plot(), since it goes through the command and the window's own button. While
  // the dialog stays loaded the same object comes back, with its choices.
  PlotSetupDialog* customize() {
    QPushButton* button = Child<QPushButton>(m_plot->plotWindow(), "cmdCustomize");
    if (!button) return nullptr;
    button->click();
    return m_plot->setupDialog();
  }

 private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  void init() {
    m_printer = PdfPrinter(m_dir.filePath("graph.pdf"));
    m_form = ThirtyOneRows();
    m_printDialogs = 0;
    m_printChoice = 1;
  }

  void cleanup() {
    // The command goes before the form it works on; the printer stays until init replaces it.
    m_plot.reset();
    m_form.reset();
  }

  // Each curve becomes a series with its legend and points, in the style given.
  void graphDrawsItsPicture() {
    Graph graph;
    const GraphPicture picture{{{"first", {{0, 1}, {1, 2}, {2, 3}}}, {"second", {{0, 4}, {1, 5}, {2, 6}}}},
                               "Title", "Bottom", "Left"};
    // The first flag asks for an area graph, which is why both series must be of the area kind.
    graph.draw(picture, {true, false, false});
    const auto series = graph.findChild<QChartView*>()->chart()->series();
    QCOMPARE(series.size(), 2);
    for (int i = 0; i < 2; ++i) {
      QVERIFY(qobject_cast<QAreaSeries*>(series[i]));
      QCOMPARE(series[i]->name(), picture.curves[i].legend);
      QCOMPARE(SeriesPoints(series[i]), picture.curves[i].points);
    }
    QCOMPARE(graph.findChild<QChartView*>()->chart()->title(), QStringLiteral("Title"));
    QCOMPARE(AxisTitle(graph, Qt::Horizontal), QStringLiteral("Bottom"));
    QCOMPARE(AxisTitle(graph, Qt::Vertical), QStringLiteral("Left"));
    QVERIFY(graph.graphStyle() == (GraphStyle{true, false, false}));
  }

  // A picture beyond what the graph shows is refused whole: the one before stays.
  void graphRefusals() {
    Graph graph;
    const GraphPicture shown{{{"kept", {{0, 1}, {1, 2}}}}, "Shown", {}, {}};
    // Something valid has to be on show first, otherwise the test could not tell whether a refusal
    // left it alone.
    graph.draw(shown, {});
    GraphPicture tooMany;
    // One curve above the limit, and one point above it in the next picture, so these two cases
    // sit right at the edge of what is accepted.
    tooMany.curves.resize(Graph::kMaxCurves + 1);
    GraphPicture tooLong{{{"long", QList<QPointF>(Graph::kMaxPoints + 1)}}, {}, {}, {}};
    GraphPicture infinite{{{"inf", {{0, std::numeric_limits<double>::infinity()}}}}, {}, {}, {}};
    // 1e300 is a finite number, so a check for infinity alone would let it through.
    GraphPicture huge{{{"huge", {{1e300, 0}}}}, {}, {}, {}};
    for (const GraphPicture& refused : {tooMany, tooLong, infinite, huge})
      QVERIFY_THROWS_EXCEPTION(GraphError, graph.draw(refused, {}));
    // The stored picture and the drawn chart are checked separately, because a refusal halfway
    // through could leave the two apart.
    QCOMPARE(graph.picture().title, QStringLiteral("Shown"));
    QCOMPARE(graph.findChild<QChartView*>()->chart()->series().size(), 1);
  }

  void plotsEveryRow() {
    m_form->setCellText(7, 3, "n/a");  // does not start with a number: plotted as 0
    PlotWindow* window = plot();
    QVERIFY(window && window->isVisible());
    QVERIFY(m_form->messages().empty());
    const Graph& graph = window->graph();
    QCOMPARE(graph.picture().curves.size(), 5u);
    const auto series = graph.findChild<QChartView*>()->chart()->series();
    QCOMPARE(series.size(), 5);
    const QStringList legends{"Depth", "Energy", "Area", "Velocity", "Top"};
    for (int set = 1; set <= 5; ++set) {
      QCOMPARE(series[set - 1]->name(), legends[set - 1]);
      const QList<QPointF> points = SeriesPoints(series[set - 1]);
      QCOMPARE(points.size(), 31);
      for (int row = 1; row <= 31; ++row) {
        const double expected = set == 3 && row == 7 ? 0.0 : QString::number(row + set / 10.0, 'f', 2).toDouble();
        QCOMPARE(points[row - 1], QPointF(10.0 * row, expected));
      }
    }
    QCOMPARE(graph.findChild<QChartView*>()->chart()->title(), QStringLiteral("TRAPEZOIDAL CHANNEL"));
    QCOMPARE(AxisTitle(graph, Qt::Horizontal), QStringLiteral("Channel Length, ft"));
    // No title of the user's: the y axis names the curves' units, and Customize finds no title.
    QCOMPARE(AxisTitle(graph, Qt::Vertical), QString::fromUtf8("ft, ft², ft/s"));
    QCOMPARE(graph.picture().leftTitle, QString());
  }

  void profileEndsAtFirstEmptyDistance() {
    // Rows 14 to 31 are still filled, so the 12 points show that the profile ends at the gap and
    // does not skip over it.
    m_form->setCellText(13, 0, "");
    PlotWindow* window = plot();
    QVERIFY(window);
    QCOMPARE(window->graph().picture().curves[0].points.size(), 12);
  }

  void siUnitsTitle() {
    ChooseSIUnits(*m_form);
    PlotWindow* window = plot();
    QVERIFY(window);
    QCOMPARE(AxisTitle(window->graph(), Qt::Horizontal), QStringLiteral("Channel Length, m"));
  }

  void refusals_data() {
    QTest::addColumn<int>("emptyBox");  // -1: none
    QTest::addColumn<QString>("distanceText");
    QTest::addColumn<int>("message");
    // With a box to empty, the distance text is not used.
    QTest::newRow("no control depth") << int(Box::YCont) << "" << int(MessageId::PlottingError);
    QTest::newRow("no distance in row 1") << -1 << "" << int(MessageId::PlottingError);
    // A 1 with 400 zeros is beyond a double, whose largest value is about 1.8e308. The next row's
    // 1e39 fits a double, so it has to be caught by the graph's own range.
    QTest::newRow("distance beyond any number") << -1 << QString("1" + QString(400, '0'))
                                                << int(MessageId::PlotFailed);
    QTest::newRow("distance beyond the graph's range") << -1 << QString("1" + QString(39, '0'))
                                                       << int(MessageId::PlotFailed);
  }

  void refusals() {
    QFETCH(int, emptyBox);
    QFETCH(QString, distanceText);
    QFETCH(int, message);
    // Spoils one thing per row: either a box is emptied or the first distance replaced. An empty
    // replacement is the case of a profile without any rows.
    if (emptyBox >= 0) m_form->setBoxText(static_cast<Box>(emptyBox), "");
    else m_form->setCellText(1, 0, distanceText.toStdString());
    PlotWindow* window = plot();
    QCOMPARE(m_form->messages().size(), std::size_t(1));
    QCOMPARE(m_form->messages()[0], CatalogueMessage(static_cast<MessageId>(message)));
    // Having no window and having a hidden one are both accepted; what must not happen is a window
    // on show after a refusal.
    QVERIFY(!window || window->isHidden());
  }

  // Extreme but representable numbers draw without trouble.
  void extremeValues() {
    const std::string big = "-3" + std::string(38, '0');
    // Swings column 2 between -3e38 in odd rows and 3e38 in even ones, so that the axis must span
    // about 6e38.
    for (int row = 1; row <= 31; ++row) m_form->setCellText(row, 2, row % 2 ? big : big.substr(1));
    m_form->setCellText(5, 0, "-" + big.substr(2));
    PlotWindow* window = plot();
    QVERIFY(window);
    QVERIFY(m_form->messages().empty());
    // Pending layout and paint events run here, so trouble with the huge range would surface
    // inside the test.
    QCoreApplication::processEvents();
    QVERIFY(!window->grab().isNull());
  }

  void customizeAfterFirstPlot() {
    QVERIFY(plot());
    PlotSetupDialog* setup = customize();
    QVERIFY(setup && setup->isVisible());
    QCOMPARE(Child<QLineEdit>(setup, "txtGraphTitle")->text(), QStringLiteral("TRAPEZOIDAL CHANNEL"));
    // A box is ticked when its title has text: the graph and x-axis titles do, the y-axis title is
    // empty after a first plot.
    QVERIFY(Child<QCheckBox>(setup, "chkGraph")->isChecked());
    QCOMPARE(Child<QLineEdit>(setup, "txtBottomTitle")->text(), QStringLiteral("Channel Length, ft"));
    QVERIFY(Child<QCheckBox>(setup, "chkXaxis")->isChecked());
    QCOMPARE(Child<QLineEdit>(setup, "txtLeftTitle")->text(), QString());
    QVERIFY(!Child<QCheckBox>(setup, "chkYaxis")->isChecked());
  }

  // An area graph and a y-axis title last into the next plot; the graph and x-axis titles do not.
  void settingsOutlastThePlot() {
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QVERIFY(window && setup);
    QLineEdit* left = Child<QLineEdit>(setup, "txtLeftTitle");
    left->setFocus();
    // Typed key by key, as a user would. Nothing clicks the check box, so the tick found below
    // comes from the typing.
    QTest::keyClicks(left, "Depth, ft");
    QVERIFY(Child<QCheckBox>(setup, "chkYaxis")->isChecked());
    Child<QLineEdit>(setup, "txtGraphTitle")->setText("My channel");
    Child<QLineEdit>(setup, "txtBottomTitle")->setText("Station");
    QTest::mouseClick(Child<QRadioButton>(setup, "optArea"), Qt::LeftButton);
    Child<QPushButton>(setup, "cmdOk")->click();
    QVERIFY(setup->isHidden());
    Graph& graph = window->graph();
    QCOMPARE(graph.graphStyle().area, true);
    QVERIFY(qobject_cast<QAreaSeries*>(graph.findChild<QChartView*>()->chart()->series().value(0)));
    QCOMPARE(graph.findChild<QChartView*>()->chart()->title(), QStringLiteral("My channel"));
    QCOMPARE(AxisTitle(graph, Qt::Vertical), QStringLiteral("Depth, ft"));

    // A second run reuses the window and its graph. It writes the graph and x-axis titles anew
    // from the form, which is why "My channel" and "Station" are gone, but leaves the style and
    // the y-axis title alone.
    QCOMPARE(plot(), window);
    QCOMPARE(graph.graphStyle().area, true);
    QCOMPARE(AxisTitle(graph, Qt::Vertical), QStringLiteral("Depth, ft"));
    QCOMPARE(graph.findChild<QChartView*>()->chart()->title(), QStringLiteral("TRAPEZOIDAL CHANNEL"));
    QCOMPARE(AxisTitle(graph, Qt::Horizontal), QStringLiteral("Channel Length, ft"));
  }

  // A title as long as a profile file holds (1 MiB) is cut to what a line of the graph can show,
  // so that drawing it costs no more than drawing a long one.
  void hugeTitleIsCutToALine() {
    // Grows in steps of five characters until it reaches 1 << 20, that is 1,048,576.
    QString words;
    while (words.size() < (1 << 20)) words += QStringLiteral("word ");
    m_form->setTitle(words.toStdString());
    QElapsedTimer timer;
    timer.start();
    PlotWindow* window = plot();
    QVERIFY(window);
    Graph& graph = window->graph();
    QCOMPARE(graph.picture().title, words.left(Graph::kLongestTitle));
    // The picture and the chart must both hold the cut title, or the chart would still lay out the
    // full megabyte.
    QCOMPARE(graph.findChild<QChartView*>()->chart()->title(), words.left(Graph::kLongestTitle));
    QVERIFY(!QImage::fromData(GraphImage(graph, ImageFormat::Png)).isNull());
    // The time is only reported; no limit is set on it, as that would depend on the machine.
    qInfo() << "plotted a 1 MiB title in" << timer.elapsed() << "ms";
  }

  void uncheckedTitleStays() {
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    Child<QLineEdit>(setup, "txtGraphTitle")->setText("Not this");
    // Unticked after the text is set, because changing the text ticks the box.
    Child<QCheckBox>(setup, "chkGraph")->setChecked(false);
    Child<QPushButton>(setup, "cmdOk")->click();
    QCOMPARE(window->graph().picture().title, QStringLiteral("TRAPEZOIDAL CHANNEL"));
  }

  void lineStylesFollowGraphStyle() {
    plot();
    PlotSetupDialog* setup = customize();
    const char* styles[] = {"optThickLines", "optThinLines", "optPtrnLines"};
    QTest::mouseClick(Child<QRadioButton>(setup, "optArea"), Qt::LeftButton);
    for (const char* name : styles) QVERIFY(!Child<QRadioButton>(setup, name)->isEnabled());
    // Disabling the line styles must not lose the choice, so that it is still there on the way
    // back to a line graph.
    QVERIFY(Child<QRadioButton>(setup, "optThickLines")->isChecked());
    QTest::mouseClick(Child<QRadioButton>(setup, "optLine"), Qt::LeftButton);
    for (const char* name : styles) QVERIFY(Child<QRadioButton>(setup, name)->isEnabled());
  }

  // Each line style after thick lines; patterned keeps the thickness.
  void lineStyles_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("thick");
    QTest::addColumn<int>("patterned");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("penStyle");
    // Two choices per row, since "patterned" alone does not say how thick. Patterned after thick
    // keeps the pen at 3, after thin at 1.
    QTest::newRow("thick") << "optThickLines" << "optThickLines" << 1 << 0 << 3 << int(Qt::SolidLine);
    QTest::newRow("thin") << "optThickLines" << "optThinLines" << 0 << 0 << 1 << int(Qt::SolidLine);
    QTest::newRow("patterned thick") << "optThickLines" << "optPtrnLines" << 1 << 1 << 3 << int(Qt::CustomDashLine);
    QTest::newRow("patterned thin") << "optThinLines" << "optPtrnLines" << 0 << 1 << 1 << int(Qt::CustomDashLine);
  }

  void lineStyles() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, thick);
    QFETCH(int, patterned);
    QFETCH(int, penWidth);
    QFETCH(int, penStyle);
    PlotWindow* window = plot();
    // Each choice is confirmed in a dialog opened for it, so the second one meets the thickness
    // the first has already applied to the graph.
    for (const QString& name : {first, then}) {
      PlotSetupDialog* setup = customize();
      QTest::mouseClick(Child<QRadioButton>(setup, qPrintable(name)), Qt::LeftButton);
      Child<QPushButton>(setup, "cmdOk")->click();
    }
    const Graph& graph = window->graph();
    QCOMPARE(int(graph.graphStyle().thickLines), thick);
    QCOMPARE(int(graph.graphStyle().patternedLines), patterned);
    // Collects the dash patterns seen so far; a repeated one would leave two curves alike once
    // colour is lost, as on a black-and-white print.
    QList<QList<qreal>> patterns;
    for (QAbstractSeries* series : graph.findChild<QChartView*>()->chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      QVERIFY(line);
      QCOMPARE(line->pen().width(), penWidth);
      QCOMPARE(int(line->pen().style()), penStyle);
      QVERIFY(!line->pen().isCosmetic());  // scales onto paper and into images
      if (patterned) {
        QVERIFY2(!patterns.contains(line->pen().dashPattern()), "each curve has a pattern of its own");
        patterns << line->pen().dashPattern();
      }
    }
  }

  // Printed lines are as wide, against the page, as they are against the window on screen, and
  // at least a quarter millimetre; thick ones clearly wider. Measured on the rasterised page.
  void printedLineWidths_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("thin A4") << "optThinLines" << "A4" << false;
    QTest::newRow("thick A4") << "optThickLines" << "A4" << false;
    QTest::newRow("thin A4 landscape") << "optThinLines" << "A4" << true;
    QTest::newRow("thick A4 landscape") << "optThickLines" << "A4" << true;
    QTest::newRow("thin A6") << "optThinLines" << "A6" << false;
    QTest::newRow("thick A6") << "optThickLines" << "A6" << false;
  }

  void printedLineWidths() {
    QFETCH(QString, style);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    constexpr int kDpi = 400;
    m_form = LevelCurves();
    const QString pdf = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '-') + ".pdf");
    m_printer->setOutputFileName(pdf);
    m_printer->setPageSize(QPageSize(paper == "A6" ? QPageSize::A6 : QPageSize::A4));
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QTest::mouseClick(Child<QRadioButton>(setup, qPrintable(style)), Qt::LeftButton);
    if (landscape) QTest::mouseClick(Child<QRadioButton>(setup, "optLandscape"), Qt::LeftButton);
    Child<QPushButton>(setup, "cmdOk")->click();
    QCoreApplication::processEvents();
    Child<QPushButton>(window, "cmdPrint")->click();
    const QImage page = RasterisedPage(pdf, kDpi);
    QVERIFY(!page.isNull());
    const Graph& graph = window->graph();
    const QColor first = CurveColours(graph).value(0);
    const double mm = TraceCurve(page, first).thickness * 25.4 / kDpi;
    QVERIFY2(mm >= 0.25, qPrintable(QString::number(mm)));
    // In proportion to the screen: the graph fills at most the page's drawing area as it fills
    // its window, so a line is no wider against the page than it is against the window.
    const QSize view = graph.chartView()->viewport()->size();
    const QRectF paperMm = m_printer->pageLayout().paintRect(QPageLayout::Millimeter);
    const qreal mmPerScreenPx = std::min(paperMm.width() / view.width(), paperMm.height() / view.height());
    const qreal widest = std::max(1.0, 0.25 / mmPerScreenPx) * (style == "optThickLines" ? 3.0 : 1.0) * mmPerScreenPx;
    QVERIFY2(mm <= widest + 2 * 25.4 / kDpi, qPrintable(QString("%1 mm, at most %2").arg(mm).arg(widest)));
    if (style == "optThickLines") QVERIFY(mm >= 0.75);
    else QVERIFY(mm < 0.6);
    for (const QColor& colour : CurveColours(graph)) QVERIFY(TraceCurve(page, colour).thickness > 0);
  }

  // Patterned lines: each curve dashed in its own way, on screen, on paper and in the image.
  void patternsEverywhere() {
    // Level curves one above the other keep each dash pattern in pixel rows of its own, where
    // TraceCurve can read it.
    m_form = LevelCurves();
    const QString pdf = m_dir.filePath("patterned.pdf");
    m_printer->setOutputFileName(pdf);
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QTest::mouseClick(Child<QRadioButton>(setup, "optPtrnLines"), Qt::LeftButton);
    Child<QPushButton>(setup, "cmdOk")->click();
    QCoreApplication::processEvents();
    Child<QPushButton>(window, "cmdPrint")->click();
    Graph& graph = window->graph();
    // The same graph by three routes: the widget on screen, the printed page and the exported PNG.
    // Each may scale the pen differently, so the patterns are compared within one picture, not
    // between pictures.
    const QList<QPair<const char*, QImage>> pictures = {
        {"screen", graph.grab().toImage().convertToFormat(QImage::Format_RGB32)},
        {"paper", RasterisedPage(pdf, 300)},
        {"image", QImage::fromData(GraphImage(graph, ImageFormat::Png)).convertToFormat(QImage::Format_RGB32)},
    };
    for (const auto& [where, picture] : pictures) {
      QVERIFY2(!picture.isNull(), where);
      QList<CurveTrace> traces;
      for (const QColor& colour : CurveColours(graph)) traces << TraceCurve(picture, colour);
      QCOMPARE(traces.size(), 5);
      for (int i = 0; i < traces.size(); ++i) {
        // A solid line has no complete gap, so four of them show real dashes and leave enough runs
        // for the shares compared below.
        QVERIFY2(traces[i].offRuns.size() >= 4, qPrintable(QString("%1: curve %2 is not dashed").arg(where).arg(i + 1)));
        for (int j = 0; j < i; ++j) {
          // Two curves count as different if either measure differs. Duties of 0.60 and 0.62 are
          // too close, but short shares of 0.5 and 0 still tell the curves apart.
          const bool differ = qAbs(traces[i].duty() - traces[j].duty()) > 0.04 ||
                              qAbs(traces[i].shortShare() - traces[j].shortShare()) > 0.1;
          QVERIFY2(differ, qPrintable(QString("%1: curves %2 and %3 look alike").arg(where).arg(j + 1).arg(i + 1)));
        }
      }
    }
  }

  void cancelAppliesNothingButIsRemembered() {
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QTest::mouseClick(Child<QRadioButton>(setup, "optArea"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(setup, "optLandscape"), Qt::LeftButton);
    Child<QPushButton>(setup, "cmdCancel")->click();
    QVERIFY(setup->isHidden());
    QCOMPARE(window->graph().graphStyle().area, false);
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Portrait);
    // Cancel only hides the dialog, so the same object returns with the unapplied choices still
    // set, while the graph and the printer keep their old state.
    QCOMPARE(customize(), setup);
    QVERIFY(Child<QRadioButton>(setup, "optArea")->isChecked());
    QVERIFY(Child<QRadioButton>(setup, "optLandscape")->isChecked());
  }

  void doubleClickConfirms() {
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    // A double click on an option both chooses it and confirms the dialog, so no OK is pressed
    // here.
    QTest::mouseDClick(Child<QRadioButton>(setup, "optLandscape"), Qt::LeftButton);
    QVERIFY(setup->isHidden());
    QVERIFY(Child<QRadioButton>(setup, "optLandscape")->isChecked());
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(window->graph().graphStyle().area, false);
  }

  void titleBoxSelectsAllOnFocus() {
    plot();
    PlotSetupDialog* setup = customize();
    QLineEdit* graphTitle = Child<QLineEdit>(setup, "txtGraphTitle");
    QLineEdit* bottom = Child<QLineEdit>(setup, "txtBottomTitle");
    setup->activateWindow();
    // Focus events reach only an active window; without the wait the boxes might never notice that
    // they gained the focus.
    QVERIFY(QTest::qWaitForWindowActive(setup));
    // The focus goes to another box first, so that the move to the graph title is a real change
    // even if that box had it already.
    bottom->setFocus(Qt::TabFocusReason);
    graphTitle->setFocus(Qt::TabFocusReason);
    QCOMPARE(graphTitle->selectedText(), QStringLiteral("TRAPEZOIDAL CHANNEL"));
  }

  // Closing from the system menu unloads: the next use starts from the designed state.
  void closingUnloads() {
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QTest::mouseClick(Child<QRadioButton>(setup, "optArea"), Qt::LeftButton);
    Child<QLineEdit>(setup, "txtLeftTitle")->setText("Depth");
    Child<QPushButton>(setup, "cmdOk")->click();
    QCOMPARE(window->graph().graphStyle().area, true);

    setup = customize();
    // close() stands for the window's close button and discards the dialog, unlike OK and Cancel,
    // which hide it. The next one therefore shows the line style although the graph is still an
    // area graph.
    setup->close();
    setup = customize();
    QVERIFY(Child<QRadioButton>(setup, "optPortrait")->isChecked());
    QVERIFY(Child<QRadioButton>(setup, "optLine")->isChecked());
    QVERIFY(Child<QRadioButton>(setup, "optThickLines")->isChecked());
    // The graph kept its y-axis title; writing it into the fresh, empty box is a change.
    QCOMPARE(Child<QLineEdit>(setup, "txtLeftTitle")->text(), QStringLiteral("Depth"));
    QVERIFY(Child<QCheckBox>(setup, "chkYaxis")->isChecked());
    Child<QPushButton>(setup, "cmdCancel")->click();

    window->close();
    // The window is gone after close(), so the old pointer must not be used again; plot() below
    // returns a new one.
    QVERIFY(!m_plot->plotWindow());
    window = plot();
    QVERIFY(window);
    // The new window brings a new graph, so the area style and the y-axis title applied before are
    // gone too.
    QCOMPARE(window->graph().graphStyle().area, false);
    QCOMPARE(window->graph().picture().leftTitle, QString());

    Child<QPushButton>(window, "cmdClose")->click();
    QVERIFY(window->isHidden());
    QCOMPARE(m_plot->plotWindow(), window);  // Close only hides
  }

  void applyFailureIsReported() {
    plot();
    PlotSetupDialog* setup = customize();
    // Takes away the function that OK calls to apply the settings, so that confirming fails. The
    // failure must end as a message on the form and not escape from the click.
    setup->setApply({});
    Child<QPushButton>(setup, "cmdOk")->click();
    QCOMPARE(m_form->messages().size(), std::size_t(1));
    const Message& m = m_form->messages()[0];
    QCOMPARE(m.title, std::string("Error Occurred"));
    QCOMPARE(m.icon, MessageIcon::Exclamation);
    QVERIFY(!m.text.empty());
  }

  // The graph's printout in the orientation last applied.
  void printOrientation_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << "optPortrait" << false;
    QTest::newRow("landscape") << "optLandscape" << true;
  }

  void printOrientation() {
    QFETCH(QString, option);
    QFETCH(bool, landscape);
    const QString pdf = m_dir.filePath(option + ".pdf");
    m_printer->setOutputFileName(pdf);
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QTest::mouseClick(Child<QRadioButton>(setup, qPrintable(option)), Qt::LeftButton);
    Child<QPushButton>(setup, "cmdOk")->click();
    Child<QPushButton>(window, "cmdPrint")->click();
    QVERIFY(m_form->messages().empty());
    QCOMPARE(PdfPageCount(pdf), 1);
    const QSizeF size = PdfPageSize(pdf);
    // Checked on the finished page, because the printer's setting alone would not show that the
    // printout followed it.
    QCOMPARE(size.width() > size.height(), landscape);
    // The longer side of A4 is 297 mm, which is 842 points in either orientation.
    QCOMPARE(qRound(qMax(size.width(), size.height())), 842);  // A4
    // The "-" sends the text to standard output. Finding the titles there shows that they were
    // printed as text and not as part of a picture.
    const QString text = RunTool("pdftotext", {pdf, "-"});
    QVERIFY2(text.contains("TRAPEZOIDAL CHANNEL") && text.contains("Channel Length, ft"), qPrintable(text));
  }

  void windowFrames_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("setup") << "frmPlotSetup" << 5655 << 4050 << "Plot Setup";
  }

  void windowFrames() {
    QFETCH(QString, which);
    QFETCH(int, widthTwips);
    QFETCH(int, heightTwips);
    QFETCH(QString, caption);
    QVERIFY(plot());
    QWidget* w = customize();
    QVERIFY(w);
    QCOMPARE(w->objectName(), which);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), QSize(corvane::widgets::TwipsToPx(widthTwips), corvane::widgets::TwipsToPx(heightTwips)));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(w->font().bold());
  }

  // One of the analysis windows: not modal and resizable, the buttons with their keys and "..."
  // and Close last, Ctrl+P through the print dialog (cancelled: nothing printed).
  void plotWindowIsAnAnalysisWindow() {
    PlotWindow* window = plot();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->isModal());
    QVERIFY(window->minimumSize() != window->maximumSize());
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QStringList captions;
    for (const char* name : {"cmdPrint", "cmdCustomize", "cmdSaveImage", "cmdClose"}) {
      QPushButton* b = Child<QPushButton>(window, name);
      QVERIFY(b);
      captions << b->text();
    }
    QCOMPARE(captions, (QStringList{"&Print...", "&Customize...", "Save &Image...", "Close"}));
    QPushButton* close = Child<QPushButton>(window, "cmdClose");
    for (const char* name : {"cmdPrint", "cmdCustomize", "cmdSaveImage"})
      QVERIFY(Child<QPushButton>(window, name)->x() < close->x());
    window->resize(window->width() * 3 / 2, window->height() * 3 / 2);
    QCoreApplication::processEvents();
    QVERIFY(window->graph().width() > corvane::widgets::TwipsToPx(8265));

    m_printChoice = std::nullopt;
    const QString pdf = m_dir.filePath("cancelled.pdf");
    m_printer->setOutputFileName(pdf);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->graph().chartView(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_printDialogs, 1);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(m_form->messages().empty());
  }

  // Print: headed by the case as the other windows' printouts, the graph under it, within the
  // report's half-inch margins.
  void printHasHeadingAndMargins() {
    const QString pdf = QDir(CORVANE_ARTEFACT_DIR).filePath("plot-print.pdf");  // kept for a reviewer
    QFile::remove(pdf);
    m_printer->setOutputFileName(pdf);
    PlotWindow* window = plot();
    Child<QPushButton>(window, "cmdPrint")->click();
    QCOMPARE(m_printDialogs, 1);
    QVERIFY(m_form->messages().empty());
    QCOMPARE(PdfPageCount(pdf), 1);
    const QString text = RunTool("pdftotext", {pdf, "-"});
    for (const char* expected : {"WATER SURFACE PROFILE", "TRAPEZOIDAL CHANNEL", "English Units",
                                 "Length = 500.00 ft, Discharge = 500.00 cfs", "Channel Length, ft", "Velocity"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString(expected) + " not in:\n" + text));
    QCOMPARE(WordsInMargin(pdf, 35.5), QStringList());
    const QList<PdfWord> words = PdfWords(pdf);
    const auto top = [&words](const QString& word) {
      for (const PdfWord& w : words)
        if (w.text == word) return w.yMin;
      return -1.0;
    };
    QVERIFY(top("WATER") >= 0 && top("Velocity") > top("WATER"));
  }

  // One look per quantity: depth and energy as the water surface and energy line of the other
  // drawings, and no curve in the colour of another or of the normal or critical depth.
  void oneColourPerQuantity() {
    PlotWindow* window = plot();
    const QList<QColor> colours = CurveColours(window->graph());
    QCOMPARE(colours.size(), 5);
    QCOMPARE(colours[0], LookOf(Quantity::WaterSurface).colour);
    QCOMPARE(colours[1], LookOf(Quantity::EnergyLine).colour);
    for (int i = 0; i < colours.size(); ++i) {
      for (Quantity q : {Quantity::NormalDepth, Quantity::CriticalDepth, Quantity::Crown})
        QVERIFY2(colours[i] != LookOf(q).colour, qPrintable(QString::number(i)));
      for (int j = 0; j < i; ++j) QVERIFY(colours[i] != colours[j]);
    }
  }

  // An open plot window follows the next profile and, once the grid holds none, says so.
  void followsTheProfile() {
    PlotWindow* window = plot();
    m_form->setCellText(1, 1, "9.75");
    m_plot->profileChanged();
    QCOMPARE(window->graph().picture().curves[0].points[0].y(), 9.75);
    m_form->setCellText(1, 0, "");
    m_plot->profileChanged();
    QVERIFY(window->isVisible());
    QVERIFY(window->graph().picture().curves.empty());
    QVERIFY(!Child<QPushButton>(window, "cmdPrint")->isEnabled());
    QVERIFY(m_form->messages().empty());
  }

  // A picture of the plot window for a reviewer, beside the test binary.
  void picture() {
    // Set before plot(), because the command stays with the form it was created for.
    m_form = WorkedExample("2");
    PlotWindow* window = plot();
    PlotSetupDialog* setup = customize();
    QVERIFY(window && setup);
    Child<QLineEdit>(setup, "txtLeftTitle")->setText("ft, ft², ft/s");
    Child<QPushButton>(setup, "cmdOk")->click();
    QCoreApplication::processEvents();  // the chart lays its legend out once events run
    QVERIFY(window->grab().save(QDir(CORVANE_ARTEFACT_DIR).filePath("plot-window.png")));
    // Opened again for its own picture, since OK has hidden it.
    setup = customize();
    QVERIFY(setup->grab().save(QDir(CORVANE_ARTEFACT_DIR).filePath("plot-setup.png")));
  }
};

// Defines main, so this file has to be built as a program of its own, apart from other files that
// use the macro.
QTEST_MAIN(PlotTest)
#include "plot_test.moc"
