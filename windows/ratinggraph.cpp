// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ratinggraph.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>

#include "engine/texts.h"
#include "windows/drawing.h"
#include "engine/format.h"
#include "report/longsectiondrawing.h"

namespace corvane::windows {
namespace {

// The curve through the rows that have the depth, broken where a row has none. A row beyond a
// conduit's full-flow capacity has no normal depth of its own (the crown stands in for it), so
// with beyondCapacity false the normal-depth curve stops at the capacity.
QPainterPath CurvePath(const Axes& axes, const RatingCurve& curve, std::optional<float> RatingRow::*depth,
                       bool beyondCapacity = true) {
  QPainterPath path;
  bool open = false;
  for (const RatingRow& row : curve.rows) {
    const auto& y = row.*depth;
    if (!y || (!beyondCapacity && row.note)) {
      open = false;
      continue;
    }
    const QPointF p = axes.map(row.dischargeValue, *y);
    if (open)
      path.lineTo(p);
    else
      path.moveTo(p);
    open = true;
  }
  return path;
}

}  // namespace

void DrawRatingGraph(QPainter& painter, const QRectF& rect, const RatingCurve& curve) {
  double q0 = 0, q1 = 1, yMax = 0;
  if (!curve.rows.empty()) {
    q0 = curve.rows.front().dischargeValue;
    q1 = curve.rows.back().dischargeValue;
  }
  for (const RatingRow& row : curve.rows) {
    if (row.normalDepth) yMax = std::max<double>(yMax, *row.normalDepth);
    if (row.criticalDepth) yMax = std::max<double>(yMax, *row.criticalDepth);
  }
  if (curve.crown) yMax = std::max<double>(yMax, *curve.crown);
  if (!(yMax > 0)) yMax = 1;
  if (!(q1 > q0)) q1 = q0 + 1;
  painter.save();
  const UnitSystem units = curve.channel.units;
  const Axes axes = DrawAxes(painter, LegendRow(painter, rect), q0, q1, 0, yMax * 1.05,
                             QStringLiteral("Discharge, ") + QString::fromUtf8(DischargeUnit(units).data()),
                             QStringLiteral("Depth, ") + QString::fromUtf8(LengthUnit(units).data()));
  painter.setClipRect(axes.plot);
  const QPen normal = PenOf(painter, Quantity::NormalDepth);
  const QPen critical = PenOf(painter, Quantity::CriticalDepth);
  const QPen crown = PenOf(painter, Quantity::Crown);
  painter.setBrush(Qt::NoBrush);
  std::vector<std::pair<QPen, QString>> legend;
  if (curve.crown) {
    painter.setPen(crown);
    painter.drawLine(axes.map(axes.x0, *curve.crown), axes.map(axes.x1, *curve.crown));
    legend.emplace_back(crown, QStringLiteral("Crown"));
  }
  if (curve.capacity && *curve.capacity >= axes.x0 && *curve.capacity <= axes.x1) {
    // Beyond it the conduit flows full: the normal-depth curve ends there.
    // A station-like mark in the ink of the markers, apart from every depth's look.
    const QPen capacity = PenMm(painter, 0.35, QColor(0x20, 0x20, 0x20), Qt::DashLine);
    painter.setPen(capacity);
    painter.drawLine(axes.map(*curve.capacity, axes.y0), axes.map(*curve.capacity, axes.y1));
    legend.emplace_back(capacity, QStringLiteral("Full-flow capacity, ") +
                                      QString::fromStdString(FormatMeasure(*curve.capacity, units)) + QLatin1Char(' ') +
                                      QString::fromUtf8(DischargeUnit(units).data()));
  }
  painter.setPen(critical);
  painter.drawPath(CurvePath(axes, curve, &RatingRow::criticalDepth));
  painter.setPen(normal);
  painter.drawPath(CurvePath(axes, curve, &RatingRow::normalDepth, false));
  legend.insert(legend.begin(), {critical, QStringLiteral("Critical depth")});
  legend.insert(legend.begin(), {normal, QStringLiteral("Normal depth")});
  painter.setClipping(false);
  DrawLegend(painter, rect, legend);
  painter.restore();
}

}  // namespace corvane::windows
