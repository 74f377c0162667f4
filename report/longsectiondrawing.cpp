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

// Turns an analysed flow profile into a long section and a cross-section, and sets the two
// together on one sheet. LongSectionOf and CrossSectionOf copy results into picture structs.
// LayOutLongSection converts the long section into device coordinates and PaintLongSection draws
// from that layout, while PaintCrossSection works out its scale as it paints. Layout and painting
// share KeysOf and the same font sizes, so the space measured is the space used. Paper sizes are
// in millimetres, converted through the device's resolution.
constexpr double kMinPenMm = 0.25;  // the thinnest line on paper

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrid(0xC8, 0xC8, 0xC8);
const QColor kBed(0xD8, 0xC8, 0xA8);
const QColor kBedLine(0x6B, 0x4A, 0x20);
const QColor kWater(0xB8, 0xD8, 0xF4);

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Device pixels per millimetre, from the device the painter draws on.
double PxPerMm(const QPainter& painter) {
  // At 96 dpi a millimetre is 96 / 25.4 = 3.78 pixels. The same 96 stands in when the painter has
  // no device or the device reports no resolution.
  const QPaintDevice* device = painter.device();
  const int dpi = device ? device->logicalDpiX() : 96;
  return (dpi > 0 ? dpi : 96) / 25.4;
}

// Widths below the minimum are raised to it. Flat caps end a line exactly at its points and keep
// the gaps of dashed patterns open.
QPen Pen(const QPainter& painter, const QColor& colour, double widthMm, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, std::max(widthMm, kMinPenMm) * PxPerMm(painter), style, Qt::FlatCap, Qt::RoundJoin);
  return pen;
}

QPen Pen(const QPainter& painter, const LineLook& look) {
  return Pen(painter, look.colour, look.widthMm, PenStyleOf(look.style));
}

// Starts from the painter's font, so the family is the caller's; size and weight are replaced.
QFont Font(const QPainter& painter, double points, bool bold = false) {
  QFont font = painter.font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QFontMetricsF Metrics(const QPainter& painter, const QFont& font) {
  // A layout can be asked for with a painter that is not yet on a device; the font's default
  // metrics serve then.
  return painter.device() ? QFontMetricsF(font, painter.device()) : QFontMetricsF(font);
}

// A step of 1, 2 or 5 times a power of ten giving about the number of intervals wanted.
double NiceStep(double span, double intervals) {
  // Written as negations so that NaN also takes the fallback; log10 below needs a positive value.
  if (!(span > 0.0) || !(intervals >= 1.0)) return 1.0;
  const double raw = span / intervals;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / power;
  // A span of 37 in 10 intervals gives raw 3.7, power 1 and f 3.7, hence a step of 5 and about 7
  // intervals.
  return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

// A closed interval that grows with each finite value added; infinities and NaN are ignored, so
// one bad result cannot spoil an axis.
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
    // A flat range is widened on both sides, since an axis of no height would map its values onto
    // one line. A lone 0 becomes -0.5 to 0.5, and a lone 200 becomes 190 to 210.
    if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
      const double pad = std::max(0.5, std::fabs(hi) * 0.05);
      lo -= pad;
      hi += pad;
    }
  }
};

// Tick labels with no more decimals than the step needs.
QString TickText(double value, double step) {
  // A step of 0.5 gives 1 decimal and 0.02 gives 2. The small tolerance keeps rounding in log10
  // from adding a decimal for steps such as 0.1.
  const int decimals = step >= 1.0 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  // A sum that misses zero by a rounding error would otherwise print as "-0.0".
  if (std::fabs(value) < step * 1e-6) value = 0.0;
  return QString::number(value, 'f', decimals);
}

std::vector<double> TicksWithin(double lo, double hi, double step) {
  std::vector<double> ticks;
  // Begins at the first multiple of step not below lo: for 0.3 to 1.1 by 0.5 that gives 0.5 and
  // 1.0. The tolerances keep ticks that fall on an end, and the limit of 200 ends the loop when
  // the step is tiny against the range.
  for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9 && ticks.size() < 200; v += step)
    ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  return ticks;
}

// The box of text anchored at a point with the given alignment.
QRectF TextBox(const QFontMetricsF& fm, const QPointF& anchor, const QString& text, Qt::Alignment align) {
  // The extra pixel leaves slack for rounding in the measured advance.
  const double w = fm.horizontalAdvance(text) + 1, h = fm.height();
  double x = anchor.x(), y = anchor.y();
  if (align & Qt::AlignHCenter) x -= w / 2;
  else if (align & Qt::AlignRight) x -= w;
  if (align & Qt::AlignVCenter) y -= h / 2;
  else if (align & Qt::AlignBottom) y -= h;
  return {x, y, w, h};
}

