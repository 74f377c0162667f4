// SPDX-License-Identifier: GPL-3.0-or-later
// What the rating and jump windows share: one drawing function per window that paints on the
// screen, on paper, into a PNG and into an SVG alike, with its line widths given in millimetres
// so that no line is thinner than 0.25 mm on paper.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "messages/message.h"
#include "report/imagebytes.h"
#include "report/longsectiondrawing.h"
#include "widgets/filedialog.h"

class QPainter;
class QPrinter;

namespace corvane::windows {

inline constexpr double kThinnestLineMm = 0.25;

// Device pixels per millimetre of the painter's device.
double PxPerMm(const QPainter& painter);

// A pen of the given width in millimetres (never under kThinnestLineMm), in device pixels.
QPen PenMm(const QPainter& painter, double mm, const QColor& color, Qt::PenStyle style = Qt::SolidLine);

// The pen of a quantity's look (longsectiondrawing.h), as every drawing draws it.
QPen PenOf(const QPainter& painter, Quantity quantity);

// Paints the drawing into rect; the painter's device sets the scale.
using Drawing = std::function<void(QPainter& painter, const QRectF& rect)>;

// About count round values (1, 2 or 5 times a power of ten) covering [lo, hi].
std::vector<double> NiceTicks(double lo, double hi, int count);
// A tick value as text, with as many decimals as the step needs.
QString TickText(double value, double step);

// Axes with ticks and titles around plot (inner rectangle); maps data to it.
struct Axes {
  QRectF plot;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  double xStep = 1, yStep = 1;
  QPointF map(double x, double y) const;
};
// Lays out the axes in rect for the data ranges (widened to round ticks) and draws them.
Axes DrawAxes(QPainter& painter, const QRectF& rect, double x0, double x1, double y0, double y1,
              const QString& xTitle, const QString& yTitle);

using Legend = std::vector<std::pair<QPen, QString>>;
// The legend as one row along the bottom of rect; returns rect without that row.
QRectF LegendRow(QPainter& painter, const QRectF& rect);
void DrawLegend(QPainter& painter, const QRectF& rect, const Legend& entries);

// The drawing at size (logical pixels) as PNG (at twice the pixels) or SVG bytes; empty on failure.
QByteArray DrawingImage(const Drawing& drawing, const QSize& size, ImageFormat format, const QString& title);

// A widget that paints a drawing.
class DrawingView : public QWidget {
 public:
  explicit DrawingView(QWidget* parent = nullptr) : QWidget(parent) {}
  void setDrawing(Drawing drawing) {
    m_drawing = std::move(drawing);
    update();
  }
  const Drawing& drawing() const { return m_drawing; }
  // Shown without a drawing: why there is none. Assistive technology reads it as the view's
  // description, since it is painted rather than a label's text.
  void setNote(const QString& note) {
    m_note = note;
    setAccessibleDescription(note);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Drawing m_drawing;
  QString m_note;
};

// Save Image: asks for a PNG or SVG name (proposing lastName, which it updates) and writes the
// view's drawing at its size on the screen; a failure goes to sink as "Export Error".
void SaveDrawingImage(QWidget* parent, const DrawingView& view, const QString& title, QString& lastName,
                      const widgets::FileDialogRunner& runner, MessageSink& sink);

}  // namespace corvane::windows
