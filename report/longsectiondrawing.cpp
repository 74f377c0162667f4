// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/longsectiondrawing.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "engine/crosssection.h"
#include "engine/format.h"
#include "engine/shape.h"
#include "report/imagebytes.h"

namespace corvane {
namespace {

constexpr double kMinPenMm = 0.25;  // the thinnest line on paper

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrid(0xC8, 0xC8, 0xC8);
const QColor kBed(0xD8, 0xC8, 0xA8);
const QColor kBedLine(0x6B, 0x4A, 0x20);
const QColor kWater(0xB8, 0xD8, 0xF4);
const QColor kSurface(0x00, 0x4C, 0xC0);
const QColor kEnergy(0xC0, 0x20, 0x20);
const QColor kNormal(0x00, 0x80, 0x30);
const QColor kCritical(0xA0, 0x00, 0xA0);

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Device pixels per millimetre, from the device the painter draws on.
double PxPerMm(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const int dpi = device ? device->logicalDpiX() : 96;
  return (dpi > 0 ? dpi : 96) / 25.4;
}

Qt::PenStyle PenStyle(SectionLine::Style style) {
  switch (style) {
    case SectionLine::Style::Solid: return Qt::SolidLine;
    case SectionLine::Style::Dashed: return Qt::DashLine;
    case SectionLine::Style::Dotted: return Qt::DotLine;
    case SectionLine::Style::DashDot: return Qt::DashDotLine;
  }
  return Qt::SolidLine;
}

QPen Pen(const QPainter& painter, const QColor& colour, double widthMm, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, std::max(widthMm, kMinPenMm) * PxPerMm(painter), style, Qt::FlatCap, Qt::RoundJoin);
  return pen;
}

QFont Font(const QPainter& painter, double points, bool bold = false) {
  QFont font = painter.font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A step of 1, 2 or 5 times a power of ten giving about the number of intervals wanted.
double NiceStep(double span, double intervals) {
  if (!(span > 0.0) || !(intervals >= 1.0)) return 1.0;
  const double raw = span / intervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

struct Range {
  double lo = 0.0, hi = 0.0;
  bool empty = true;
  void add(double v) {
    if (!std::isfinite(v)) return;
    if (empty) lo = hi = v, empty = false;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  void ensureSpan() {
    if (empty) lo = 0.0, hi = 1.0;
    if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
      const double pad = std::max(0.5, std::fabs(hi) * 0.05);
      lo -= pad;
      hi += pad;
    }
  }
};

// Tick labels with no more decimals than the step needs.
QString TickText(double value, double step) {
  const int decimals = step >= 1.0 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (std::fabs(value) < step * 1e-6) value = 0.0;
  return QString::number(value, 'f', decimals);
}

void DrawTextAt(QPainter& painter, const QPointF& anchor, const QString& text, Qt::Alignment align) {
  const QFontMetricsF fm(painter.font());
  const double w = fm.horizontalAdvance(text), h = fm.height();
  double x = anchor.x(), y = anchor.y();
  if (align & Qt::AlignHCenter) x -= w / 2;
  else if (align & Qt::AlignRight) x -= w;
  if (align & Qt::AlignVCenter) y -= h / 2;
  else if (align & Qt::AlignBottom) y -= h;
  painter.drawText(QRectF(x, y, w + 1, h), Qt::AlignLeft | Qt::AlignTop, text);
}

struct Key {
  QString name;
  QPen pen;
  bool water = false;
};

// The line samples with their names, in rows that fit the width; returns the height used.
double DrawKey(QPainter& painter, const QRectF& rect, const std::vector<Key>& keys, bool draw) {
  const double mm = PxPerMm(painter);
  const QFontMetricsF fm(painter.font());
  const double sample = 8 * mm, gap = 2 * mm, itemGap = 5 * mm, rowHeight = fm.height() * 1.3;
  double x = rect.left(), y = rect.top();
  for (const Key& key : keys) {
    const double width = sample + gap + fm.horizontalAdvance(key.name);
    if (x > rect.left() && x + width > rect.right()) x = rect.left(), y += rowHeight;
    if (draw) {
      const double mid = y + rowHeight / 2;
      if (key.water) painter.fillRect(QRectF(x, mid - 1.2 * mm, sample, 2.4 * mm), kWater);
      painter.setPen(key.pen);
      painter.drawLine(QPointF(x, mid), QPointF(x + sample, mid));
      painter.setPen(Pen(painter, kInk, kMinPenMm));
      DrawTextAt(painter, QPointF(x + sample + gap, mid), key.name, Qt::AlignLeft | Qt::AlignVCenter);
    }
    x += width + itemGap;
  }
  return keys.empty() ? 0.0 : y - rect.top() + rowHeight;
}

std::vector<Key> KeysOf(const QPainter& painter, const LongSectionPicture& picture) {
  std::vector<Key> keys;
  keys.push_back({QStringLiteral("Channel invert"), Pen(painter, kBedLine, 0.6)});
  for (const SectionLine& line : picture.lines)
    if (!line.name.isEmpty())
      keys.push_back({line.name, Pen(painter, line.colour, line.widthMm, PenStyle(line.style)), line.water});
  return keys;
}

}  // namespace

double InvertElevation(const LongSectionPicture& picture, double station) {
  return picture.invertSlope * (picture.length - station);
}

void PaintLongSection(QPainter& painter, const QRectF& rect, const LongSectionPicture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(rect);
  const double mm = PxPerMm(painter);
  QRectF area = rect.adjusted(2 * mm, 1.5 * mm, -3 * mm, -1.5 * mm);

  if (!picture.caption.isEmpty()) {
    painter.setFont(Font(painter, 10, true));
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    const double h = QFontMetricsF(painter.font()).height();
    DrawTextAt(painter, QPointF(area.center().x(), area.top()), picture.caption, Qt::AlignHCenter | Qt::AlignTop);
    area.setTop(area.top() + h * 1.3);
  }
  painter.setFont(Font(painter, 8));
  const std::vector<Key> keys = KeysOf(painter, picture);
  const double keyHeight = DrawKey(painter, area, keys, false);
  DrawKey(painter, QRectF(area.left() + 14 * mm, area.top(), area.width() - 14 * mm, keyHeight), keys, true);
  area.setTop(area.top() + keyHeight + 1 * mm);

  // Extent of everything drawn.
  Range xs, ys;
  xs.add(0.0);
  xs.add(picture.length);
  for (const SectionLine& line : picture.lines)
    for (const QPointF& p : line.depths) xs.add(p.x());
  for (const SectionMarker& m : picture.markers) xs.add(m.station);
  xs.ensureSpan();
  ys.add(InvertElevation(picture, xs.lo));
  ys.add(InvertElevation(picture, xs.hi));
  for (const SectionLine& line : picture.lines)
    for (const QPointF& p : line.depths) ys.add(InvertElevation(picture, p.x()) + p.y());
  ys.ensureSpan();
  const double yPad = (ys.hi - ys.lo) * 0.08;
  ys.lo -= yPad;
  ys.hi += yPad;

  const QFontMetricsF fm(painter.font());
  const QString xTitle = QStringLiteral("Station from the upstream end, ") + picture.unit;
  const QString yTitle = QStringLiteral("Elevation, ") + picture.unit;
  const double yStep0 = NiceStep(ys.hi - ys.lo, std::max(2.0, area.height() / (12 * mm)));
  double labelWidth = 0.0;
  for (double v = std::ceil(ys.lo / yStep0) * yStep0; v <= ys.hi; v += yStep0)
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(TickText(v, yStep0)));
  const QRectF plot(area.left() + fm.height() * 1.2 + labelWidth + 1.5 * mm, area.top() + fm.height() * 0.6,
                    0, 0);
  QRectF frame(plot.topLeft(), QPointF(area.right(), area.bottom() - fm.height() * 2.4 - 1.5 * mm));
  if (frame.width() < 10 || frame.height() < 10) {
    painter.restore();
    return;
  }
  const double xStep = NiceStep(xs.hi - xs.lo, std::max(2.0, frame.width() / (22 * mm)));
  const double yStep = NiceStep(ys.hi - ys.lo, std::max(2.0, frame.height() / (12 * mm)));
  const auto X = [&](double s) { return frame.left() + (s - xs.lo) / (xs.hi - xs.lo) * frame.width(); };
  const auto Y = [&](double e) { return frame.bottom() - (e - ys.lo) / (ys.hi - ys.lo) * frame.height(); };
  const auto At = [&](double station, double depth) {
    return QPointF(X(station), Y(InvertElevation(picture, station) + depth));
  };

  // Grid and ticks.
  painter.setPen(Pen(painter, kGrid, kMinPenMm));
  for (double v = std::ceil(xs.lo / xStep) * xStep; v <= xs.hi + xStep * 1e-9; v += xStep)
    painter.drawLine(QPointF(X(v), frame.top()), QPointF(X(v), frame.bottom()));
  for (double v = std::ceil(ys.lo / yStep) * yStep; v <= ys.hi + yStep * 1e-9; v += yStep)
    painter.drawLine(QPointF(frame.left(), Y(v)), QPointF(frame.right(), Y(v)));
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  for (double v = std::ceil(xs.lo / xStep) * xStep; v <= xs.hi + xStep * 1e-9; v += xStep)
    DrawTextAt(painter, QPointF(X(v), frame.bottom() + 0.8 * mm), TickText(v, xStep), Qt::AlignHCenter | Qt::AlignTop);
  for (double v = std::ceil(ys.lo / yStep) * yStep; v <= ys.hi + yStep * 1e-9; v += yStep)
    DrawTextAt(painter, QPointF(frame.left() - 1 * mm, Y(v)), TickText(v, yStep), Qt::AlignRight | Qt::AlignVCenter);
  DrawTextAt(painter, QPointF(frame.center().x(), area.bottom()), xTitle, Qt::AlignHCenter | Qt::AlignBottom);
  painter.save();
  painter.translate(area.left(), frame.center().y());
  painter.rotate(-90);
  DrawTextAt(painter, QPointF(0, 0), yTitle, Qt::AlignHCenter | Qt::AlignTop);
  painter.restore();
  // Flow direction, above the plot on the left.
  const QString flow = QStringLiteral("Flow \u2192");
  DrawTextAt(painter, QPointF(frame.left() + 1 * mm, frame.top() + 0.5 * mm), flow, Qt::AlignLeft | Qt::AlignTop);

  painter.save();
  painter.setClipRect(frame);
  // The bed below the invert, then the water above it.
  QPolygonF bed;
  bed << QPointF(X(xs.lo), frame.bottom() + 1) << At(xs.lo, 0) << At(xs.hi, 0) << QPointF(X(xs.hi), frame.bottom() + 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBed);
  painter.drawPolygon(bed);
  for (const SectionLine& line : picture.lines) {
    if (!line.water || line.depths.size() < 2) continue;
    QPolygonF water;
    for (const QPointF& p : line.depths) water << At(p.x(), p.y());
    for (auto it = line.depths.rbegin(); it != line.depths.rend(); ++it) water << At(it->x(), 0);
    painter.setBrush(kWater);
    painter.drawPolygon(water);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Pen(painter, kBedLine, 0.6));
  painter.drawLine(At(xs.lo, 0), At(xs.hi, 0));
  for (const SectionLine& line : picture.lines) {
    QPolygonF points;
    for (const QPointF& p : line.depths) points << At(p.x(), p.y());
    painter.setPen(Pen(painter, line.colour, line.widthMm, PenStyle(line.style)));
    painter.drawPolyline(points);
  }
  painter.restore();

  // Markers: a line through the whole height with its name, or a light mark at the station.
  for (const SectionMarker& m : picture.markers) {
    const double x = X(m.station);
    painter.setPen(m.major ? Pen(painter, kInk, 0.35) : Pen(painter, QColor(0x70, 0x70, 0x70), kMinPenMm, Qt::DashLine));
    painter.drawLine(QPointF(x, frame.top() + fm.height() * 1.3), QPointF(x, frame.bottom()));
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    const bool right = x < frame.center().x();
    const QPointF anchor(x + (right ? 1 : -1) * 1 * mm, frame.top() + fm.height() * (m.major ? 1.3 : 2.5));
    if (!m.label.isEmpty()) {
      QFont f = painter.font();
      f.setBold(m.major);
      painter.setFont(f);
      DrawTextAt(painter, anchor, m.label, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop);
      f.setBold(false);
      painter.setFont(f);
    }
  }
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  painter.drawRect(frame);
  painter.restore();
}

void PaintCrossSection(QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(rect);
  const double mm = PxPerMm(painter);
  QRectF area = rect.adjusted(2 * mm, 1.5 * mm, -2 * mm, -1.5 * mm);
  painter.setFont(Font(painter, 9, true));
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  if (!picture.title.isEmpty()) {
    DrawTextAt(painter, QPointF(area.center().x(), area.top()), picture.title, Qt::AlignHCenter | Qt::AlignTop);
    area.setTop(area.top() + QFontMetricsF(painter.font()).height() * 1.4);
  }
  painter.setFont(Font(painter, 8));
  const QFontMetricsF fm(painter.font());

  const auto depthText = [&](const QString& name, double depth) {
    return name + QStringLiteral(" = ") + Q(FormatFixed2(depth)) + QLatin1Char(' ') + picture.unit;
  };
  const QString yText = depthText(QStringLiteral("y"), picture.depth);
  const QString nText = picture.normalDepth ? depthText(QStringLiteral("N"), *picture.normalDepth) : QString();
  const QString cText = depthText(QStringLiteral("C"), picture.criticalDepth);
  const double labelWidth =
      std::max({fm.horizontalAdvance(yText), fm.horizontalAdvance(nText), fm.horizontalAdvance(cText)}) + 3 * mm;

  double top = std::max({picture.depth, picture.criticalDepth, picture.normalDepth.value_or(0.0), 0.0}) * 1.3;
  const CrossSectionShape shape = CrossSection(picture.section, picture.depth, top > 0 ? top : 1.0);
  const double halfWidth = std::max(shape.halfWidth, 1e-9), height = std::max(shape.height, 1e-9);
  const QRectF room = area.adjusted(0, fm.height() * 0.5, -labelWidth, -fm.height() * 1.5);
  if (room.width() < 10 || room.height() < 10) {
    painter.restore();
    return;
  }
  const double scale = std::min(room.width() / (2 * halfWidth), room.height() / height);
  const QPointF origin(room.center().x(), room.center().y() + height * scale / 2);  // the invert
  const auto P = [&](double x, double y) { return QPointF(origin.x() + x * scale, origin.y() - y * scale); };

  if (!shape.water.empty()) {
    QPolygonF water;
    for (const SectionPoint& p : shape.water) water << P(p.x, p.y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWater);
    painter.drawPolygon(water);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Pen(painter, kSurface, 0.5));
    painter.drawLine(water.front(), water[water.size() - 2]);
    // The water-level sign above the middle of the surface.
    const QPointF mid = P(0, shape.depth);
    const double s = 1.6 * mm;
    QPolygonF sign;
    sign << QPointF(mid.x() - s, mid.y() - 1.6 * s) << QPointF(mid.x() + s, mid.y() - 1.6 * s) << QPointF(mid.x(), mid.y() - 0.2 * s);
    painter.setPen(Pen(painter, kSurface, kMinPenMm));
    painter.drawPolygon(sign);
  }
  QPolygonF outline;
  for (const SectionPoint& p : shape.outline) outline << P(p.x, p.y);
  painter.setPen(Pen(painter, kInk, 0.6));
  painter.drawPolyline(outline);