// The alignment is spent on placing the box around the anchor, so the text itself is drawn from
// the box's top left.
void DrawTextAt(QPainter& painter, const QPointF& anchor, const QString& text, Qt::Alignment align) {
  painter.drawText(TextBox(QFontMetricsF(painter.font(), painter.device()), anchor, text, align),
                   Qt::AlignLeft | Qt::AlignTop, text);
}

// Takes only the weight from the placed text: the caller must already have set the point size the
// box was measured with. The font is left not bold afterwards, whatever it was before.
void DrawPlaced(QPainter& painter, const PlacedText& t) {
  if (t.text.isEmpty()) return;
  QFont f = painter.font();
  f.setBold(t.bold);
  painter.setFont(f);
  painter.drawText(t.box, Qt::AlignLeft | Qt::AlignTop, t.text);
  f.setBold(false);
  painter.setFont(f);
}

// One entry of the key: a line sample in its pen and the name beside it. With water set, the
// sample lies on a band of the water colour.
struct Key {
  QString name;
  QPen pen;
  bool water = false;
};

// Where each key's sample starts, in rows that fit the rect's width; height is the rows' total.
std::vector<QPointF> KeyPlaces(const QFontMetricsF& fm, double mm, const QRectF& rect, const std::vector<Key>& keys,
                               double& height) {
  const double sample = 8 * mm, gap = 2 * mm, itemGap = 5 * mm, rowHeight = fm.height() * 1.3;
  std::vector<QPointF> places;
  double x = rect.left(), y = rect.top();
  for (const Key& key : keys) {
    const double width = sample + gap + fm.horizontalAdvance(key.name);
    // The first key of a row is not wrapped, so a name wider than the rect stays on its row
    // instead of leaving an empty one above it.
    if (x > rect.left() && x + width > rect.right()) x = rect.left(), y += rowHeight;
    // The point is the middle of the row's height, where the sample line runs and the name is
    // centred.
    places.emplace_back(x, y + rowHeight / 2);
    x += width + itemGap;
  }
  height = keys.empty() ? 0.0 : y - rect.top() + rowHeight;
  return places;
}

