#include "hydraulics/jumpsection.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "hydraulics/drawing.h"

namespace corvane::hydraulics {
namespace {

// The water surface of a traced profile between two stations.
QPainterPath SurfacePath(const Axes& axes, const TracedProfile& p, double from, double to,
                         const std::function<double(double)>& bed) {
  QPainterPath path;
  bool started = false;
  for (const SurfacePoint& q : p.points) {
    if (q.station < from || q.station > to) continue;
    const QPointF pt = axes.map(q.station, bed(q.station) + q.depth);
    if (started)
      path.lineTo(pt);
    else
      path.moveTo(pt);
    started = true;
  }
  return path;
}

}  // namespace

void DrawJumpSection(QPainter& painter, const QRectF& rect, const JumpResult& r) {
  if (r.refusal || r.supercritical.points.empty() || r.subcritical.points.empty()) return;
  const bool english = r.channel.units == UnitSystem::English;
  const double L = r.channel.length, S0 = r.channel.invertSlope;
  const auto bed = [L, S0](double x) { return S0 * (L - x); };

  double top = std::max(bed(0), bed(L)), bottom = std::min(bed(0), bed(L));
  for (const auto* p : {&r.supercritical, &r.subcritical})
    for (const SurfacePoint& q : p->points) top = std::max(top, bed(q.station) + q.depth);
  if (r.crown) top = std::max({top, bed(0) + *r.crown, bed(L) + *r.crown});
  if (r.normalDepth && *r.normalDepth < 3 * (top - bottom)) top = std::max(top, bed(0) + *r.normalDepth);
  const double span = top - bottom > 0 ? top - bottom : 1;

  painter.save();
  const QString unit = english ? QStringLiteral("ft") : QStringLiteral("m");
  const Axes axes = DrawAxes(painter, LegendRow(painter, rect), 0, L, bottom, top + 0.08 * span,
                             QStringLiteral("Station from the upstream end, ") + unit,
                             QStringLiteral("Elevation above the downstream invert, ") + unit);
  painter.setClipRect(axes.plot);
  painter.setBrush(Qt::NoBrush);

  const QPen bedPen = PenMm(painter, 0.7, Qt::black);
  const QPen crownPen = PenMm(painter, 0.35, Qt::black, Qt::DashLine);
  const QPen criticalPen = PenMm(painter, 0.35, QColor(192, 0, 0), Qt::DotLine);
  const QPen normalPen = PenMm(painter, 0.35, QColor(0, 128, 0), Qt::DashDotLine);
  const QPen waterPen = PenMm(painter, 0.5, QColor(0, 0, 160));
  const QPen notReachedPen = PenMm(painter, 0.25, QColor(0, 0, 160), Qt::DashLine);
  const QPen jumpPen = PenMm(painter, 0.7, QColor(0, 0, 160));

  auto parallel = [&](const QPen& pen, double depth) {
    painter.setPen(pen);
    painter.drawLine(axes.map(0, bed(0) + depth), axes.map(L, bed(L) + depth));
  };
  std::vector<std::pair<QPen, QString>> legend{{waterPen, QStringLiteral("Water surface")},
                                               {criticalPen, QStringLiteral("Critical depth")}};
  parallel(criticalPen, r.criticalDepth);
  if (r.normalDepth) {
    parallel(normalPen, *r.normalDepth);
    legend.emplace_back(normalPen, QStringLiteral("Normal depth"));
  }
  if (r.crown) {
    parallel(crownPen, *r.crown);
    legend.emplace_back(crownPen, QStringLiteral("Crown"));
  }
  painter.setPen(bedPen);
  painter.drawLine(axes.map(0, bed(0)), axes.map(L, bed(L)));
  legend.emplace_back(bedPen, QStringLiteral("Invert"));

  // The gate: its lip at the upstream depth.
  const double gateTop = r.upstreamDepth + std::max(0.5 * r.criticalDepth, 0.05 * span);
  painter.drawLine(axes.map(0, bed(0) + r.upstreamDepth), axes.map(0, bed(0) + gateTop));

  switch (r.outcome) {
    case JumpOutcome::Jump: {
      const HydraulicJump& j = *r.jump;
      painter.setPen(notReachedPen);
      painter.drawPath(SurfacePath(axes, r.supercritical, j.station, L, bed));
      painter.drawPath(SurfacePath(axes, r.subcritical, 0, j.station, bed));
      painter.setPen(waterPen);
      QPainterPath before = SurfacePath(axes, r.supercritical, 0, j.station, bed);
      before.lineTo(axes.map(j.station, bed(j.station) + j.depthBefore));
      painter.drawPath(before);
      QPainterPath after;
      after.moveTo(axes.map(j.station, bed(j.station) + j.depthAfter));
      after.connectPath(SurfacePath(axes, r.subcritical, j.station, L, bed));
      painter.drawPath(after);
      painter.setPen(jumpPen);
      painter.drawLine(axes.map(j.station, bed(j.station) + j.depthBefore),
                       axes.map(j.station, bed(j.station) + j.depthAfter));
      // The roller over its approximate length, bracketed above the surface.
      const double mark = bed(j.station) + j.depthAfter + 0.04 * span;
      const double end = std::min(L, j.station + j.length);
      painter.setPen(PenMm(painter, 0.35, Qt::black));
      painter.drawLine(axes.map(j.station, mark), axes.map(end, mark));
      painter.drawLine(axes.map(j.station, mark), axes.map(j.station, mark - 0.02 * span));
      painter.drawLine(axes.map(end, mark), axes.map(end, mark - 0.02 * span));
      const QPointF at = axes.map(j.station, mark + 0.02 * span);
      const QString text = QStringLiteral("Jump (length approximate)");
      const QFontMetricsF fm(painter.font(), painter.device());
      const double w = fm.horizontalAdvance(text) * 1.1;
      painter.drawText(QRectF(at.x() - w / 2, at.y() - fm.height(), w, fm.height()), Qt::AlignCenter, text);
      break;
    }
    case JumpOutcome::SweptOut:
      painter.setPen(notReachedPen);
      painter.drawPath(SurfacePath(axes, r.subcritical, 0, L, bed));
      painter.setPen(waterPen);
      painter.drawPath(SurfacePath(axes, r.supercritical, 0, L, bed));
      break;
    case JumpOutcome::Drowned:
      painter.setPen(notReachedPen);
      painter.drawPath(SurfacePath(axes, r.supercritical, 0, L, bed));
      painter.setPen(waterPen);
      painter.drawPath(SurfacePath(axes, r.subcritical, 0, L, bed));
      break;
  }
  legend.emplace_back(notReachedPen, QStringLiteral("Profile not reached"));
  painter.setClipping(false);
  DrawLegend(painter, rect, legend);
  painter.restore();
}

}  // namespace corvane::hydraulics
