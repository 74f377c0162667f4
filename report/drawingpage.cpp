// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/drawingpage.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "engine/shape.h"
#include "engine/format.h"
#include "engine/texts.h"
#include "files/reportlines.h"
#include "report/reportpdf.h"

namespace corvane {
namespace {

// Lays out one printed page from top to bottom: a bold title, the lines of the case, the drawing,
// then the foot lines. PaintDrawingPage carries a running y downwards and hands what is left below
// the drawing to PaintFoot. CaseLines builds text suited to the heading, and WithinReportMargins
// gives a rectangle suited to the area. Line heights are measured on the painter's own device, so
// the layout follows its resolution.
QFont PageFont(double points, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A table row's cells share the width equally; a cell wider than its column (a heading with its
// unit, a row's message) wraps within it, and the row takes the height of its tallest cell.
void PaintFoot(QPainter& painter, const QRectF& area, double y, const QStringList& foot) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double line = metrics.height();
  const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
  painter.setPen(Qt::black);
  for (qsizetype i = 0; i < foot.size(); ++i) {
    const QStringList cells = foot[i].split(QLatin1Char('\t'));
    const double w = area.width() / static_cast<double>(cells.size());
    const int flags = cells.size() > 1 ? Qt::AlignHCenter | Qt::TextWordWrap : Qt::AlignLeft;
    double height = line;
    if (cells.size() > 1)
      for (const QString& cell : cells)
        height = std::max(height, metrics.boundingRect(QRectF(0, 0, w - gap, 1e6), flags, cell).height());
    if (y + height + line > area.bottom() && i + 1 < foot.size()) {
      painter.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft,
                       QStringLiteral("... %1 more lines: Export CSV writes them all.").arg(foot.size() - i));
      return;
    }
    for (qsizetype c = 0; c < cells.size(); ++c)
      painter.drawText(QRectF(area.left() + static_cast<double>(c) * w + gap / 2, y, w - gap, height), flags,
                       cells[c]);
    y += height;
  }
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QStringList CaseLines(const std::string& title, const ChannelProblem& c, bool withFlow) {
  QStringList lines;
  for (const std::string& line : CaseHeading(title, c, withFlow)) lines << Q(line);
  return lines;
}

QRectF WithinReportMargins(const QPagedPaintDevice& device) {
  const QPageLayout layout = device.pageLayout();
  const QMarginsF own = layout.margins(QPageLayout::Point);
  const double px = device.logicalDpiX() / 72.0, py = device.logicalDpiY() / 72.0;
  // A device margin wider than the report's own gives zero here, so the rectangle is not enlarged.
  const auto more = [](double margin) { return std::max(0.0, kReportMarginPoints - margin); };
  const QRectF paint(0, 0, device.width(), device.height());
  // The paint rectangle already starts inside the device's margins, so just the shortfall is
  // trimmed. A margin 10 points short costs 10 * 600 / 72 = 83 pixels at 600 dpi.
  return paint.adjusted(more(own.left()) * px, more(own.top()) * py, -more(own.right()) * px,
                        -more(own.bottom()) * py);
}

void PaintDrawingPage(QPainter& painter, const QRectF& area, const PageHeading& heading,
                      const std::function<void(QPainter&, const QRectF&)>& drawing, const QStringList& foot) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  const QFont bold = PageFont(12, true), font = PageFont(9);
  painter.setFont(bold);
  const double titleLine = QFontMetricsF(bold, painter.device()).height();
  double y = area.top();
  painter.drawText(QRectF(area.left(), y, area.width(), titleLine), Qt::AlignHCenter, heading.title);
  y += titleLine * 1.4;
  painter.setFont(font);
  const QFontMetricsF metrics(font, painter.device());
  const double line = metrics.height();
  for (const QString& s : heading.lines) {
    // A line of the page at most (a channel's title may be as long as a profile file holds): cut
    // before it is measured, so that a huge one costs no more than a long one.
    const QString shown = metrics.elidedText(s.left(2048), Qt::ElideRight, area.width());
    painter.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignHCenter, shown);
    y += line;
  }
  y += line;
  const double footHeight = line * static_cast<double>(foot.size() + 1);
  const double drawingHeight = std::max(std::min(area.width() * 0.7, area.bottom() - y - footHeight), line * 4);
  if (drawing) {
    // The inner save keeps the drawing's font, clip and transform from reaching the foot, which
    // reads the painter's font.
    painter.save();
    drawing(painter, QRectF(area.left(), y, area.width(), drawingHeight));
    painter.restore();
  }
  PaintFoot(painter, area, y + drawingHeight + line, foot);
  painter.restore();
}

}  // namespace corvane