void DrawKey(QPainter& painter, const QRectF& rect, const std::vector<Key>& keys) {
  const double mm = PxPerMm(painter), sample = 8 * mm, gap = 2 * mm;
  double height = 0;
  // Repeats the placement made during layout. It agrees with the reserved height as long as the
  // painter's font is the one measured there.
  const std::vector<QPointF> places =
      KeyPlaces(QFontMetricsF(painter.font(), painter.device()), mm, rect, keys, height);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const QPointF p = places[i];
    if (keys[i].water) painter.fillRect(QRectF(p.x(), p.y() - 1.2 * mm, sample, 2.4 * mm), kWater);
    painter.setPen(keys[i].pen);
    painter.drawLine(p, p + QPointF(sample, 0));
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    DrawTextAt(painter, p + QPointF(sample + gap, 0), keys[i].name, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

// Called for both measuring and drawing, so both see the same entries in the same order. Lines
// without a name are drawn in the section but left out here.
std::vector<Key> KeysOf(const QPainter& painter, const LongSectionPicture& picture) {
  std::vector<Key> keys;
  keys.push_back({QStringLiteral("Channel invert"), Pen(painter, LookOf(Quantity::Invert))});
  if (picture.crown) keys.push_back({QStringLiteral("Crown"), Pen(painter, LookOf(Quantity::Crown))});
  for (const SectionLine& line : picture.lines)
    if (!line.name.isEmpty())
      keys.push_back({line.name, Pen(painter, line.colour, line.widthMm, PenStyleOf(line.style)), line.water});
  return keys;
}

// The elevations drawn: from the lowest invert to a round tick above the highest line, with room
// above it so that no line runs along the frame's top.
Range ElevationRange(const LongSectionPicture& picture, const Range& xs) {
  Range ys;
  // The invert is straight, so its two ends bound it; the same holds for the crown below.
  ys.add(InvertElevation(picture, xs.lo));
  ys.add(InvertElevation(picture, xs.hi));
  for (const SectionLine& line : picture.lines)
    for (const QPointF& p : line.depths) ys.add(InvertElevation(picture, p.x()) + p.y());
  if (picture.crown) {
    ys.add(InvertElevation(picture, xs.lo) + *picture.crown);
    ys.add(InvertElevation(picture, xs.hi) + *picture.crown);
  }
  ys.ensureSpan();
  // A range of 0 to 3 becomes -0.24 to 3.24; the layout then rounds both ends outwards to whole
  // steps.
  const double pad = (ys.hi - ys.lo) * 0.08;
  ys.lo -= pad;
  ys.hi += pad;
  return ys;
}

// Covers the whole channel, and reaches beyond its ends if a line or marker has a station there.
Range StationRange(const LongSectionPicture& picture) {
  Range xs;
  xs.add(0.0);
  xs.add(picture.length);
  for (const SectionLine& line : picture.lines)
    for (const QPointF& p : line.depths) xs.add(p.x());
  for (const SectionMarker& m : picture.markers) xs.add(m.station);
  xs.ensureSpan();
  return xs;
}

// Marker labels go in a band above the frame, where no line runs: each beside its station, on
// the first row where it meets no other label. Returns the rows used.
int PlaceMarkerLabels(const QPainter& painter, const LongSectionPicture& picture, LongSectionLayout& out, double top,
                      double rowHeight) {
  const double mm = PxPerMm(painter);
  const QFont plain = Font(painter, 8), bold = Font(painter, 8, true);
  std::vector<QRectF> taken;
  int rows = 0;
  out.markers.assign(picture.markers.size(), {});
  // Major markers first: they get the row next to the frame's top.
  for (bool major : {true, false}) {
    for (std::size_t i = 0; i < picture.markers.size(); ++i) {
      const SectionMarker& m = picture.markers[i];
      if (m.major != major || m.label.isEmpty()) continue;
      const double x = out.map(m.station, out.y1).x();
      const bool right = m.labelAfter || x < out.frame.center().x();
      const QFontMetricsF fm = Metrics(painter, m.major ? bold : plain);
      QRectF box;
      for (int row = 0;; ++row) {
        const QPointF anchor(x + (right ? 1 : -1) * 0.8 * mm, top - row * rowHeight);
        box = TextBox(fm, anchor, m.label, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
        box.moveLeft(std::clamp(box.left(), out.area.left(), std::max(out.area.left(), out.area.right() - box.width())));
        const bool clear = std::none_of(taken.begin(), taken.end(), [&](const QRectF& r) {
          return r.adjusted(-mm, 0, mm, 0).intersects(box);
        });
        if (clear || row == 3) {
          rows = std::max(rows, row + 1);
          break;
        }
      }
      taken.push_back(box);
      out.markers[i] = {box, m.label, m.major};
    }
  }
  return rows;
}

}  // namespace

// The single source of line looks: the section, its key and the levels of the cross-section read
// it, so a quantity looks the same in each.
LineLook LookOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::WaterSurface: return {QColor(0x00, 0x4C, 0xC0), SectionLine::Style::Solid, 0.6};
    case Quantity::EnergyLine: return {QColor(0xC0, 0x20, 0x20), SectionLine::Style::DashDot, 0.35};
    case Quantity::NormalDepth: return {QColor(0x00, 0x80, 0x30), SectionLine::Style::Dashed, 0.45};
    case Quantity::CriticalDepth: return {QColor(0xA0, 0x00, 0xA0), SectionLine::Style::Dotted, 0.5};
    case Quantity::Crown: return {QColor(0x40, 0x40, 0x40), SectionLine::Style::DashDotDot, 0.35};
    case Quantity::Invert: return {kBedLine, SectionLine::Style::Solid, 0.6};
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return {kInk, SectionLine::Style::Solid, 0.35};
}

Qt::PenStyle PenStyleOf(SectionLine::Style style) {
  switch (style) {
    case SectionLine::Style::Solid: return Qt::SolidLine;
    case SectionLine::Style::Dashed: return Qt::DashLine;
    case SectionLine::Style::Dotted: return Qt::DotLine;
    case SectionLine::Style::DashDot: return Qt::DashDotLine;
    case SectionLine::Style::DashDotDot: return Qt::DashDotDotLine;
  }
  return Qt::SolidLine;
}

// The water flag is set for the water surface alone; it makes PaintChannel fill the area between
// the line and the invert.
SectionLine LineOf(Quantity quantity, const QString& name, std::vector<QPointF> depths) {
  const LineLook look = LookOf(quantity);
  return {name, std::move(depths), look.colour, look.style, look.widthMm, quantity == Quantity::WaterSurface};
}

QColor WaterFill() { return kWater; }

// Elevations are counted from the invert at the downstream end. With slope 0.002 and length 500,
// station 0 lies at 1.0 and station 500 at 0.
double InvertElevation(const LongSectionPicture& picture, double station) {
  return picture.invertSlope * (picture.length - station);
}

QPointF LongSectionLayout::map(double station, double elevation) const {
  // With a frame from 100 to 500 and stations 0 to 200, station 50 gives fx 0.25 and x 200.
  // Elevation is subtracted from the bottom because device y grows downwards. An axis without span
  // maps to its lower end.
  const double fx = x1 > x0 ? (station - x0) / (x1 - x0) : 0.0;
  const double fy = y1 > y0 ? (elevation - y0) / (y1 - y0) : 0.0;
  return {frame.left() + fx * frame.width(), frame.bottom() - fy * frame.height()};
}

// Works inwards: caption and key fix the top, axis text the bottom, elevation labels the left
// edge, and marker rows then push the top down. Lines are mapped last, because map reads the
// finished frame and axis ends.
LongSectionLayout LayOutLongSection(const QPainter& painter, const QRectF& rect, const LongSectionPicture& picture) {
  LongSectionLayout out;
  const double mm = PxPerMm(painter);
  out.area = rect.adjusted(2 * mm, 1.5 * mm, -3 * mm, -1.5 * mm);
  double top = out.area.top();
  if (!picture.caption.isEmpty()) {
    const QFontMetricsF fm = Metrics(painter, Font(painter, 10, true));
    out.caption = {TextBox(fm, QPointF(out.area.center().x(), top), picture.caption, Qt::AlignHCenter | Qt::AlignTop),
                   picture.caption, true};
    top += fm.height() * 1.3;
  }
  const QFontMetricsF fm = Metrics(painter, Font(painter, 8));
  const double line = fm.height();
  out.key = QRectF(out.area.left() + 14 * mm, top, out.area.width() - 14 * mm, 0);
  double keyHeight = 0;
  // Only the height is wanted here; the key's width must be set first since it decides where rows
  // wrap.
  KeyPlaces(fm, mm, out.key, KeysOf(painter, picture), keyHeight);
  out.key.setHeight(keyHeight);
  top = out.key.bottom() + 1 * mm;

  const Range xs = StationRange(picture);
  const Range ys = ElevationRange(picture, xs);
  // Leaves room below the frame for the station labels and, under them, the axis title.
  const double bottom = out.area.bottom() - line * 2.4 - 1.5 * mm;
  // The elevation step from the height left after one band of marker labels.
  const double heightGuess = bottom - top - line * 1.2;
  // Allows one interval per 2.2 text lines, between 2 and 8. A height of 300 with lines of 15
  // gives 9.1, so 8; a range of 3.48 then gets a step of 0.5.
  out.yStep = NiceStep(ys.hi - ys.lo, std::clamp(heightGuess / (line * 2.2), 2.0, 8.0));
  // Rounds outwards to whole steps: -0.24 to 3.24 by 0.5 becomes -0.5 to 3.5. The tolerance keeps
  // an end already on a step from gaining another one.
  out.y0 = std::floor(ys.lo / out.yStep + 1e-9) * out.yStep;
  out.y1 = std::ceil(ys.hi / out.yStep - 1e-9) * out.yStep;
  out.yTicks = TicksWithin(out.y0, out.y1, out.yStep);
  double labelWidth = 0.0;
  // The widest elevation label decides where the frame's left edge can stand, so the ticks come
  // first.
  for (double v : out.yTicks) labelWidth = std::max(labelWidth, fm.horizontalAdvance(TickText(v, out.yStep)));

  out.x0 = xs.lo;
  out.x1 = xs.hi;
  // The step depends on the label width and the label on the step. Measuring with the step for 10
  // intervals, the most permitted below, breaks that circle.
  const double lastLabel = fm.horizontalAdvance(TickText(xs.hi, NiceStep(xs.hi - xs.lo, 10)));
  const double left = out.area.left() + line * 1.2 + labelWidth + 1.5 * mm;
  // Station labels are centred on their ticks, so half of one at the right end reaches past the
  // frame.
  const double right = out.area.right() - lastLabel / 2;
  // The same number of station ticks at any size, as long as their labels fit.
  const double fit = (right - left) / (lastLabel + 4 * mm);
  // With 600 pixels, a label of 30 and a gap of 15, fit is 13.3 and is held to 10 intervals.
  out.xStep = NiceStep(xs.hi - xs.lo, std::clamp(fit, 2.0, 10.0));
  // Unlike the elevations, x0 and x1 stay unrounded, so the drawing fills the frame's width and
  // the last tick may fall short of the edge.
  out.xTicks = TicksWithin(out.x0, out.x1, out.xStep);

  out.frame = QRectF(QPointF(left, top + line * 1.2), QPointF(right, bottom));
  // The frame set above has room for one row of labels; the rows actually used are known only
  // after this call.
  const int rows = PlaceMarkerLabels(painter, picture, out, out.frame.top() - 0.3 * mm, line * 1.1);
  if (rows > 1) {
    // Three rows move the frame's top and the label boxes down by 2.2 text lines. Their horizontal
    // places do not depend on the top, so they hold.
    const double shift = (rows - 1) * line * 1.1;
    out.frame.setTop(out.frame.top() + shift);
    for (PlacedText& t : out.markers) t.box.translate(0, shift);
  }
  // An empty frame tells PaintLongSection to stop after the caption and key. The lines are left
  // unmapped in that case, so they must not be read.
  if (out.frame.width() < 10 || out.frame.height() < 10) {
    out.frame = QRectF();
    return out;
  }
  out.flow = {TextBox(fm, QPointF(out.frame.left(), out.area.bottom()), QStringLiteral("Flow \u2192"),
                      Qt::AlignLeft | Qt::AlignBottom),
              QStringLiteral("Flow \u2192"), false};

  const auto at = [&](double station, double depth) {
    // Lines are given as depths, so each point is lifted by the invert at its own station.
    return out.map(station, InvertElevation(picture, station) + depth);
  };
  for (const SectionLine& l : picture.lines) {
    QPolygonF points;
    for (const QPointF& p : l.depths) points << at(p.x(), p.y());
    out.lines.push_back(points);
  }
  // The order is relied on by PaintChannel: the picture's lines first, then the invert at index
  // picture.lines.size(), then the crown, if there is one, at the very end.
  out.lines.push_back(QPolygonF({at(xs.lo, 0), at(xs.hi, 0)}));
  if (picture.crown) out.lines.push_back(QPolygonF({at(xs.lo, *picture.crown), at(xs.hi, *picture.crown)}));
  return out;
}

namespace {

void PaintAxes(QPainter& painter, const LongSectionLayout& l, const LongSectionPicture& picture) {
  const double mm = PxPerMm(painter);
  painter.setPen(Pen(painter, kGrid, kMinPenMm));
  for (double v : l.xTicks) painter.drawLine(l.map(v, l.y0), l.map(v, l.y1));
  for (double v : l.yTicks) painter.drawLine(l.map(l.x0, v), l.map(l.x1, v));
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  for (double v : l.xTicks)
    DrawTextAt(painter, l.map(v, l.y0) + QPointF(0, 0.8 * mm), TickText(v, l.xStep), Qt::AlignHCenter | Qt::AlignTop);
  // On a frame too low for a label at every tick, every second (or third ...) one, from the invert's.
  const double spacing = l.yTicks.size() > 1 ? l.map(l.x0, l.y0).y() - l.map(l.x0, l.y0 + l.yStep).y() : 1e9;
  const double line = QFontMetricsF(painter.font(), painter.device()).height();
  const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(line * 1.05 / std::max(spacing, 1e-9))));
  for (std::size_t i = 0; i < l.yTicks.size(); i += every)
    DrawTextAt(painter, l.map(l.x0, l.yTicks[i]) - QPointF(1 * mm, 0), TickText(l.yTicks[i], l.yStep),
               Qt::AlignRight | Qt::AlignVCenter);
  DrawTextAt(painter, QPointF(l.frame.center().x(), l.area.bottom()),
             QStringLiteral("Station from the upstream end, ") + picture.unit, Qt::AlignHCenter | Qt::AlignBottom);
  painter.save();
  painter.translate(l.area.left(), l.frame.center().y());
  painter.rotate(-90);
  DrawTextAt(painter, QPointF(0, 0), QStringLiteral("Elevation, ") + picture.unit, Qt::AlignHCenter | Qt::AlignTop);
  painter.restore();
  DrawPlaced(painter, l.flow);
}