  // A depth drawn across the section at its own width, named at the right.
  struct Level {
    double depth;
    QString text;
    QPen pen;
  };
  std::vector<Level> levels;
  levels.push_back({shape.depth, yText, Pen(painter, kSurface, kMinPenMm)});
  if (picture.normalDepth) levels.push_back({*picture.normalDepth, nText, Pen(painter, kNormal, 0.35, Qt::DashLine)});
  levels.push_back({picture.criticalDepth, cText, Pen(painter, kCritical, 0.35, Qt::DotLine)});
  std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.depth > b.depth; });
  double lastLabelY = -1e300;
  for (const Level& level : levels) {
    if (!std::isfinite(level.depth)) continue;
    const double y = std::clamp(level.depth, 0.0, height);
    const double w = SectionHalfWidth(picture.section, y);
    painter.setPen(level.pen);
    if (level.text != yText) painter.drawLine(P(-w, y), P(w, y));
    painter.drawLine(P(w, y), QPointF(room.right() + 1 * mm, P(w, y).y()));
    double labelY = std::max(P(0, y).y(), lastLabelY + fm.height());
    lastLabelY = labelY;
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    DrawTextAt(painter, QPointF(room.right() + 1.5 * mm, labelY), level.text, Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The width across the section, for the scale.
  const double width = 2 * shape.halfWidth;
  // Sloping sides: the width across is the section's top width.
  const bool sloping = FactsOf(picture.section.type).side == SideMeaning::SideSlope;
  QString scaleText = (sloping ? QStringLiteral("top width ") : QStringLiteral("width ")) +
                      Q(FormatFixed2(width)) + QLatin1Char(' ') + picture.unit;
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  DrawTextAt(painter, QPointF(room.center().x(), area.bottom()), scaleText, Qt::AlignHCenter | Qt::AlignBottom);
  painter.restore();
}

LongSectionPicture LongSectionOf(const ProfileAnalysis& a, std::optional<int> chosenRow) {
  LongSectionPicture picture;
  picture.length = a.length;
  picture.invertSlope = a.invertSlope;
  picture.unit = Q(LengthUnit(a.units));
  picture.caption = Q(ProfileCaption(a));

  SectionLine surface{QStringLiteral("Water surface"), {}, kSurface, SectionLine::Style::Solid, 0.6, true};
  SectionLine energy{QStringLiteral("Energy line"), {}, kEnergy, SectionLine::Style::DashDot, 0.35, false};
  for (const AnalysisRow& row : a.rows) {
    surface.depths.emplace_back(row.station, row.depth);
    energy.depths.emplace_back(row.station, row.energyLine - row.invert);
  }
  if (a.normalDepth)
    picture.lines.push_back({QStringLiteral("Normal depth"), {{0.0, *a.normalDepth}, {a.length, *a.normalDepth}},
                             kNormal, SectionLine::Style::Dashed, 0.35, false});
  picture.lines.push_back({QStringLiteral("Critical depth"), {{0.0, a.criticalDepth}, {a.length, a.criticalDepth}},
                           kCritical, SectionLine::Style::Dotted, 0.45, false});
  picture.lines.push_back(std::move(energy));
  picture.lines.push_back(std::move(surface));

  if (!a.rows.empty())
    picture.markers.push_back({a.rows.front().station,
                               QStringLiteral("Control section, ") + Q(ControlWord(a.control)), true});
  if (chosenRow && *chosenRow > 0 && *chosenRow < static_cast<int>(a.rows.size())) {
    const double station = a.rows[static_cast<std::size_t>(*chosenRow)].station;
    picture.markers.push_back({station, Q(FormatFixed2(station)), false});
  }
  return picture;
}

CrossSectionPicture CrossSectionOf(const ProfileAnalysis& a, int row) {
  CrossSectionPicture picture;
  picture.section = a.section;
  picture.normalDepth = a.normalDepth;
  picture.criticalDepth = a.criticalDepth;
  picture.unit = Q(LengthUnit(a.units));
  if (row >= 0 && row < static_cast<int>(a.rows.size())) {
    const AnalysisRow& r = a.rows[static_cast<std::size_t>(row)];
    picture.depth = r.depth;
    picture.title = QStringLiteral("Cross-section at station ") + Q(FormatFixed2(r.station)) + QLatin1Char(' ') +
                    picture.unit;
  }
  return picture;
}

void PaintSheet(QPainter& painter, const QRectF& rect, const LongSectionPicture& longSection,
                const CrossSectionPicture& crossSection) {
  const double split = rect.top() + rect.height() * 0.6;
  PaintLongSection(painter, QRectF(rect.left(), rect.top(), rect.width(), split - rect.top()), longSection);
  const double w = std::min(rect.width(), (rect.bottom() - split) * 1.6);
  PaintCrossSection(painter, QRectF(rect.center().x() - w / 2, split, w, rect.bottom() - split), crossSection);
}

QByteArray SheetImage(const LongSectionPicture& longSection, const CrossSectionPicture& crossSection,
                      const QSize& size, SheetFormat format) {
  if (size.isEmpty()) return {};
  const QRectF rect(QPointF(0, 0), QSizeF(size));
  return PaintedImage(size, format == SheetFormat::Svg, {QStringLiteral("Long Section"), longSection.caption, 96},
                      [&](QPainter& painter, bool svg) {
                        if (svg) painter.fillRect(rect, Qt::white);
                        PaintSheet(painter, rect, longSection, crossSection);
                      });
}

}  // namespace corvane
