// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/drawing.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/shape.h"
#include "messages/catalogue.h"
#include "windows/saveimage.h"
#include "report/imagebytes.h"
#include "widgets/platform.h"

namespace corvane::windows {

double PxPerMm(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  return device ? device->logicalDpiX() / 25.4 : 96 / 25.4;
}

QPen PenMm(const QPainter& painter, double mm, const QColor& color, Qt::PenStyle style) {
  QPen pen(color, std::max(mm, kThinnestLineMm) * PxPerMm(painter), style, Qt::FlatCap, Qt::MiterJoin);
  // Cosmetic zero-width pens would be one device pixel: far under 0.25 mm at printer resolution.
  pen.setCosmetic(false);
  return pen;
}

QPen PenOf(const QPainter& painter, Quantity quantity) {
  const LineLook look = LookOf(quantity);
  return PenMm(painter, look.widthMm, look.colour, PenStyleOf(look.style));
}

std::vector<double> NiceTicks(double lo, double hi, int count) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return {lo};
  const double raw = (hi - lo) / std::max(count, 1);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * mag;
    if (step >= raw) break;
  }
  std::vector<double> ticks;
  for (double t = std::floor(lo / step) * step; t <= hi + step * 1e-9 && ticks.size() < 100; t += step)
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  if (ticks.empty() || ticks.back() < hi - step * 1e-9) ticks.push_back(ticks.empty() ? lo : ticks.back() + step);
  return ticks;
}

QString TickText(double value, double step) {
  const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  return QString::number(value, 'f', decimals);
}

QPointF Axes::map(double x, double y) const {
  const double fx = x1 > x0 ? (x - x0) / (x1 - x0) : 0;
  const double fy = y1 > y0 ? (y - y0) / (y1 - y0) : 0;
  return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

Axes DrawAxes(QPainter& painter, const QRectF& rect, double x0, double x1, double y0, double y1,
              const QString& xTitle, const QString& yTitle) {
  const QFontMetricsF fm(painter.font(), painter.device());
  const double line = fm.height();
  const std::vector<double> xt = NiceTicks(x0, x1, 8), yt = NiceTicks(y0, y1, 6);
  Axes a;
  a.x0 = xt.front();
  a.x1 = xt.back();
  a.y0 = yt.front();
  a.y1 = yt.back();
  a.xStep = xt.size() > 1 ? xt[1] - xt[0] : 1;
  a.yStep = yt.size() > 1 ? yt[1] - yt[0] : 1;
  double labelWidth = 0;
  for (double t : yt) labelWidth = std::max(labelWidth, fm.horizontalAdvance(TickText(t, a.yStep)));
  a.plot = rect.adjusted(line * 1.6 + labelWidth, line * 0.8, -fm.horizontalAdvance(TickText(a.x1, a.xStep)) / 2 - line,
                         -line * 2.8);

  const QPen grid = PenMm(painter, 0.25, QColor(200, 200, 200));
  const QPen frame = PenMm(painter, 0.35, Qt::black);
  painter.setPen(grid);
  for (double t : xt) painter.drawLine(a.map(t, a.y0), a.map(t, a.y1));
  for (double t : yt) painter.drawLine(a.map(a.x0, t), a.map(a.x1, t));
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(a.plot);
  painter.setPen(Qt::black);
  for (double t : xt) {
    const QPointF p = a.map(t, a.y0);
    const QString s = TickText(t, a.xStep);
    painter.drawText(QRectF(p.x() - 50 * line, p.y() + line * 0.2, 100 * line, line), Qt::AlignHCenter | Qt::AlignTop, s);
  }
  for (double t : yt) {
    const QPointF p = a.map(a.x0, t);
    painter.drawText(QRectF(rect.left(), p.y() - line / 2, p.x() - rect.left() - line * 0.3, line),
                     Qt::AlignRight | Qt::AlignVCenter, TickText(t, a.yStep));
  }
  painter.drawText(QRectF(a.plot.left(), a.plot.bottom() + line * 1.4, a.plot.width(), line), Qt::AlignHCenter, xTitle);
  painter.save();
  painter.translate(rect.left() + line * 0.1, a.plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-a.plot.height() / 2, 0, a.plot.height(), line), Qt::AlignHCenter | Qt::AlignTop, yTitle);
  painter.restore();
  return a;
}

QRectF LegendRow(QPainter& painter, const QRectF& rect) {
  const double line = QFontMetricsF(painter.font(), painter.device()).height();
  return rect.adjusted(0, 0, 0, -line * 1.6);
}

void DrawLegend(QPainter& painter, const QRectF& rect, const Legend& entries) {
  const auto widthOf = [&entries](const QFontMetricsF& fm) {
    const double line = fm.height();
    double width = 0;
    for (const auto& e : entries) width += line * 4.1 + fm.horizontalAdvance(e.second) * 1.05 + 1;
    return width;
  };
  painter.save();
  // A narrow drawing gets a smaller font rather than a cut legend.
  QFont font = painter.font();
  const double natural = widthOf(QFontMetricsF(font, painter.device()));
  if (natural > rect.width() && font.pointSizeF() > 0) {
    font.setPointSizeF(std::max(4.0, font.pointSizeF() * rect.width() / natural));
    painter.setFont(font);
  }
  const QFontMetricsF fm(painter.font(), painter.device());
  const double line = fm.height(), sample = line * 2.5, gap = line * 1.2;
  const double width = widthOf(fm);
  double x = rect.center().x() - (width - gap) / 2;
  const double y = rect.bottom() - line * 1.2;
  for (const auto& [pen, text] : entries) {
    painter.setPen(pen);
    painter.drawLine(QPointF(x, y + line / 2), QPointF(x + sample, y + line / 2));
    x += sample + line * 0.4;
    painter.setPen(Qt::black);
    const double w = fm.horizontalAdvance(text) * 1.05 + 1;
    painter.drawText(QRectF(x, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += w + gap;
  }
  painter.restore();
}

QByteArray DrawingImage(const Drawing& drawing, const QSize& size, ImageFormat format, const QString& title) {
  if (size.isEmpty() || !drawing) return {};
  const QRectF rect(QPointF(0, 0), QSizeF(size));
  return PaintedImage(size, format, {title, {}, {}}, [&](QPainter& painter, bool svg) {
    if (!svg) painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(widgets::SansSerifFont(false));
    if (svg) painter.fillRect(rect, Qt::white);
    drawing(painter, rect);
  });
}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  if (m_drawing) {
    m_drawing(painter, QRectF(rect()));
  } else if (!m_note.isEmpty()) {
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_note);
  }
}

void SaveDrawingImage(QWidget* parent, const DrawingView& view, const QString& title, QString& lastName,
                      const widgets::FileDialogRunner& runner, MessageSink& sink) {
  const std::string error =
      SaveImageAs(parent, lastName, lastName, runner, [&view, &title](const QString& name, ImageFormat format) {
        return WriteImageFile(
            name, [&] { return DrawingImage(view.drawing(), view.size(), format, title); },
            "The drawing could not be made into an image.");
      });
  if (!error.empty()) sink.showMessage(WithSystemText(MessageId::ExportError, error));
}

}  // namespace corvane::windows
