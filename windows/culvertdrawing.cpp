// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/culvertdrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/format.h"
#include "engine/texts.h"
#include "report/longsectiondrawing.h"
#include "windows/drawing.h"

namespace corvane::windows {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The control curves' own looks, apart from every depth's: inlet blue, outlet red, both broken;
// the controlling headwater drawn over them as the water surface is drawn.
const QColor kInletColour(0x00, 0x00, 0xC0);
const QColor kOutletColour(0xC0, 0x00, 0x00);
const QColor kCrestColour(0x6B, 0x4A, 0x20);
const QColor kRoadFill(0xD8, 0xC8, 0xA8);
const QColor kInk(0x20, 0x20, 0x20);

struct Span {
  double lo = INFINITY, hi = -INFINITY;
  void add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool empty() const { return !(hi >= lo); }
  // A drawing needs some height: a single value gets a unit around it.
  void widen(double pad) {
    if (empty()) lo = 0, hi = 1;
    if (hi - lo < 1e-9) lo -= 0.5, hi += 0.5;
    const double d = (hi - lo) * pad;
    lo -= d;
    hi += d;
  }
};

// A curve through the rows that have the value, broken at those that have none.
QPainterPath CurveThrough(const Axes& axes, const std::vector<CulvertRow>& rows,
                          const std::function<std::optional<double>(const CulvertRow&)>& value) {
  QPainterPath path;
  bool open = false;
  for (const CulvertRow& row : rows) {
    const std::optional<double> y = row.computed() ? value(row) : std::nullopt;
    if (!y) {
      open = false;
      continue;
    }
    const QPointF p = axes.map(row.totalDischarge, *y);
    if (open) path.lineTo(p);
    else path.moveTo(p);
    open = true;
  }
  return path;
}

void Caption(QPainter& painter, QRectF& rect, const QString& text) {
  const QFontMetricsF fm(painter.font(), painter.device());
  const double line = fm.height();
  painter.setPen(Qt::black);
  painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
                   fm.elidedText(text, Qt::ElideRight, rect.width()));
  rect.setTop(rect.top() + line * 1.2);
}

}  // namespace

void DrawCulvertPerformance(QPainter& painter, const QRectF& rect, const CulvertResult& result) {
  const CulvertInputs& in = result.inputs;
  Span qs, zs;
  for (const CulvertRow& row : result.rows) {
    if (!row.computed()) continue;
    qs.add(row.totalDischarge);
    zs.add(row.headwaterElevation);
    zs.add(in.inletInvert + row.inletControlDepth);
    if (row.outletControlDepth) zs.add(in.inletInvert + *row.outletControlDepth);
  }
  if (qs.empty()) return;
  zs.add(in.inletInvert);
  if (in.roadway) zs.add(in.roadway->crest);
  if (qs.hi - qs.lo < 1e-12) qs.lo = 0;
  zs.widen(0.04);
  painter.save();
  QRectF area = rect;
  Caption(painter, area, QStringLiteral("Performance"));
  const UnitSystem units = in.units;
  const Axes axes = DrawAxes(painter, LegendRow(painter, area), qs.lo, qs.hi, zs.lo, zs.hi,
                             QStringLiteral("Total Discharge, ") + Q(DischargeUnit(units)),
                             QStringLiteral("Headwater Elevation, ") + Q(LengthUnit(units)));
  painter.setClipRect(axes.plot);
  painter.setBrush(Qt::NoBrush);
  Legend legend;
  const QPen inletPen = PenMm(painter, 0.45, kInletColour, Qt::DashLine);
  const QPen outletPen = PenMm(painter, 0.45, kOutletColour, Qt::DashDotLine);
  const QPen controlPen = PenOf(painter, Quantity::WaterSurface);
  if (in.roadway) {
    const QPen crest = PenMm(painter, 0.45, kCrestColour, Qt::SolidLine);
    painter.setPen(crest);
    painter.drawLine(axes.map(axes.x0, in.roadway->crest), axes.map(axes.x1, in.roadway->crest));
    legend.emplace_back(crest, QStringLiteral("Road crest"));
  }
  painter.setPen(inletPen);
  painter.drawPath(CurveThrough(axes, result.rows, [&in](const CulvertRow& r) {
    return std::optional<double>(in.inletInvert + r.inletControlDepth);
  }));
  painter.setPen(outletPen);
  painter.drawPath(CurveThrough(axes, result.rows, [&in](const CulvertRow& r) -> std::optional<double> {
    if (!r.outletControlDepth) return std::nullopt;
    return in.inletInvert + *r.outletControlDepth;
  }));
  painter.setPen(controlPen);
  painter.drawPath(CurveThrough(axes, result.rows, [](const CulvertRow& r) {
    return std::optional<double>(r.headwaterElevation);
  }));
  legend.insert(legend.begin(), {controlPen, QStringLiteral("Controlling")});
  legend.insert(legend.begin(), {outletPen, QStringLiteral("Outlet control")});
  legend.insert(legend.begin(), {inletPen, QStringLiteral("Inlet control")});
  if (result.designRow < result.rows.size() && result.rows[result.designRow].computed()) {
    const CulvertRow& d = result.rows[result.designRow];
    const QPointF p = axes.map(d.totalDischarge, d.headwaterElevation);
    const double r = 1.2 * PxPerMm(painter);
    painter.setPen(PenMm(painter, 0.35, kInk));
    painter.setBrush(kInk);
    painter.drawEllipse(p, r, r);
    painter.setBrush(Qt::NoBrush);
    const double line = QFontMetricsF(painter.font(), painter.device()).height();
    // The label inside the frame: left of a point near the right edge.
    const bool left = p.x() > axes.plot.center().x();
    const QRectF box = left ? QRectF(p.x() - r - line * 8, p.y() - line * 1.2, line * 8, line)
                            : QRectF(p.x() + r, p.y() - line * 1.2, line * 8, line);
    painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QStringLiteral("Design"));
  }
  painter.setClipping(false);
  DrawLegend(painter, area, legend);
  painter.restore();
}

