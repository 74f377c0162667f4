// SPDX-License-Identifier: GPL-3.0-or-later
// Long sections and cross-sections drawn with QPainter on any device: the window's widgets, the
// printer, PNG and SVG images. Pen widths are in millimetres of the device, so lines keep their
// weight on paper (never below 0.25 mm) and on a high-resolution screen.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "engine/analysis.h"

class QPainter;

namespace corvane {

// A line drawn at depths above the channel's invert: a water surface, an energy line, a normal-
// or critical-depth line.
struct SectionLine {
  enum class Style { Solid, Dashed, Dotted, DashDot };
  QString name;                 // in the legend; a line without one has no entry
  std::vector<QPointF> depths;  // (station, depth above the invert)
  QColor colour;
  Style style = Style::Solid;
  double widthMm = 0.35;
  bool water = false;  // the area between the invert and this line is filled as water
};

// A station called out on the drawing: a control section, a jump, the row chosen in a table.
struct SectionMarker {
  double station = 0.0;
  QString label;
  bool major = true;  // a full-height line with its label; otherwise a light mark at the station
};

struct LongSectionPicture {
  double length = 0.0;       // stations 0 (upstream end, drawn left) to length (downstream)
  double invertSlope = 0.0;  // the invert's elevation is invertSlope * (length - station)
  QString unit;              // "ft" or "m"
  QString caption;
  std::vector<SectionLine> lines;
  std::vector<SectionMarker> markers;
};

// The invert elevation at a station.
double InvertElevation(const LongSectionPicture& picture, double station);

void PaintLongSection(QPainter& painter, const QRectF& rect, const LongSectionPicture& picture);

struct CrossSectionPicture {
  SectionDims section;
  double depth = 0.0;  // the water level drawn
  std::optional<double> normalDepth;
  double criticalDepth = 0.0;
  QString unit;
  QString title;  // "Station 500.00 ft" ...
};

// The section to scale (equal scales across and up), its water and the two depths marked.
void PaintCrossSection(QPainter& painter, const QRectF& rect, const CrossSectionPicture& picture);

// The drawings of a profile: its long section, the row's cross-section, their captions.
LongSectionPicture LongSectionOf(const ProfileAnalysis& analysis, std::optional<int> chosenRow);
CrossSectionPicture CrossSectionOf(const ProfileAnalysis& analysis, int row);

// Both on one sheet: the long section above, the cross-section below it on the right, a key to the
// lines on the left. What is printed and saved as an image.
void PaintSheet(QPainter& painter, const QRectF& rect, const LongSectionPicture& longSection,
                const CrossSectionPicture& crossSection);

// The sheet as an image file's bytes, at the size given in pixels (PNG at twice that).
enum class SheetFormat { Png, Svg };
// The size the sheet is saved at: A4's proportions, sharp enough for a report.
inline constexpr QSize kSheetImageSize(1123, 794);
QByteArray SheetImage(const LongSectionPicture& longSection, const CrossSectionPicture& crossSection,
                      const QSize& size, SheetFormat format);

}  // namespace corvane
