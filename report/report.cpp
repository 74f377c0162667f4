// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>
#include <array>
#include <exception>

#include "engine/shape.h"
#include "form/commands.h"
#include "engine/texts.h"
#include "files/waitcursor.h"
#include "messages/catalogue.h"
#include "report/lineprinter.h"

namespace corvane {
namespace {

// A title longer than this many lines of the page is cut.
constexpr int kTitleLines = 3;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString BoxText(const MainView& view, Box box) { return Text(view.boxText(box)); }
QString LabelText(const MainView& view, ResultLabel label) { return Text(view.labelText(label)); }

void PrintHeader(LinePrinter& out, MainView& view, const QString& sizeLabel) {
  out.setFont(ReportFont(12));
  out.endLine();
  out.endLine();
  out.printCentred(QStringLiteral("STEADY-STATE WATER-SURFACE PROFILE"));
  out.endLine();
  out.setFont(ReportFont(12, true));
  out.printCentredWrapped(Text(view.title()), kTitleLines);
  out.endLine();
  const QString date = ReportDate(QDate::currentDate());
  out.setFont(ReportFont(10));
  out.printCentred(date);
  out.endLine();
  out.printCentred(Text(std::string(UnitsHeading(CheckedUnits(view)))));
  out.endLine();
  out.endLine();

  // Three columns: an input at 35, a result or input at 65, and one more item in the next zone.
  // An item longer than the line is cut at the page's edge.
  const auto threeColumns = [&out](const QString& first, const QString& second, const QString& third) {
    out.tab(35);
    out.printWithin(first, out.pageWidth());
    out.zone();
    out.tab(65);
    out.printWithin(second, out.pageWidth());
    out.zone();
    out.printWithin(third, out.pageWidth());
    out.endLine();
  };
  threeColumns("Length = " + BoxText(view, Box::XL),
               "Normal Depth = " + LabelText(view, ResultLabel::NormalDepth),
               "XSec Area = " + LabelText(view, ResultLabel::NormalArea));
  threeColumns("Discharge = " + BoxText(view, Box::Q),
               "Critical Depth = " + LabelText(view, ResultLabel::CriticalDepth),
               "XSec Area = " + LabelText(view, ResultLabel::CriticalArea));
  threeColumns(sizeLabel + BoxText(view, Box::D),
               "Control Depth = " + BoxText(view, Box::YCont),
               "Control is " + LabelText(view, ResultLabel::Control));
  QString side;
  const std::optional<ChannelType> type = CheckedChannelType(view);
  if (type && HasSideRow(*type)) side = Text(std::string(FactsOf(*type).sideHeading)) + " = " + BoxText(view, Box::Slope);
  threeColumns("Manning's n = " + BoxText(view, Box::RN), "Invert Slope = " + BoxText(view, Box::SO),
               side);
  out.endLine();
}

// Where the heading row put each column of the table.
using ColumnStarts = std::array<double, kGridCols>;

void PrintHeadingLine(LinePrinter& out, const QString (&texts)[kGridCols], ColumnStarts& starts) {
  out.tab(28);
  for (int col = 0; col < kGridCols; ++col) {
    starts[col] = out.x();
    out.print(texts[col]);
    if (col + 1 < kGridCols) out.zone();
  }
  out.endLine();
}

// A cell that would run into the next column (a column's width short of its heading) or off the
// page is cut, so that every cell stays under its heading.
void PrintTableLine(LinePrinter& out, const QString (&texts)[kGridCols], const ColumnStarts& starts) {
  out.tab(28);
  for (int col = 0; col < kGridCols; ++col) {
    out.printWithin(texts[col], col + 1 < kGridCols ? starts[col + 1] - out.columnWidth() : out.pageWidth());
    if (col + 1 < kGridCols) out.zone();
  }
  out.endLine();
}

void PrintCopy(LinePrinter& out, MainView& view, const QString& sizeLabel) {
  PrintHeader(out, view, sizeLabel);
  const QString headings[kGridCols] = {"Distance", "Depth", "Energy", "Area", "Velocity", "Top", "F+M"};
  ColumnStarts starts{};
  PrintHeadingLine(out, headings, starts);
  view.processPendingEvents();
  for (int row = 1; row < kGridRows; ++row) {
    QString cells[kGridCols];
    for (int col = 0; col < kGridCols; ++col) cells[col] = Text(view.cellText(row, col));
    if (cells[0].isEmpty()) break;
    PrintTableLine(out, cells, starts);
    view.processPendingEvents();
  }
}

}  // namespace

QFont ReportFont(double pointSize, bool italic) {
  QFont font(QStringLiteral("Liberation Serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(pointSize);
  font.setItalic(italic);
  // Design widths, not widths rounded to the device's pixels: columns are counted in them.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QString ReportDate(const QDate& date) {
  return QLocale::system().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
}

bool PrintReport(MainView& view, QPagedPaintDevice& device, int copies, MessageId failure,
                 const DeviceChecks& checks) {
  if (copies < 1) copies = 1;
  WaitCursor hourglass(view);
  // Without a type the size is called a diameter, as for most shapes.
  const ChannelType sized = CheckedChannelType(view).value_or(ChannelType::Circular);
  const QString sizeLabel = Text(std::string(FactsOf(sized).sizeCaption)) + " = ";
  const auto fail = [&view, failure](const QString& systemText) {
    view.showMessage(WithSystemText(failure, systemText.toStdString()));
    return false;
  };

  QPainter painter;
  if (!painter.begin(&device)) {
    return fail(checks.startFailureText ? checks.startFailureText()
                                        : QStringLiteral("The document cannot be started."));
  }
  try {
    LinePrinter out(painter, device);
    for (int copy = 1; copy <= copies; ++copy) {
      // Each copy starts on a page of its own; no page is started after the last one.
      if (copy > 1) out.newPage();
      PrintCopy(out, view, sizeLabel);
    }
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
    painter.end();
    return false;
  }
  const bool ended = painter.end();
  if (!ended || (checks.failedWhileSending && checks.failedWhileSending()))
    return fail(QStringLiteral("The printer reported an error while the document was sent."));
  return true;
}

}  // namespace corvane