// The bed below the invert, the water above it and every line, within the frame.
void PaintChannel(QPainter& painter, const LongSectionLayout& l, const LongSectionPicture& picture) {
  painter.save();
  // The bed, thick pens and lines may reach past the frame; the clip cuts them off there.
  painter.setClipRect(l.frame);
  const QPolygonF& invert = l.lines[picture.lines.size()];
  QPolygonF bed;
  // The lower corners lie a pixel below the frame, so the polygon's smoothed bottom edge falls
  // outside the clip.
  bed << QPointF(invert.first().x(), l.frame.bottom() + 1) << invert.first() << invert.last()
      << QPointF(invert.last().x(), l.frame.bottom() + 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBed);
  painter.drawPolygon(bed);
  for (std::size_t i = 0; i < picture.lines.size(); ++i) {
    const SectionLine& line = picture.lines[i];
    // Fewer than two points enclose no area.
    if (!line.water || line.depths.size() < 2) continue;
    QPolygonF water = l.lines[i];
    // The outline runs along the surface and then back over the same stations along the invert in
    // reverse order, so it closes without crossing itself.
    for (auto it = line.depths.rbegin(); it != line.depths.rend(); ++it)
      water << l.map(it->x(), InvertElevation(picture, it->x()));
    painter.setBrush(kWater);
    painter.drawPolygon(water);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Pen(painter, LookOf(Quantity::Invert)));
  painter.drawPolyline(invert);
  if (picture.crown) {
    painter.setPen(Pen(painter, LookOf(Quantity::Crown)));
    // The last entry is the crown only because this branch requires one; otherwise it would be the
    // invert.
    painter.drawPolyline(l.lines.back());
  }
  // The lines are drawn after the fills, which would hide them, and in the picture's order, so a
  // later one lies on top.
  for (std::size_t i = 0; i < picture.lines.size(); ++i) {
    const SectionLine& line = picture.lines[i];
    painter.setPen(Pen(painter, line.colour, line.widthMm, PenStyleOf(line.style)));
    painter.drawPolyline(l.lines[i]);
  }
  painter.restore();
}

