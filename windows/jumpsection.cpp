// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/jumpsection.h"

#include <QColor>
#include <algorithm>

#include "engine/format.h"
#include "engine/shape.h"
#include "report/longsectiondrawing.h"

namespace corvane::windows {
namespace {

// The stretch of a traced profile between two stations, as depths above the invert.
std::vector<QPointF> Stretch(const TracedProfile& p, double from, double to) {
  std::vector<QPointF> out;
  for (const SurfacePoint& q : p.points)
    if (q.station >= from && q.station <= to) out.emplace_back(q.station, q.depth);
  return out;
}

SectionLine Level(Quantity quantity, const QString& name, double depth, double length) {
  return LineOf(quantity, name, {QPointF(0, depth), QPointF(length, depth)});
}

}  // namespace

LongSectionPicture JumpPicture(const JumpResult& r) {
  LongSectionPicture picture;
  if (r.refusal || r.supercritical.points.empty() || r.subcritical.points.empty()) return picture;
  const double L = r.channel.length;
  picture.length = L;
  picture.invertSlope = r.channel.invertSlope;
  picture.unit = QString::fromLatin1(LengthUnit(r.channel.units));

  SectionLine water = LineOf(Quantity::WaterSurface, QStringLiteral("Water surface"), {});
  // The stretches the flow does not take: the surface's colour, light and broken.
  SectionLine other{QStringLiteral("Profile not reached"), {}, LookOf(Quantity::WaterSurface).colour.lighter(150),
                    SectionLine::Style::Dashed, 0.25, false};
  SectionLine otherToo = other;
  otherToo.name.clear();  // one key for both stretches
  switch (r.outcome) {
    case JumpOutcome::Jump: {
      const HydraulicJump& j = *r.jump;
      water.depths = Stretch(r.supercritical, 0, j.station);
      water.depths.emplace_back(j.station, j.depthBefore);
      water.depths.emplace_back(j.station, j.depthAfter);
      for (const QPointF& p : Stretch(r.subcritical, j.station, L)) water.depths.push_back(p);
      other.depths = Stretch(r.supercritical, j.station, L);
      otherToo.depths = Stretch(r.subcritical, 0, j.station);
      picture.caption = QStringLiteral("Jump at ") + QString::fromStdString(FormatMeasure(j.station, r.channel.units)) + " " +
                        picture.unit + QStringLiteral(" from the upstream end");
      picture.markers.push_back({j.station, QStringLiteral("Jump"), true});
      if (j.station + j.length <= L)
        picture.markers.push_back({j.station + j.length, QStringLiteral("End (approximate)"), false, true});
      else
        picture.caption += QStringLiteral("; its roller runs past the downstream end");
      break;
    }
    case JumpOutcome::SweptOut:
      water.depths = Stretch(r.supercritical, 0, L);
      other.depths = Stretch(r.subcritical, 0, L);
      picture.caption = QStringLiteral("Swept out: no jump in the channel");
      break;
    case JumpOutcome::Drowned:
      water.depths = Stretch(r.subcritical, 0, L);
      other.depths = Stretch(r.supercritical, 0, L);
      picture.caption = QStringLiteral("Drowned: the tailwater submerges the gate");
      break;
  }
  picture.lines.push_back(water);
  if (other.depths.size() >= 2) picture.lines.push_back(other);
  if (otherToo.depths.size() >= 2) picture.lines.push_back(otherToo);
  picture.lines.push_back(Level(Quantity::CriticalDepth, QStringLiteral("Critical depth"), r.criticalDepth, L));
  if (r.normalDepth)
    picture.lines.push_back(Level(Quantity::NormalDepth, QStringLiteral("Normal depth"), *r.normalDepth, L));
  if (r.crown) picture.crown = *r.crown;
  // The gate: a plate with its lip at the upstream depth, drawn just inside the upstream end so
  // that the frame's edge does not hide it.
  const double lip = r.upstreamDepth, top = std::max(lip + 0.5 * r.criticalDepth, 1.2 * r.criticalDepth);
  const double plate = 0.012 * L;
  picture.lines.push_back(SectionLine{QStringLiteral("Gate"),
                                      {QPointF(plate, top), QPointF(plate, lip), QPointF(2 * plate, lip),
                                       QPointF(2 * plate, top), QPointF(plate, top)},
                                      Qt::black, SectionLine::Style::Solid, 0.7, false});
  return picture;
}

void DrawJumpSection(QPainter& painter, const QRectF& rect, const JumpResult& result) {
  if (result.refusal || result.supercritical.points.empty()) return;
  PaintLongSection(painter, rect, JumpPicture(result));
}

}  // namespace corvane::windows
