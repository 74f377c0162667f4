// SPDX-License-Identifier: GPL-3.0-or-later
// The long section window on real widgets, driven from the main window's Profile menu: refused
// without a profile, opened, redrawn after a compute and an open, a row chosen, the table copied,
// the drawings saved and printed, the sheet's line weights on paper.
#include <QAction>
#include <QBuffer>
#include <QEvent>
#include <QPainter>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QProcess>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QHeaderView>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "engine/analysis.h"
#include "form/commands.h"
#include "engine/format.h"
#include "form/viewanalyses.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"
#include "windows/longsectionview.h"
#include "windows/longsectionwindow.h"
#include "windows/ratingwindow.h"
#include "ui/hydraulicscommands.h"
#include "engine/rating.h"
#include "report/longsectiondrawing.h"
#include "ui/filecommands.h"
#include "ui/longsectioncommand.h"
#include "ui/maincommands.h"
#include "ui/drawing.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "tests/support/windowparts.h"
#include "tests/support/cliprocess.h"
#include "tests/support/output.h"

using namespace corvane;
using corvane::ui::MainWindow;

namespace {

std::vector<Message> g_messages;

// Counts the paints of every long section view, from the application's event stream.
class ViewPaints : public QObject {
 public:
  ViewPaints() { qApp->installEventFilter(this); }
  ~ViewPaints() override { qApp->removeEventFilter(this); }
  int count() const { return m_paints; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<LongSectionView*>(watched)) ++m_paints;
    return false;
  }

 private:
  int m_paints = 0;
};

// The window's parts, found by name as a user's tools find them.
LongSectionView* LongView(const QWidget* w) { return w->findChild<LongSectionView*>("picLongSection"); }
CrossSectionView* CrossView(const QWidget* w) { return w->findChild<CrossSectionView*>("picCrossSection"); }
QTableWidget* Stations(const QWidget* w) { return w->findChild<QTableWidget*>("grdStations"); }

// The dialog runner that picks a name, as a user would in the Save Image dialog.
widgets::FileDialogRunner Choose(const QString& name) {
  return [name](QFileDialog& d) {
    d.selectFile(name);
    return true;
  };
}

}  // namespace

class LongSectionTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> m_window;
  QTemporaryDir m_dir;

  QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }

  // Types the worked example with the given control depth and computes it from the menu.
  void compute(const char* control) {
    const char* texts[] = {"500", "500", "10", "0.013", "0.001", control, "2"};
    testing::ChannelTypeItem(*m_window, 1)->trigger();
    for (int i = 0; i < 7; ++i) m_window->setBoxText(kAllBoxes[i], texts[i]);
    action("mnuCompute")->trigger();
  }

  LongSectionWindow* openWindow() {
    action("mnuLongSection")->trigger();
    return ui::LinkedDrawing(m_window->commands()).longSectionCommand().window();
  }

  static QString caption(const LongSectionWindow& w) {
    const auto& picture = LongView(&w)->picture();
    return picture ? picture->caption : QString();
  }

 private slots:
  void initTestCase() {
    QVERIFY(widgets::Register3D());
    QVERIFY(m_dir.isValid());
  }

  void init() {
    g_messages.clear();
    m_window = std::make_unique<MainWindow>();
    widgets::SetMessagePresenter(*m_window, [](QWidget*, const Message& m) { g_messages.push_back(m); });
    m_window->show();
  }

  void cleanup() { m_window.reset(); }

  // Small SI values: a 1.5 m pipe at 0.01 m³/s shows its metres to the millimetre in the long
  // section (table, cross-section) and the rating curve, feet stay at two decimals, and the main
  // grid keeps the letter's 0.00.
  void metresToTheMillimetre() {
    testing::ChannelTypeItem(*m_window, 2)->trigger();
    action("mnuSI")->trigger();
    const char* texts[] = {"50", "0.01", "1.5", "0.013", "0.001", "", ""};
    for (int i = 0; i < 7; ++i) m_window->setBoxText(kAllBoxes[i], texts[i]);
    action("mnuCompute")->trigger();
    QVERIFY(g_messages.empty());
    LongSectionWindow* w = openWindow();
    QVERIFY(w && w->analysis());
    const ProfileAnalysis& a = *w->analysis();
    for (int r = 0; r < Stations(w)->rowCount(); ++r) {
      const AnalysisRow& row = a.rows[static_cast<std::size_t>(w->rowOfTableRow(r))];
      QCOMPARE(Stations(w)->item(r, 0)->text(), QString::number(row.station, 'f', 3));
      QCOMPARE(Stations(w)->item(r, 1)->text(), QString::number(row.depth, 'f', 3));
    }
    QCOMPARE(QString::fromStdString(m_window->cellText(1, 1)), QString::number(a.rows[0].depth, 'f', 2));
    const CrossSectionPicture section = *CrossView(w)->picture();
    QVERIFY(section.title.endsWith(QString::number(a.rows[0].station, 'f', 3) + " m"));
    QVERIFY(CrossSectionScaleText(section).startsWith("Diameter 1.500 m"));

    action("mnuRatingCurve")->trigger();
    windows::RatingWindow* rating = ui::LinkedDrawing(m_window->commands()).hydraulicsCommands().ratingWindow();
    QVERIFY(rating && !rating->curve().rows.empty());
    auto* table = rating->findChild<QTableWidget*>("grdRating");
    const RatingRow& first = rating->curve().rows.front();
    QCOMPARE(table->item(0, 0)->text(), QString::number(first.dischargeValue, 'f', 3));
    QCOMPARE(table->item(0, 1)->text(), QString::number(*first.normalDepth, 'f', 3));
    QCOMPARE(table->item(0, 3)->text(), QString::number(*first.criticalDepth, 'f', 3));
  }

  // A profile that ends short of the channel's far end (the M3 of the worked example at 406.27 of
  // 500 ft) is carried on to it as uniform flow, dashed at the normal depth, and says where it
  // ends; one that runs the whole channel has neither.
  void shortProfileCarriedOnAsUniformFlow() {
    for (const char* control : {"2", ""}) {
      const std::optional<ProfileAnalysis> a = AnalyseProfile(*testing::WorkedExample(control));
      QVERIFY(a && a->normalDepth);
      const LongSectionPicture picture = LongSectionOf(*a, std::nullopt);
      const auto uniform = std::find_if(picture.lines.begin(), picture.lines.end(), [](const SectionLine& l) {
        return l.name == QStringLiteral("Uniform flow beyond the profile");
      });
      const auto note = std::find_if(picture.markers.begin(), picture.markers.end(), [](const SectionMarker& m) {
        return m.label.startsWith(QStringLiteral("Profile ends at "));
      });
      if (*control == '\0') {
        QVERIFY(uniform == picture.lines.end() && note == picture.markers.end());
        continue;
      }
      QVERIFY(uniform != picture.lines.end() && note != picture.markers.end());
      const double end = a->rows.back().station;
      QCOMPARE(uniform->depths, (std::vector<QPointF>{{end, *a->normalDepth}, {500.0, *a->normalDepth}}));
      QCOMPARE(uniform->style, SectionLine::Style::Dashed);
      QVERIFY(!uniform->water);
      QCOMPARE(note->label, QStringLiteral("Profile ends at 406.27 ft, uniform flow beyond"));
      QCOMPARE(note->station, end);
    }
  }

  // The cross-section's names over a table of shapes and depths, at the window's size and at a
  // small one: each level ends at the section's walls, each name stands beside the section (clear
  // of the outline), none over another, none cut by the drawing's edge.
  void crossSectionLabelsOverDepths_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("normal");  // negative: none
    QTest::addColumn<double>("critical");
    QTest::newRow("trapezoid, the worked example") << int(ChannelType::Trapezoidal) << 10.0 << 2.0 << 3.38 << 4.04 << 3.38;
    QTest::newRow("trapezoid, the three apart") << int(ChannelType::Trapezoidal) << 10.0 << 2.0 << 1.0 << 4.04 << 3.38;
    QTest::newRow("adverse, no normal depth") << int(ChannelType::Trapezoidal) << 10.0 << 0.0 << 5.0 << -1.0 << 3.38;
    QTest::newRow("low water in a 1.5 m pipe") << int(ChannelType::Circular) << 1.5 << 0.0 << 0.05 << 0.052 << 0.048;
    QTest::newRow("pipe near its crown") << int(ChannelType::Circular) << 1.5 << 0.0 << 1.49 << 1.5 << 0.9;
    QTest::newRow("u-shaped") << int(ChannelType::UShaped) << 3.0 << 0.0 << 2.5 << 2.9 << 1.2;
    QTest::newRow("elongated, water in the walls") << int(ChannelType::Elongated) << 3.0 << 1.0 << 3.2 << 3.3 << 1.1;
  }

  void crossSectionLabelsOverDepths() {
    QFETCH(int, type);
    QFETCH(double, width);
    QFETCH(double, side);
    QFETCH(double, depth);
    QFETCH(double, normal);
    QFETCH(double, critical);
    CrossSectionPicture picture;
    picture.section = {static_cast<ChannelType>(type), width, side};
    picture.depth = depth;
    if (normal >= 0) picture.normalDepth = normal;
    picture.criticalDepth = critical;
    picture.unit = type == int(ChannelType::Circular) ? "m" : "ft";
    picture.title = "Cross-section at station 0.00 ft";
    for (const QSize size : {QSize(420, 300), QSize(240, 150)}) {
      QImage image(size, QImage::Format_RGB32);
      QPainter painter(&image);
      const QRectF rect(QPointF(0, 0), QSizeF(size));
      const CrossSectionLayout l = LayOutCrossSection(painter, rect, picture);
      QVERIFY(!l.area.isEmpty());
      QCOMPARE(l.levels.size(), normal >= 0 ? 3u : 2u);
      const QRectF outline = l.outline.boundingRect();
      std::vector<QRectF> boxes = {l.foot.box};
      if (!l.title.text.isEmpty()) boxes.push_back(l.title.box);
      for (const auto& level : l.levels) {
        const QRectF box = level.label.box;
        QVERIFY2(rect.contains(box), qPrintable(level.label.text));
        QVERIFY2(!box.intersects(outline), qPrintable(level.label.text));
        for (const QRectF& other : boxes) QVERIFY2(!box.intersects(other), qPrintable(level.label.text));
        boxes.push_back(box);
        // From wall to wall: within the outline, and reaching it.
        QVERIFY(level.line.x1() >= outline.left() - 0.5 && level.line.x2() <= outline.right() + 0.5);
        QVERIFY(level.line.y1() == level.line.y2());
      }
      QVERIFY(rect.contains(l.foot.box));
    }
  }

  void menuItemAfterTheSpecifiedOnes() {
    const QList<QAction*> items = m_window->findChild<QMenu*>("mnuProfile")->actions();
    QVERIFY(items.size() >= 4);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuCompute"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuPlot"));
    QVERIFY(items[2]->isSeparator());
    const auto item = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->objectName() == "mnuLongSection"; });
    QVERIFY(item != items.end());
    QCOMPARE((*item)->text(), QStringLiteral("&Long Section..."));
  }

  // Like Plot: refused with its own message while there is no profile, and no window is made.
  void refusedWithoutAProfile() {
    QVERIFY(!openWindow());
    compute("");
    m_window->setBoxText(Box::XL, "");  // inputs no longer complete
    QVERIFY(!openWindow());
    QCOMPARE(g_messages.size(), 2u);
    for (const Message& m : g_messages) {
      QCOMPARE(m, CatalogueMessage(MessageId::LongSectionError));
      QCOMPARE(m.icon, MessageIcon::Information);
      QCOMPARE(m.title, std::string("Long Section Error"));
    }
  }

  void opensOnTheShownProfile() {
    ViewPaints paints;
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(w);
    QVERIFY(g_messages.empty());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Long Section"));
    QCOMPARE(caption(*w), QStringLiteral("M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream"));
    // The table runs by station, upstream first, like the drawing; the control row is chosen.
    QTableWidget* table = Stations(w);
    QCOMPARE(table->rowCount(), 14);
    const QStringList control = {"500.00", "3.38", "3.38", "4.59", "1.00", "critical"};
    for (int c = 0; c < 6; ++c) QCOMPARE(table->item(13, c)->text(), control[c]);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("0.00"));
    for (int r = 1; r < 14; ++r) QVERIFY(table->item(r, 0)->text().toDouble() > table->item(r - 1, 0)->text().toDouble());
    QCOMPARE(w->rowOfTableRow(Stations(w)->currentRow()), 0);
    QCOMPARE(table->currentRow(), 13);
    // Normal and critical lines, the energy line and the surface; the control marked by name.
    const auto& picture = *LongView(w)->picture();
    QCOMPARE(picture.lines.size(), 4u);
    QCOMPARE(picture.markers.size(), 1u);
    QCOMPARE(picture.markers[0].label, QStringLiteral("Control section, downstream"));
    QCOMPARE(picture.markers[0].station, 500.0);
    QVERIFY(paints.count() > 0);
    // Escape closes it; the menu item opens it again.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(openWindow(), w);
    QVERIFY(w->isVisible());
  }

  // Another shape and units chosen after the compute change nothing until the next compute: the
  // window shows the profile the grid shows, with the shape, units and inputs it was computed with.
  void showsTheProfileAsComputed() {
    compute("");
    testing::ChannelTypeItem(*m_window, 2)->trigger();
    action("mnuSI")->trigger();
    LongSectionWindow* w = openWindow();
    QVERIFY(w);
    QVERIFY(g_messages.empty());
    const ProfileAnalysis& a = *w->analysis();
    QCOMPARE(a.section.type, ChannelType::Trapezoidal);
    QCOMPARE(a.units, UnitSystem::English);
    QCOMPARE(a.section.width, 10.0);
    QCOMPARE(caption(*w), QStringLiteral("M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream"));
    QCOMPARE(LongView(w)->picture()->unit, QStringLiteral("ft"));
    QVERIFY(!LongView(w)->picture()->crown);
    QCOMPARE(CrossView(w)->picture()->section.type, ChannelType::Trapezoidal);
    QCOMPARE(Stations(w)->horizontalHeaderItem(0)->text(), QStringLiteral("Station\nft"));
    // Every row's Froude number is the trapezoid's, from the grid's own depth.
    for (int r = 0; r < Stations(w)->rowCount(); ++r) {
      const AnalysisRow& row = a.rows[static_cast<std::size_t>(w->rowOfTableRow(r))];
      const double y = row.depth, area = (10 + 2 * y) * y, top = 10 + 4 * y;
      QCOMPARE(Stations(w)->item(r, 4)->text(),
               QString::fromStdString(FormatFixed2(500 / area / std::sqrt(32.2 * area / top))));
    }
    QCOMPARE(Stations(w)->item(13, 5)->text(), QStringLiteral("critical"));
    // The printout names that case too.
    const QString pdf = m_dir.filePath("as-computed.pdf");
    ui::LinkedDrawing(m_window->commands()).printer().setOutputFormat(QPrinter::PdfFormat);
    ui::LinkedDrawing(m_window->commands()).printer().setOutputFileName(pdf);
    w->setPrintDialog([](QPrinter&, QWidget*) -> std::optional<int> { return 1; });
    w->findChild<QPushButton*>("cmdPrint")->click();
    const QString text = testing::RunTool("pdftotext", {pdf, "-"});
    // The shape once (the title names it) and the control depth the profile starts from.
    for (const char* expected : {"TRAPEZOIDAL CHANNEL", "English Units", "Width = 10.00 ft, Side Slope = 2.00",
                                 "Discharge = 500.00 cfs, Control Depth = 3.38 ft (downstream)"})
      QVERIFY2(text.contains(expected), qPrintable(QString(expected) + " not in:\n" + text));
    QVERIFY2(!text.contains("Trapezoidal, English Units"), qPrintable(text));
    // Once computed with them, the window follows: the circle in metres.
    m_window->setBoxText(Box::D, "3");
    m_window->setBoxText(Box::Q, "2");
    m_window->setBoxText(Box::YCont, "");
    action("mnuCompute")->trigger();
    QVERIFY(g_messages.empty());
    QCOMPARE(w->analysis()->section.type, ChannelType::Circular);
    QCOMPARE(LongView(w)->picture()->unit, QStringLiteral("m"));
    QCOMPARE(LongView(w)->picture()->crown, std::optional<double>(3.0));
  }

  // Open, it follows every compute and open of the main window.
  void redrawnAfterComputeAndOpen() {
    ViewPaints viewPaints;
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->chooseRow(3);
    const int paints = viewPaints.count();

    m_window->setBoxText(Box::YCont, "5");
    action("mnuCompute")->trigger();
    QCOMPARE(caption(*w), QStringLiteral("M1 profile \u2014 mild slope, subcritical flow, control downstream"));
    QCOMPARE(Stations(w)->rowCount(), 7);
    QCOMPARE(w->rowOfTableRow(Stations(w)->currentRow()), 0);
    QTRY_VERIFY(viewPaints.count() > paints);

    // A run that fails before its first row leaves nothing to draw, and the window says so.
    testing::ChannelTypeItem(*m_window, 2)->trigger();
    for (auto [box, text] : {std::pair{Box::Q, "20"}, {Box::D, "3"}, {Box::YCont, "4"}}) m_window->setBoxText(box, text);
    action("mnuCompute")->trigger();
    QCOMPARE(g_messages.size(), 1u);
    QCOMPARE(g_messages[0].title, std::string("Invalid Channel Geometry"));
    QVERIFY(!w->analysis());
    QVERIFY(!LongView(w)->picture());
    QCOMPARE(Stations(w)->rowCount(), 0);
    QVERIFY(!w->findChild<QPushButton*>("cmdPrint")->isEnabled());

    // An opened profile is shown as the computed one was.
    auto form = testing::WorkedExample("2");
    const QString file = m_dir.filePath("upstream.flo");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(FormatProfile(*form)));
    out.close();
    m_window->commands().fileCommands().setDialogRunner(Choose(file));
    action("mnuOpen")->trigger();
    QCOMPARE(caption(*w), QStringLiteral("M3 profile \u2014 mild slope, supercritical flow (critical at the profile's end), control upstream"));
    QCOMPARE(Stations(w)->rowCount(), 16);
    QCOMPARE(Stations(w)->item(0, 0)->text(), QStringLiteral("0.00"));
    QCOMPARE(Stations(w)->item(15, 0)->text(), QStringLiteral("406.27"));
  }

  void chosenRowMovesTheWaterLevel() {
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTableWidget* table = Stations(w);
    table->scrollToItem(table->item(9, 2));
    const QRect cell = table->visualItemRect(table->item(9, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->rowOfTableRow(Stations(w)->currentRow()), 4);
    QCOMPARE(w->rowOfTableRow(9), 4);
    // The row's depth as computed, which the grid shows as 3.56.
    QCOMPARE(QString::number(CrossView(w)->picture()->depth, 'f', 2), QStringLiteral("3.56"));
    QCOMPARE(CrossView(w)->picture()->title, QStringLiteral("Cross-section at station 479.76 ft"));
    const auto& markers = LongView(w)->picture()->markers;
    QCOMPARE(markers.size(), 2u);
    QCOMPARE(QString::number(markers[1].station, 'f', 2), QStringLiteral("479.76"));
    QVERIFY(!markers[1].major);
    // The keyboard moves on from there, upstream.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(w->rowOfTableRow(Stations(w)->currentRow()), 5);
    QCOMPARE(QString::number(CrossView(w)->picture()->depth, 'f', 2), QStringLiteral("3.60"));
  }

  // Each part of the window says what it is in the window's status bar; Tab walks the controls.
  void statusHelpAndKeyboard() {
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    m_window->hide();  // the pointer is over this window only
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const struct {
      QWidget* widget;
      const char* starts;
    } parts[] = {{LongView(w), "Long section:"},
                 {CrossView(w), "Cross-section of the chosen row"},
                 {Stations(w)->viewport(), "Choose a row"},
                 {w->findChild<QPushButton*>("cmdPrint"), "Prints the drawings"},
                 {w->findChild<QPushButton*>("cmdSaveImage"), "Saves the drawings"},
                 {w->findChild<QPushButton*>("cmdCopy"), "Copies the table"},
                 {w->findChild<QPushButton*>("cmdClose"), "Closes the long section"}};
    for (const auto& part : parts) {
      QTest::mouseMove(w, QPoint(1, 1));
      QTest::mouseMove(part.widget, QPoint(part.widget->width() / 2, part.widget->height() / 2));
      QVERIFY2(corvane::testing::StatusText(*w).startsWith(QString::fromLatin1(part.starts)),
               qPrintable(QString::fromLatin1(part.starts) + " / " + corvane::testing::StatusText(*w)));
    }
    Stations(w)->setFocus();
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"cmdPrint", "cmdSaveImage", "cmdCopy", "cmdClose", "grdStations"}));
  }

  void copiesTheTableWithHeadings() {
    compute("5");
    LongSectionWindow* w = openWindow();
    w->findChild<QPushButton*>("cmdCopy")->click();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("Station, ft\tDepth, ft\tWater Surface, ft\tEnergy Line, ft\tFroude Number\tRegime"));
    // 5 + 5^2 / 64.4 = 5.39, 5 / sqrt(32.2 * 100 / 30) = 0.48; at the far end 0.5 + 4.66 = 5.16,
    // + 5.56^2 / 64.4 = 5.64, 5.56 / sqrt(32.2 * 89.91 / 28.62) = 0.55
    QCOMPARE(lines[7], QStringLiteral("500.00\t5.00\t5.00\t5.39\t0.48\tsubcritical"));
    QCOMPARE(lines[1], QStringLiteral("0.00\t4.66\t5.16\t5.64\t0.55\tsubcritical"));
  }

  void savesTheDrawingsAsPngAndSvg() {
    compute("");
    LongSectionWindow* w = openWindow();
    w->chooseRow(2);
    const QString png = m_dir.filePath("section.png"), svg = m_dir.filePath("drawings"), svgFile = svg + ".svg";
    w->setImageDialogRunner(Choose(png));
    w->findChild<QPushButton*>("cmdSaveImage")->click();
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > image.height());
    QVERIFY(image.width() >= 2000);
    // No suffix: the chosen type's.
    w->setImageDialogRunner([svg](QFileDialog& d) {
      d.selectNameFilter(QStringLiteral("SVG Image (*.svg)"));
      d.selectFile(svg);
      return true;
    });
    w->findChild<QPushButton*>("cmdSaveImage")->click();
    QFile file(svgFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* expected : {"M2 profile", "Station from the upstream end, ft", "Elevation, ft",
                                 "Cross-section at station 495.48 ft", "Normal depth", "Critical depth"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(g_messages.empty());
    // A folder that cannot be written: reported, nothing left behind.
    w->setImageDialogRunner(Choose(m_dir.filePath("missing/x.png")));
    w->findChild<QPushButton*>("cmdSaveImage")->click();
    QCOMPARE(g_messages.size(), 1u);
    QCOMPARE(g_messages[0].title, std::string("Export Error"));
  }

  // corvane-cli draws the same sheet, with the control row's cross-section; refused without a profile.
  void cliWritesTheLongSectionAsSvg() {
    const QString svg = m_dir.filePath("cli.svg");
    const QStringList worked = {"compute", "--shape", "trapezoidal", "--length", "500", "--discharge", "500",
                                "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2",
                                "--control", "2", "--format", "long-section-svg", "-o", svg};
    const auto drawn = testing::RunCliProcess(QStringLiteral(CORVANE_CLI_PATH), worked);
    QVERIFY(drawn.finished);
    QCOMPARE(drawn.exitCode, 0);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* expected : {"M3 profile", "Cross-section at station 0.00 ft", "Control section, upstream"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

    const QString none = m_dir.filePath("none.svg");
    const auto refused = testing::RunCliProcess(QStringLiteral(CORVANE_CLI_PATH),
                                                {"compute", "--shape", "circular", "--format", "long-section-svg", "-o", none});
    QVERIFY(refused.finished);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(!QFile::exists(none));
  }

  // Every line of the printed sheet is at least 0.25 mm wide on paper: drawn on a 600 dpi page,
  // every stroke is at least 0.25 / 25.4 * 600 = 5.9 device units.
  void linesAtLeastAQuarterMillimetreOnPaper() {
    for (const char* control : {"", "2"}) {
      auto form = testing::WorkedExample(control);
      const auto analysis = AnalyseProfile(*form);
      QVERIFY(analysis);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setResolution(600);
      const QSize page(4960, 7016);  // A4 at 600 dpi
      svg.setSize(page);
      {
        QPainter painter(&svg);
        PaintSheet(painter, QRectF(QPointF(0, 0), QSizeF(page)), LongSectionOf(*analysis, 3),
                   CrossSectionOf(*analysis, 3));
      }
      const QString text = QString::fromUtf8(bytes);
      // The generator writes each pen as a group's attributes; groups that draw nothing don't count.
      const QRegularExpression width(QStringLiteral("stroke-width=\"([0-9.]+)\""));
      int strokes = 0;
      for (const QString& group : text.split(QStringLiteral("<g "))) {
        const QString attributes = group.left(group.indexOf('>'));
        const QString body = group.mid(group.indexOf('>')).section(QStringLiteral("</g>"), 0, 0);
        if (attributes.contains(QStringLiteral("stroke=\"none\"")) ||
            !QRegularExpression(QStringLiteral("<(path|polyline|polygon|line|rect|ellipse)")).match(body).hasMatch())
          continue;
        const auto m = width.match(attributes);
        QVERIFY(m.hasMatch());
        QVERIFY2(m.captured(1).toDouble() >= 0.25 / 25.4 * 600 - 0.01, qPrintable(attributes));
        ++strokes;
      }
      QVERIFY(strokes > 10);
    }
  }

  // The cross-section names the water's top width, and a round section's diameter; a closed
  // conduit's crown runs along the long section.
  void crossSectionLabelsAndCrown() {
    compute("");
    LongSectionWindow* w = openWindow();
    const CrossSectionPicture trapezoid = *CrossView(w)->picture();
    // b + 2 m y at the control depth.
    QCOMPARE(CrossSectionScaleText(trapezoid),
             QString::fromStdString("Water top width " + FormatFixed2(10 + 2 * 2 * trapezoid.depth) + " ft"));
    // The grid's top width of the control row.
    QCOMPARE(CrossSectionScaleText(trapezoid),
             QStringLiteral("Water top width ") + QString::fromStdString(m_window->cellText(1, 5)) + " ft");
    QVERIFY(!LongView(w)->picture()->crown);

    testing::ChannelTypeItem(*m_window, 2)->trigger();
    for (auto [box, text] : {std::pair{Box::Q, "20"}, {Box::D, "3"}, {Box::YCont, ""}, {Box::Slope, ""}})
      m_window->setBoxText(box, text);
    action("mnuCompute")->trigger();
    QVERIFY(g_messages.empty());
    const CrossSectionPicture pipe = *CrossView(w)->picture();
    QCOMPARE(pipe.section.type, ChannelType::Circular);
    // A chord of the circle at the water's depth: 2 sqrt(y (D - y)).
    const double chord = 2 * std::sqrt(pipe.depth * (3 - pipe.depth));
    QCOMPARE(CrossSectionScaleText(pipe),
             QString::fromStdString("Diameter 3.00 ft, water top width " + FormatFixed2(chord) + " ft"));
    QCOMPARE(LongView(w)->picture()->crown, std::optional<double>(3.0));

    // A box: below its crown the span; full at the crown, no free surface (the grid's 0.00).
    testing::ChannelTypeItem(*m_window, 5)->trigger();
    for (auto [box, text] : {std::pair{Box::Q, "30"}, {Box::D, "4"}, {Box::YCont, ""}, {Box::Slope, "3"}})
      m_window->setBoxText(box, text);
    action("mnuCompute")->trigger();
    QVERIFY(g_messages.empty());
    QCOMPARE(CrossSectionScaleText(*CrossView(w)->picture()), QStringLiteral("Water top width 4.00 ft"));
    QCOMPARE(LongView(w)->picture()->crown, std::optional<double>(3.0));
    m_window->setBoxText(Box::YCont, "3");
    action("mnuCompute")->trigger();
    QVERIFY(g_messages.empty());
    QCOMPARE(CrossView(w)->picture()->depth, 3.0);
    QCOMPARE(CrossSectionScaleText(*CrossView(w)->picture()),
             QStringLiteral("Water top width ") + QString::fromStdString(m_window->cellText(1, 5)) + " ft");
  }

  // No marker's label and no "Flow" is struck through by a line or overlaps another label; the
  // highest line stays clear of the frame's top; the window shows as many station ticks as the
  // saved image.
  void labelsClearOfTheLines() {
    std::vector<LongSectionPicture> pictures;
    for (const char* control : {"", "2", "5"}) {
      auto form = testing::WorkedExample(control);
      const auto analysis = AnalyseProfile(*form);
      QVERIFY(analysis);
      for (int row : {0, 1, static_cast<int>(analysis->rows.size()) - 1}) pictures.push_back(LongSectionOf(*analysis, row));
      ChooseSIUnits(*form);
      ComputeProfile(*form);
      const auto si = AnalyseProfile(*form);
      QVERIFY(si);
      pictures.push_back(LongSectionOf(*si, 2));
    }
    for (const QSize size : {QSize(640, 300), QSize(1123, 476), QSize(420, 200)}) {
      QImage image(size, QImage::Format_ARGB32);
      QPainter painter(&image);
      for (const LongSectionPicture& picture : pictures) {
        const LongSectionLayout layout = LayOutLongSection(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
        QVERIFY(!layout.frame.isEmpty());
        std::vector<PlacedText> texts = layout.markers;
        texts.push_back(layout.flow);
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (texts[i].text.isEmpty()) continue;
          QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(texts[i].box), qPrintable(texts[i].text));
          for (const QPolygonF& line : layout.lines) {
            QPainterPath path;
            path.addPolygon(line);
            QPainterPathStroker stroker;
            stroker.setWidth(2);
            QVERIFY2(!stroker.createStroke(path).intersects(texts[i].box), qPrintable(texts[i].text));
          }
          for (std::size_t k = i + 1; k < texts.size(); ++k)
            QVERIFY2(texts[k].text.isEmpty() || !texts[i].box.intersects(texts[k].box),
                     qPrintable(texts[i].text + " / " + texts[k].text));
        }
        for (const QPolygonF& line : layout.lines)
          for (const QPointF& p : line) QVERIFY(p.y() > layout.frame.top() + 0.03 * layout.frame.height());
        QVERIFY(layout.xTicks.size() >= 3);
      }
      const LongSectionLayout screen = LayOutLongSection(painter, QRectF(0, 0, 640, 300), pictures[0]);
      const LongSectionLayout saved = LayOutLongSection(painter, QRectF(0, 0, 1123, 476), pictures[0]);
      QCOMPARE(screen.xTicks, saved.xTicks);
    }
  }

  // Shrunk to its least, every heading of the table still reads whole, and the least fits a
  // 1920 x 1080 screen at twice the scale.
  void leastSizeKeepsTheHeadingsReadable() {
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal());
    QVERIFY(w->minimumSize().width() <= 940 && w->minimumSize().height() <= 500);
    QVERIFY(w->minimumSizeHint().width() <= 940 && w->minimumSizeHint().height() <= 500);
    w->resize(1, 1);
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), w->minimumSize());
    const QHeaderView* header = Stations(w)->horizontalHeader();
    const QFontMetrics fm(header->font());
    for (int c = 0; c < Stations(w)->columnCount(); ++c)
      for (const QString& line : Stations(w)->horizontalHeaderItem(c)->text().split('\n'))
        QVERIFY2(fm.horizontalAdvance(line) + 4 <= header->sectionSize(c), qPrintable(line));
    QVERIFY(LongView(w)->width() >= 420 && LongView(w)->height() >= 200);
  }

  // F9 in the window computes in the main window (which the window then follows); Ctrl+P prints
  // the window through the print dialog.
  void computeAndPrintKeys() {
    compute("");
    LongSectionWindow* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    m_window->hide();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    m_window->setBoxText(Box::YCont, "5");
    QTest::keyClick(Stations(w), Qt::Key_F9);
    QCOMPARE(caption(*w), QStringLiteral("M1 profile \u2014 mild slope, subcritical flow, control downstream"));
    int dialogs = 0;
    w->setPrintDialog([&dialogs](QPrinter&, QWidget*) -> std::optional<int> { return ++dialogs, std::nullopt; });
    QTest::keyClick(Stations(w), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs, 1);
    QVERIFY(g_messages.empty());
  }

  // Through the main window's printer, on the real print queue: one page with the caption and
  // both drawings, turned with the printer's orientation.
  void printsThroughTheQueue_data() {
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
  }

  void printsThroughTheQueue() {
    const QString script = qEnvironmentVariable("CORVANE_PRINT_QUEUE_SCRIPT");
    if (script.isEmpty() || QPrinterInfo::defaultPrinter().isNull()) QSKIP("no print queue running");
    QFETCH(bool, landscape);
    QCOMPARE(QProcess::execute(script, {"mark"}), 0);
    compute("2");
    ui::LinkedDrawing(m_window->commands())
        .printer()
        .setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    LongSectionWindow* w = openWindow();
    int dialogs = 0;
    w->setPrintDialog([&dialogs](QPrinter&, QWidget*) -> std::optional<int> { return ++dialogs, 1; });
    w->findChild<QPushButton*>("cmdPrint")->click();
    QCOMPARE(dialogs, 1);
    QVERIFY(g_messages.empty());
    const QStringList pdfs =
        testing::RunTool(script, {"wait-pdf", "1", "60"}).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(testing::PdfPageCount(pdfs[0]), 1);
    const QString text = testing::RunTool("pdftotext", {pdfs[0], "-"});
    // ("profile" and "flow" come out of the PDF with their ligatures, so they are not looked for.)
    for (const char* expected : {"M3", "mild slope, supercritical", "control upstream", "Station from the upstream end, ft",
                                 "Cross-section at station 0.00 ft", "Control section, upstream",
                                 // headed by the case, the table under the drawings
                                 "LONG SECTION", "TRAPEZOIDAL CHANNEL", "English Units", "Control Depth = 2.00 ft (upstream)",
                                 "Width = 10.00 ft, Side Slope = 2.00, Manning's n = 0.013, Invert Slope = 0.001",
                                 "Length = 500.00 ft, Discharge = 500.00 cfs", "Water Surface, ft", "406.27"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString(expected) + " not in:\n" + text));
    // Half an inch clear all round, as the report's page.
    QCOMPARE(testing::WordsInMargin(pdfs[0], 35.5), QStringList());
    const QList<testing::PdfWord> words = testing::PdfWords(pdfs[0]);
    const auto title = std::find_if(words.begin(), words.end(), [](const testing::PdfWord& word) { return word.text == "M3"; });
    QVERIFY(title != words.end());
    QCOMPARE(title->yMax - title->yMin > title->xMax - title->xMin, landscape);
  }
};

QTEST_MAIN(LongSectionTest)
#include "long_section_test.moc"