// A major marker is a line through the whole height; a minor one a light dashed mark.
void PaintMarkers(QPainter& painter, const LongSectionLayout& l, const LongSectionPicture& picture) {
  for (std::size_t i = 0; i < picture.markers.size(); ++i) {
    const SectionMarker& m = picture.markers[i];
    // The station alone sets x; the elevation passed does not matter.
    const double x = l.map(m.station, l.y0).x();
    painter.setPen(m.major ? Pen(painter, kInk, 0.35)
                           : Pen(painter, QColor(0x70, 0x70, 0x70), kMinPenMm, Qt::DashLine));
    painter.drawLine(QPointF(x, l.frame.top()), QPointF(x, l.frame.bottom()));
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    DrawPlaced(painter, l.markers[i]);
  }
}

}  // namespace

void PaintLongSection(QPainter& painter, const QRectF& rect, const LongSectionPicture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(rect);
  // The layout derives its fonts from the painter's family and sets its own sizes, so it can run
  // before the fonts below are chosen.
  const LongSectionLayout layout = LayOutLongSection(painter, rect, picture);
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  painter.setFont(Font(painter, 10, true));
  DrawPlaced(painter, layout.caption);
  // Must match the size the layout measured with: the key, the axis text and the marker labels
  // take their size from the painter.
  painter.setFont(Font(painter, 8));
  DrawKey(painter, layout.key, KeysOf(painter, picture));
  if (!layout.frame.isEmpty()) {
    PaintAxes(painter, layout, picture);
    PaintChannel(painter, layout, picture);
    PaintMarkers(painter, layout, picture);
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    painter.setBrush(Qt::NoBrush);
    // Drawn last so that the grid, fills and markers do not cover the border.
    painter.drawRect(layout.frame);
  }
  painter.restore();
}