void DrawCulvertBarrel(QPainter& painter, const QRectF& rect, const CulvertResult& result, std::size_t index) {
  if (index >= result.rows.size()) return;
  const CulvertRow& row = result.rows[index];
  const CulvertInputs& in = result.inputs;
  if (!row.computed()) {
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Not computed at ") + Q(FormatFixed2(row.totalDischarge)) + QLatin1Char(' ') +
                         Q(DischargeUnit(in.units)) + QStringLiteral(": ") + Q(row.message->title));
    painter.restore();
    return;
  }
  const double L = in.length, rise = result.rise > 0 ? result.rise : BarrelRise(in);
  if (!(L > 0)) return;
  const auto invert = [&in, L](double x) { return in.inletInvert + (in.outletInvert - in.inletInvert) * x / L; };
  // The pool upstream of the inlet and the tailwater below the outlet, a fifth of the barrel each.
  const double reach = 0.2 * L;
  const double tailwater = in.outletInvert + row.tailwaterDepth;
  Span zs;
  zs.add(in.inletInvert);
  zs.add(in.outletInvert);
  zs.add(in.inletInvert + rise);
  zs.add(in.outletInvert + rise);
  zs.add(row.headwaterElevation);
  zs.add(tailwater);
  if (in.roadway) zs.add(in.roadway->crest);
  for (const BarrelPoint& p : row.profile) {
    zs.add(invert(p.station) + p.head);
    zs.add(invert(p.station) + p.energy);
  }
  zs.widen(0.06);

  painter.save();
  QRectF area = rect;
  const QString q = Q(FormatFixed2(row.totalDischarge)) + QLatin1Char(' ') + Q(DischargeUnit(in.units));
  Caption(painter, area, QStringLiteral("Barrel at ") + q + QStringLiteral(": ") + QString::fromStdString(row.flowType));
  const QString unit = Q(LengthUnit(in.units));
  const Axes axes = DrawAxes(painter, LegendRow(painter, area), -reach, L + reach, zs.lo, zs.hi,
                             QStringLiteral("Station from the inlet, ") + unit, QStringLiteral("Elevation, ") + unit);
  painter.setClipRect(axes.plot);
  const auto at = [&axes](double x, double z) { return axes.map(x, z); };
  const QColor water = WaterFill();
  Legend legend;

  // The road's fill between the crown and the crest, over the stretch where the crest stands above
  // the crown; the water over the crest.
  if (in.roadway) {
    const double crest = in.roadway->crest, c0 = invert(0) + rise, cL = invert(L) + rise;
    const auto crown = [&](double x) { return c0 + (cL - c0) * x / L; };
    double from = 0, to = L;
    if (c0 >= crest && cL >= crest) {
      to = -1;
    } else if (c0 >= crest || cL >= crest) {
      const double passes = L * (crest - c0) / (cL - c0);
      (c0 < crest ? to : from) = passes;
    }
    painter.setPen(Qt::NoPen);
    if (to > from) {
      painter.setBrush(kRoadFill);
      painter.drawPolygon(QPolygonF{at(from, crest), at(to, crest), at(to, crown(to)), at(from, crown(from))});
    }
    if (row.headwaterElevation > crest) {
      painter.setBrush(water);
      painter.drawRect(QRectF(at(0, row.headwaterElevation), at(L, crest)));
    }
  }
  // Water: the pool, the barrel up to its crown, the tailwater.
  painter.setPen(Qt::NoPen);
  painter.setBrush(water);
  painter.drawRect(QRectF(at(-reach, row.headwaterElevation), at(0, in.inletInvert)));
  if (row.tailwaterDepth > 0) painter.drawRect(QRectF(at(L, tailwater), at(L + reach, in.outletInvert)));
  if (row.profile.size() >= 2) {
    QPolygonF fill;
    for (const BarrelPoint& p : row.profile) fill << at(p.station, invert(p.station) + std::min(p.head, rise));
    for (auto p = row.profile.rbegin(); p != row.profile.rend(); ++p) fill << at(p->station, invert(p->station));
    painter.drawPolygon(fill);
  }
  painter.setBrush(Qt::NoBrush);

  const QPen bed = PenOf(painter, Quantity::Invert), crown = PenOf(painter, Quantity::Crown);
  painter.setPen(bed);
  painter.drawPolyline(QPolygonF{at(-reach, in.inletInvert), at(0, in.inletInvert), at(L, in.outletInvert),
                                 at(L + reach, in.outletInvert)});
  legend.emplace_back(bed, QStringLiteral("Invert"));
  painter.setPen(crown);
  painter.drawLine(at(0, in.inletInvert + rise), at(L, in.outletInvert + rise));
  legend.emplace_back(crown, QStringLiteral("Crown"));
  painter.setPen(PenMm(painter, 0.35, kInk));
  painter.drawLine(at(0, in.inletInvert), at(0, in.inletInvert + rise));
  painter.drawLine(at(L, in.outletInvert), at(L, in.outletInvert + rise));
  if (in.roadway) {
    const QPen crest = PenMm(painter, 0.45, kCrestColour);
    painter.setPen(crest);
    painter.drawLine(at(0, in.roadway->crest), at(L, in.roadway->crest));
    legend.emplace_back(crest, QStringLiteral("Road crest"));
  }

  const QPen surface = PenOf(painter, Quantity::WaterSurface), energy = PenOf(painter, Quantity::EnergyLine);
  painter.setPen(surface);
  painter.drawLine(at(-reach, row.headwaterElevation), at(0, row.headwaterElevation));
  if (row.tailwaterDepth > 0) painter.drawLine(at(L, tailwater), at(L + reach, tailwater));
  QPolygonF hgl, el;
  for (const BarrelPoint& p : row.profile) {
    hgl << at(p.station, invert(p.station) + p.head);
    el << at(p.station, invert(p.station) + p.energy);
  }
  painter.drawPolyline(hgl);
  legend.emplace_back(surface, QStringLiteral("Water surface"));
  painter.setPen(energy);
  painter.drawPolyline(el);
  legend.emplace_back(energy, QStringLiteral("Energy line"));

  painter.setClipping(false);
  const double line = QFontMetricsF(painter.font(), painter.device()).height();
  painter.setPen(Qt::black);
  const QPointF pool = at(-reach, row.headwaterElevation);
  painter.drawText(QRectF(pool.x() + line * 0.2, pool.y() - line * 1.1, axes.plot.width() / 2, line),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Headwater"));
  if (row.tailwaterDepth > 0) {
    const QPointF tw = at(L + reach, tailwater);
    painter.drawText(QRectF(tw.x() - axes.plot.width() / 2 - line * 0.2, tw.y() - line * 1.1, axes.plot.width() / 2, line),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tailwater"));
  }
  DrawLegend(painter, area, legend);
  painter.restore();
}

void DrawCulvert(QPainter& painter, const QRectF& rect, const CulvertResult& result, std::size_t row) {
  const bool wide = rect.width() >= rect.height() * 1.6;
  const double gap = QFontMetricsF(painter.font(), painter.device()).height();
  QRectF first = rect, second = rect;
  if (wide) {
    first.setWidth((rect.width() - gap) / 2);
    second.setLeft(first.right() + gap);
  } else {
    first.setHeight((rect.height() - gap) / 2);
    second.setTop(first.bottom() + gap);
  }
  DrawCulvertPerformance(painter, first, result);
  DrawCulvertBarrel(painter, second, result, row);
}

void PaintTable(QPainter& painter, const QRectF& rect, const PaintedTable& table) {
  const qsizetype columns = table.headings.size();
  if (columns == 0 || rect.isEmpty()) return;
  painter.save();
  QFont font = painter.font();
  std::vector<double> widths(static_cast<std::size_t>(columns));
  // Each column as wide as its widest cell or its heading's longest word; the font shrinks until
  // they fit side by side.
  for (double points = 7; points >= 4; points -= 0.5) {
    font.setPointSizeF(points);
    const QFontMetricsF fm(font, painter.device());
    double total = 0;
    for (qsizetype c = 0; c < columns; ++c) {
      double w = 0;
      for (const QString& word : table.headings[c].split(QRegularExpression(QStringLiteral("[ \n]"))))
        w = std::max(w, fm.horizontalAdvance(word));
      for (const QStringList& row : table.rows)
        if (c < row.size()) w = std::max(w, fm.horizontalAdvance(row[c]));
      widths[static_cast<std::size_t>(c)] = w + fm.averageCharWidth() * 1.5;
      total += widths[static_cast<std::size_t>(c)];
    }
    if (total <= rect.width() || points <= 4) {
      // What is left over is shared out evenly.
      const double extra = std::max(0.0, rect.width() - total) / static_cast<double>(columns);
      for (double& w : widths) w += extra;
      break;
    }
  }
  painter.setFont(font);
  const QFontMetricsF fm(font, painter.device());
  const double line = fm.height();
  double headingLines = 1;
  for (qsizetype c = 0; c < columns; ++c) {
    const QRectF need = fm.boundingRect(QRectF(0, 0, widths[static_cast<std::size_t>(c)], line * 10),
                                        Qt::AlignHCenter | Qt::TextWordWrap, table.headings[c]);
    headingLines = std::max(headingLines, std::ceil(need.height() / line - 1e-6));
  }
  double y = rect.top();
  const auto cellRect = [&](qsizetype c, double top, double height) {
    double x = rect.left();
    for (qsizetype i = 0; i < c; ++i) x += widths[static_cast<std::size_t>(i)];
    return QRectF(x, top, widths[static_cast<std::size_t>(c)], height);
  };
  painter.setPen(Qt::black);
  for (qsizetype c = 0; c < columns; ++c)
    painter.drawText(cellRect(c, y, line * headingLines), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                     table.headings[c]);
  y += line * headingLines;
  painter.setPen(PenMm(painter, 0.25, Qt::black));
  painter.drawLine(QPointF(rect.left(), y + line * 0.1), QPointF(rect.right(), y + line * 0.1));
  y += line * 0.2;
  const QColor grey(0x80, 0x80, 0x80);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (y + 2 * line > rect.bottom() && r + 1 < table.rows.size()) {
      painter.setPen(Qt::black);
      painter.drawText(QRectF(rect.left(), y, rect.width(), line), Qt::AlignLeft,
                       QStringLiteral("... %1 more lines: Export CSV writes them all.").arg(table.rows.size() - r));
      break;
    }
    const QStringList& cells = table.rows[r];
    for (qsizetype c = 0; c < columns && c < cells.size(); ++c) {
      const bool isGrey = r < table.grey.size() && static_cast<std::size_t>(c) < table.grey[r].size() &&
                          table.grey[r][static_cast<std::size_t>(c)];
      painter.setPen(isGrey ? grey : QColor(Qt::black));
      painter.drawText(cellRect(c, y, line), Qt::AlignHCenter | Qt::AlignVCenter, cells[c]);
    }
    y += line;
  }
  painter.restore();
}

}  // namespace corvane::windows
