// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>
#include <exception>
#include <vector>

#include "files/reportlines.h"
#include "files/waitcursor.h"
#include "messages/catalogue.h"
#include "report/lineprinter.h"

namespace corvane {
namespace {

// Prints a view's report as lines of text on a paged device. PrintReport opens the painter and
// runs one LinePrinter through all the copies; PrintCopy builds the report's lines anew for each
// copy and hands them in order to PrintLine, which turns each into font, tab and print calls.
// Column positions measured from a heading line carry over to the lines after it within the same
// copy, so the order of lines matters.
QString Text(const std::string& s) { return QString::fromStdString(s); }

void PrintLine(LinePrinter& out, const ReportLine& line, std::vector<double>& columnStarts) {
  out.setFont(ReportFont(line.points, line.italic));
  if (line.centred) {
    const QString text = line.items.empty() ? QString() : Text(line.items.front().text);
    if (line.wrapLines > 1) out.printCentredWrapped(text, line.wrapLines);
    else out.printCentred(text);
    out.endLine();
    return;
  }
  // A line of headings sets the columns that the lines below it keep to.
  const bool heading = !line.items.empty() && line.items.front().fit == ReportFit::Whole;
  // Only the first item's fit makes a line a heading. The old starts are dropped here and new ones
  // recorded after each item's tab, so entry i belongs to item i as long as the heading's items
  // are all Whole.
  if (heading) columnStarts.clear();
  for (std::size_t i = 0; i < line.items.size(); ++i) {
    const ReportItem& item = line.items[i];
    if (item.tab > 0) out.tab(item.tab);
    const QString text = Text(item.text);
    switch (item.fit) {
      case ReportFit::Whole:
        if (heading) columnStarts.push_back(out.x());
        out.print(text);
        break;
      case ReportFit::PageEdge:
        out.printWithin(text, out.pageWidth());
        break;
      case ReportFit::Column:
        // An item may run up to one column width short of the next heading's start. With starts 0,
        // 100 and 180 and a column width of 6, item 1 must fit before 174; item 2 has no next
        // start and may run to the page width.
        out.printWithin(text, i + 1 < columnStarts.size() ? columnStarts[i + 1] - out.columnWidth()
                                                          : out.pageWidth());
        break;
    }
    if (item.zone) out.zone();
  }
  out.endLine();
}

void PrintCopy(LinePrinter& out, MainView& view) {
  std::vector<double> columnStarts;
  for (const ReportLine& line : ReportLines(view, ReportDate(QDate::currentDate()).toStdString())) {
    PrintLine(out, line, columnStarts);
    if (line.tableRow) view.processPendingEvents();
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
  // Returns false so that a failing path can show the message and leave in one statement.
  const auto fail = [&view, failure](const QString& systemText) {
    view.showMessage(WithSystemText(failure, systemText.toStdString()));
    return false;
  };

  QPainter painter;
  if (!painter.begin(&device)) {
    // An empty std::function throws when called, so both checks are tested before use.
    return fail(checks.startFailureText ? checks.startFailureText()
                                        : QStringLiteral("The document cannot be started."));
  }
  try {
    LinePrinter out(painter, device);
    for (int copy = 1; copy <= copies; ++copy) {
      // Each copy starts on a page of its own; no page is started after the last one.
      if (copy > 1) out.newPage();
      PrintCopy(out, view);
    }
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
    painter.end();
    return false;
  }
  const bool ended = painter.end();
  // Asked only after the painter has ended, so that errors from finishing the document count too.
  if (!ended || (checks.failedWhileSending && checks.failedWhileSending()))
    return fail(QStringLiteral("The printer reported an error while the document was sent."));
  return true;
}

}  // namespace corvane