namespace {

QString LengthText(double value, const CrossSectionPicture& picture) {
  return Q(FormatMeasure(value, picture.units)) + QLatin1Char(' ') + picture.unit;
}

// A depth drawn across the section at its own width and named beside it.
struct Level {
  double depth;
  QString text;
  Quantity quantity;
};

std::vector<Level> LevelsOf(const CrossSectionPicture& picture, double waterDepth) {
  const auto text = [&](const char* name, double depth) {
    return QString::fromLatin1(name) + QStringLiteral(" = ") + LengthText(depth, picture);
  };
  std::vector<Level> levels;
  levels.push_back({waterDepth, text("y", picture.depth), Quantity::WaterSurface});
  if (picture.normalDepth) levels.push_back({*picture.normalDepth, text("N", *picture.normalDepth), Quantity::NormalDepth});
  levels.push_back({picture.criticalDepth, text("C", picture.criticalDepth), Quantity::CriticalDepth});
  std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.depth > b.depth; });
  return levels;
}

void PaintWater(QPainter& painter, const QPolygonF& water) {
  if (water.isEmpty()) return;
  const double mm = PxPerMm(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWater);
  painter.drawPolygon(water);
  painter.setBrush(Qt::NoBrush);
  // The water-level sign above the middle of the surface.
  double top = water.first().y(), left = water.first().x(), right = left;
  for (const QPointF& p : water) top = std::min(top, p.y());
  for (const QPointF& p : water)
    if (p.y() <= top + 1e-6) left = std::min(left, p.x()), right = std::max(right, p.x());
  const QPointF mid((left + right) / 2, top);
  const double s = 1.6 * mm;
  QPolygonF sign;
  sign << QPointF(mid.x() - s, mid.y() - 1.6 * s) << QPointF(mid.x() + s, mid.y() - 1.6 * s)
       << QPointF(mid.x(), mid.y() - 0.2 * s);
  painter.setPen(Pen(painter, LookOf(Quantity::WaterSurface).colour, kMinPenMm));
  painter.drawPolygon(sign);
}

}  // namespace

QString CrossSectionScaleText(const CrossSectionPicture& picture) {
  // A conduit running full has no free surface, whatever the width at its crown.
  const std::optional<double> crown = SectionCrown(picture.section);
  const double top =
      crown && picture.depth >= *crown ? 0.0 : 2 * SectionHalfWidth(picture.section, std::max(picture.depth, 0.0));
  if (FactsOf(picture.section.type).width != WidthMeaning::Diameter)
    return QStringLiteral("Water top width ") + LengthText(top, picture);
  return QStringLiteral("Diameter ") + LengthText(picture.section.width, picture) +
         QStringLiteral(", water top width ") + LengthText(top, picture);
}

