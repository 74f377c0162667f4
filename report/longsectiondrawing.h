// SPDX-License-Identifier: GPL-3.0-or-later
// Long sections and cross-sections drawn with QPainter on any device: the window's widgets, the
// printer, PNG and SVG images. Pen widths are in millimetres of the device, so lines keep their
// weight on paper (never below 0.25 mm) and on a high-resolution screen.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "engine/analysis.h"
#include "report/imagebytes.h"

class QPainter;

namespace corvane {

// A line drawn at depths above the channel's invert: a water surface, an energy line, a normal-
// or critical-depth line.
struct SectionLine {
  enum class Style { Solid, Dashed, Dotted, DashDot, DashDotDot };
  QString name;                 // in the legend; a line without one has no entry
  std::vector<QPointF> depths;  // (station, depth above the invert)
  QColor colour;
  Style style = Style::Solid;
  double widthMm = 0.35;
  bool water = false;  // the area between the invert and this line is filled as water
};

// The quantities every drawing of the program shows the same way, in the long section, the jump
// and the rating curve, on screen, on paper and in images.
enum class Quantity { WaterSurface, EnergyLine, NormalDepth, CriticalDepth, Crown, Invert };
struct LineLook {
  QColor colour;
  SectionLine::Style style;
  double widthMm;
};
LineLook LookOf(Quantity quantity);
Qt::PenStyle PenStyleOf(SectionLine::Style style);
// A line of that look; water marks a water surface to be filled beneath.
SectionLine LineOf(Quantity quantity, const QString& name, std::vector<QPointF> depths);
// The fill of water in every drawing.
QColor WaterFill();

// A station called out on the drawing: a control section, a jump, the row chosen in a table.
struct SectionMarker {
  double station = 0.0;
  QString label;
  bool major = true;  // a full-height line with its label; otherwise a light mark at the station
  // The label right of its line wherever the line stands (the end of a jump, away from the jump);
  // otherwise on the side towards the drawing's middle.
  bool labelAfter = false;
};

struct LongSectionPicture {
  double length = 0.0;       // stations 0 (upstream end, drawn left) to length (downstream)
  double invertSlope = 0.0;  // the invert's elevation is invertSlope * (length - station)
  QString unit;              // "ft" or "m"
  QString caption;
  std::optional<double> crown;  // a closed conduit's top above its invert
  std::vector<SectionLine> lines;
  std::vector<SectionMarker> markers;
};

// The invert elevation at a station.
double InvertElevation(const LongSectionPicture& picture, double station);

// Where everything of a long section goes in rect on the painter's device: the plotting frame,
// its scales and ticks, each text's box and each line as drawn (clipped to the frame).
struct PlacedText {
  QRectF box;
  QString text;
  bool bold = false;
};
struct LongSectionLayout {
  QRectF area;   // rect less its padding
  QRectF frame;  // the plot; empty when rect is too small to draw in
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // station and elevation at the frame's edges
  std::vector<double> xTicks, yTicks;
  double xStep = 1, yStep = 1;
  PlacedText caption;
  QRectF key;                       // the legend's rows
  std::vector<PlacedText> markers;  // in the picture's order, empty texts included
  PlacedText flow;                  // "Flow →"
  std::vector<QPolygonF> lines;     // the picture's lines, then the invert and the crown
  QPointF map(double station, double elevation) const;
};
LongSectionLayout LayOutLongSection(const QPainter& painter, const QRectF& rect, const LongSectionPicture& picture);

void PaintLongSection(QPainter& painter, const QRectF& rect, const LongSectionPicture& picture);

struct CrossSectionPicture {
  SectionDims section;
  double depth = 0.0;  // the water level drawn
  std::optional<double> normalDepth;
  double criticalDepth = 0.0;
  QString unit;
  UnitSystem units = UnitSystem::English;  // metres to the millimetre, feet to the hundredth
  QString title;  // "Station 500.00 ft" ...
};

// What the cross-section's foot says: the water's top width, and the diameter of a round shape.
QString CrossSectionScaleText(const CrossSectionPicture& picture);

// Where everything of a cross-section goes in rect: the outline to scale (equal scales across and
// up), each level (the water, the normal and the critical depth) across the section from wall to
// wall, its name beside the section at its height (stepped apart, never over another name or the
// outline, never beyond rect), and the foot line.
struct CrossSectionLayout {
  QRectF area;  // rect less its padding; empty when rect is too small to draw in
  PlacedText title, foot;
  QPolygonF outline, water;
  struct Level {
    QLineF line;
    PlacedText label;
    Quantity quantity;
  };
  std::vector<Level> levels;  // from the highest down
};
CrossSectionLayout LayOutCrossSection(const QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture);

// The section to scale, its water and the two depths marked.
void PaintCrossSection(QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture);

// The drawings of a profile: its long section, the row's cross-section, their captions.
LongSectionPicture LongSectionOf(const ProfileAnalysis& analysis, std::optional<int> chosenRow);
CrossSectionPicture CrossSectionOf(const ProfileAnalysis& analysis, int row);

// Both on one sheet: the long section above, the cross-section below it on the right, a key to the
// lines on the left. What is printed and saved as an image.
void PaintSheet(QPainter& painter, const QRectF& rect, const LongSectionPicture& longSection,
                const CrossSectionPicture& crossSection);

// The sheet as an image file's bytes, at the size given in pixels (PNG at twice that).
// The size the sheet is saved at: A4's proportions, sharp enough for a report.
inline constexpr QSize kSheetImageSize(1123, 794);
QByteArray SheetImage(const LongSectionPicture& longSection, const CrossSectionPicture& crossSection,
                      const QSize& size, ImageFormat format);

}  // namespace corvane