CrossSectionLayout LayOutCrossSection(const QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture) {
  CrossSectionLayout l;
  const double mm = PxPerMm(painter);
  QRectF area = rect.adjusted(2 * mm, 1.5 * mm, -2 * mm, -1.5 * mm);
  if (!picture.title.isEmpty()) {
    const QFontMetricsF bold(Font(painter, 9, true), painter.device());
    l.title = {TextBox(bold, QPointF(area.center().x(), area.top()), picture.title, Qt::AlignHCenter | Qt::AlignTop),
               picture.title, true};
    area.setTop(area.top() + bold.height() * 1.4);
  }
  const QFontMetricsF fm(Font(painter, 8), painter.device());
  const double top = std::max({picture.depth, picture.criticalDepth, picture.normalDepth.value_or(0.0), 0.0}) * 1.3;
  const CrossSectionShape shape = CrossSection(picture.section, picture.depth, top > 0 ? top : 1.0);
  const std::vector<Level> levels = LevelsOf(picture, shape.depth);
  double labelWidth = 0;
  for (const Level& level : levels) labelWidth = std::max(labelWidth, fm.horizontalAdvance(level.text) + 1);
  const double gap = 1.5 * mm, line = fm.height();
  // The foot under everything, on two lines where one is too narrow for it, cut only where two are.
  QString foot = CrossSectionScaleText(picture);
  if (fm.horizontalAdvance(foot) > area.width()) foot.replace(QStringLiteral(", "), QStringLiteral(",\n"));
  QStringList footLines = foot.split(QLatin1Char('\n'));
  double footWidth = 0;
  for (QString& f : footLines) {
    f = fm.elidedText(f, Qt::ElideRight, area.width());
    footWidth = std::max(footWidth, fm.horizontalAdvance(f) + 1);
  }
  const double footHeight = line * static_cast<double>(footLines.size());
  l.foot = {QRectF(area.center().x() - footWidth / 2, area.bottom() - footHeight, footWidth, footHeight),
            footLines.join(QLatin1Char('\n')), false};
  // The names stand in a column right of the section.
  const QRectF room = area.adjusted(0, line * 0.5, -labelWidth - 2 * gap, -footHeight - line * 0.5);
  if (room.width() < 10 || room.height() < std::max(10.0, line * static_cast<double>(levels.size()))) return l;
  l.area = area;
  const double halfWidth = std::max(shape.halfWidth, 1e-9), height = std::max(shape.height, 1e-9);
  const double scale = std::min(room.width() / (2 * halfWidth), room.height() / height);
  const QPointF origin(room.center().x(), room.center().y() + height * scale / 2);  // the invert
  const auto P = [&](double x, double y) { return QPointF(origin.x() + x * scale, origin.y() - y * scale); };
  for (const SectionPoint& p : shape.outline) l.outline << P(p.x, p.y);
  for (const SectionPoint& p : shape.water) l.water << P(p.x, p.y);

  // Each name at its line's height if it can, else moved down just clear of the one above, and
  // then back up as far as the lowest must to stay above the foot line.
  const double labelLeft = origin.x() + halfWidth * scale + gap;
  std::vector<double> centres;
  for (const Level& level : levels) {
    const double y = std::clamp(std::isfinite(level.depth) ? level.depth : 0.0, 0.0, height);
    const double w = SectionHalfWidth(picture.section, y);
    l.levels.push_back({QLineF(P(-w, y), P(w, y)), {}, level.quantity});
    centres.push_back(P(0, y).y());
  }
  const double highest = area.top() + line / 2, lowest = l.foot.box.top() - line * 0.6;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    centres[i] = std::max(centres[i], highest);
    if (i > 0) centres[i] = std::max(centres[i], centres[i - 1] + line);
  }
  for (std::size_t i = centres.size(); i-- > 0;) {
    centres[i] = std::min(centres[i], lowest);
    if (i + 1 < centres.size()) centres[i] = std::min(centres[i], centres[i + 1] - line);
  }
  for (std::size_t i = 0; i < levels.size(); ++i)
    l.levels[i].label = {TextBox(fm, QPointF(labelLeft, centres[i]), levels[i].text, Qt::AlignLeft | Qt::AlignVCenter),
                         levels[i].text, false};
  return l;
}

void PaintCrossSection(QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(rect);
  const CrossSectionLayout l = LayOutCrossSection(painter, rect, picture);
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  painter.setFont(Font(painter, 9, true));
  DrawPlaced(painter, l.title);
  if (l.area.isEmpty()) {
    painter.restore();
    return;
  }
  painter.setFont(Font(painter, 8));
  PaintWater(painter, l.water);
  painter.setPen(Pen(painter, LookOf(Quantity::Invert)));
  painter.drawPolyline(l.outline);
  for (const CrossSectionLayout::Level& level : l.levels) {
    painter.setPen(Pen(painter, LookOf(level.quantity)));
    painter.drawLine(level.line);
    painter.setPen(Pen(painter, kInk, kMinPenMm));
    DrawPlaced(painter, level.label);
  }
  painter.setPen(Pen(painter, kInk, kMinPenMm));
  painter.drawText(l.foot.box, Qt::AlignHCenter | Qt::AlignTop, l.foot.text);
  painter.restore();
}

LongSectionPicture LongSectionOf(const ProfileAnalysis& a, std::optional<int> chosenRow) {
  LongSectionPicture picture;
  picture.length = a.length;
  picture.invertSlope = a.invertSlope;
  picture.unit = Q(LengthUnit(a.units));
  picture.caption = Q(ProfileCaption(a));
  picture.crown = SectionCrown(a.section);

  SectionLine surface = LineOf(Quantity::WaterSurface, QStringLiteral("Water surface"), {});
  SectionLine energy = LineOf(Quantity::EnergyLine, QStringLiteral("Energy line"), {});
  for (const AnalysisRow& row : a.rows) {
    surface.depths.emplace_back(row.station, row.depth);
    energy.depths.emplace_back(row.station, row.energyLine - row.invert);
  }
  if (a.normalDepth)
    picture.lines.push_back(LineOf(Quantity::NormalDepth, QStringLiteral("Normal depth"),
                                   {{0.0, *a.normalDepth}, {a.length, *a.normalDepth}}));
  picture.lines.push_back(LineOf(Quantity::CriticalDepth, QStringLiteral("Critical depth"),
                                 {{0.0, a.criticalDepth}, {a.length, a.criticalDepth}}));
  picture.lines.push_back(std::move(energy));
  picture.lines.push_back(std::move(surface));

  if (!a.rows.empty())
    picture.markers.push_back({a.rows.front().station,
                               QStringLiteral("Control section, ") + Q(ControlWord(a.control)), true});
  // A profile that ends short of the channel's far end (it reached the normal depth, or an M3
  // the critical depth): beyond it the flow is taken as uniform, dashed at the normal depth, and
  // the drawing says where the computed profile ends rather than leave the channel dry.
  if (!a.rows.empty()) {
    const double end = a.rows.back().station;
    const double farEnd = a.control == ControlLocation::Upstream ? a.length : 0.0;
    if (FormatFixed2(end) != FormatFixed2(farEnd)) {
      QString note = QStringLiteral("Profile ends at ") + Q(FormatMeasure(end, a.units)) + QLatin1Char(' ') + picture.unit;
      if (a.normalDepth) {
        SectionLine uniform = LineOf(Quantity::WaterSurface, QStringLiteral("Uniform flow beyond the profile"),
                                     {{end, *a.normalDepth}, {farEnd, *a.normalDepth}});
        uniform.style = SectionLine::Style::Dashed;
        uniform.water = false;
        picture.lines.push_back(std::move(uniform));
        note += QStringLiteral(", uniform flow beyond");
      }
      picture.markers.push_back({end, note, false});
    }
  }
  if (chosenRow && *chosenRow > 0 && *chosenRow < static_cast<int>(a.rows.size())) {
    const double station = a.rows[static_cast<std::size_t>(*chosenRow)].station;
    picture.markers.push_back({station, Q(FormatMeasure(station, a.units)), false});
  }
  return picture;
}

CrossSectionPicture CrossSectionOf(const ProfileAnalysis& a, int row) {
  CrossSectionPicture picture;
  picture.section = a.section;
  picture.normalDepth = a.normalDepth;
  picture.criticalDepth = a.criticalDepth;
  picture.unit = Q(LengthUnit(a.units));
  picture.units = a.units;
  if (row >= 0 && row < static_cast<int>(a.rows.size())) {
    const AnalysisRow& r = a.rows[static_cast<std::size_t>(row)];
    picture.depth = r.depth;
    picture.title = QStringLiteral("Cross-section at station ") + Q(FormatMeasure(r.station, a.units)) + QLatin1Char(' ') +
                    picture.unit;
  }
  return picture;
}

void PaintSheet(QPainter& painter, const QRectF& rect, const LongSectionPicture& longSection,
                const CrossSectionPicture& crossSection) {
  const double split = rect.top() + rect.height() * 0.6;
  PaintLongSection(painter, QRectF(rect.left(), rect.top(), rect.width(), split - rect.top()), longSection);
  // The cross-section is held to 1.6 times its height and centred. A sheet of 1000 by 500 splits
  // at 300, which leaves a height of 200, a width of 320 and a left edge at 340.
  const double w = std::min(rect.width(), (rect.bottom() - split) * 1.6);
  PaintCrossSection(painter, QRectF(rect.center().x() - w / 2, split, w, rect.bottom() - split), crossSection);
}

QByteArray SheetImage(const LongSectionPicture& longSection, const CrossSectionPicture& crossSection,
                      const QSize& size, ImageFormat format) {
  if (size.isEmpty()) return {};
  const QRectF rect(QPointF(0, 0), QSizeF(size));
  // The resolution given to the SVG is what PxPerMm reads back, so millimetre sizes come out at 96
  // dpi.
  return PaintedImage(size, format, {QStringLiteral("Long Section"), longSection.caption, 96},
                      [&](QPainter& painter, bool svg) {
                        // An SVG starts without a background, whereas PaintedImage has already
                        // filled the PNG with white.
                        if (svg) painter.fillRect(rect, Qt::white);
                        PaintSheet(painter, rect, longSection, crossSection);
                      });
}

}  // namespace corvane
