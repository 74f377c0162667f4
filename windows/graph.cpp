// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/graph.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "report/longsectiondrawing.h"

namespace corvane {
namespace {

// One colour per set, repeated beyond the table: the profile's depth and energy in the colours
// of the water surface and the energy line of every other drawing, and the area, velocity and
// top width in colours of their own, none of them the normal or critical depth's.
const QColor kSetColours[] = {LookOf(Quantity::WaterSurface).colour, LookOf(Quantity::EnergyLine).colour,
                              QColor(0x8C, 0x5A, 0x00), QColor(0xFF, 0x8C, 0x00), QColor(0x00, 0xA0, 0x80),
                              QColor(0x50, 0x50, 0x50)};

// Each set's own dash pattern for patterned lines, in pen widths: long dash, dot, dash-dot,
// dash-dot-dot, long-short.
const QList<qreal> kSetDashes[] = {{5, 3}, {1, 2.5}, {5, 2.5, 1, 2.5}, {5, 2.5, 1, 2.5, 1, 2.5}, {9, 2.5, 2.5, 2.5}};

// Line widths in screen pixels. The pens scale with the painter, so a printout or image keeps
// the proportions of the screen.
constexpr qreal kThinWidth = 1.0;
constexpr qreal kThickWidth = 3.0;
// Thinner than this a printed line is hard to see.
constexpr qreal kMinPrintedWidthMm = 0.25;

// The graph holds single-precision values, as the profile's numbers are.
void RequireFinite(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) throw GraphError("The graph cannot show a value that large.");
}

}  // namespace

Graph::Graph(QWidget* parent) : QWidget(parent), m_chart(new QChart), m_axisX(new QValueAxis), m_axisY(new QValueAxis) {
  m_chart->legend()->setAlignment(Qt::AlignRight);
  m_chart->addAxis(m_axisX, Qt::AlignBottom);
  m_chart->addAxis(m_axisY, Qt::AlignLeft);
  m_chart->setBackgroundRoundness(0);
  m_chart->setMargins(QMargins(4, 4, 4, 4));
  m_view = new QChartView(m_chart, this);  // takes the chart
  m_view->setRenderHint(QPainter::Antialiasing);
  m_view->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  redraw();
}

void Graph::draw(GraphPicture picture, GraphStyle style) {
  if (picture.curves.size() > static_cast<std::size_t>(kMaxCurves))
    throw GraphError(QStringLiteral("The graph cannot show %1 data sets.").arg(picture.curves.size()).toStdString());
  for (const GraphCurve& curve : picture.curves) {
    if (curve.points.size() > kMaxPoints)
      throw GraphError(QStringLiteral("The graph cannot show %1 points.").arg(curve.points.size()).toStdString());
    for (const QPointF& p : curve.points) {
      RequireFinite(p.x());
      RequireFinite(p.y());
    }
  }
  m_picture = std::move(picture);
  m_picture.title.truncate(kLongestTitle);
  m_style = style;
  redraw();
}

void Graph::setLeftUnits(const QString& units) {
  if (units == m_leftUnits) return;
  m_leftUnits = units;
  redraw();
}

void Graph::redraw() {
  m_chart->removeAllSeries();
  m_chart->setTitle(m_picture.title);
  m_axisX->setTitleText(m_picture.bottomTitle);
  m_axisY->setTitleText(m_picture.leftTitle.isEmpty() ? m_leftUnits : m_picture.leftTitle);

  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  bool first = true;
  for (std::size_t i = 0; i < m_picture.curves.size(); ++i) {
    const GraphCurve& curve = m_picture.curves[i];
    const int set = static_cast<int>(i) + 1;
    for (const QPointF& p : curve.points) {
      if (first) {
        xMin = xMax = p.x();
        first = false;
      }
      xMin = std::min(xMin, p.x());
      xMax = std::max(xMax, p.x());
      yMin = std::min(yMin, p.y());
      yMax = std::max(yMax, p.y());
    }
    const QColor colour = kSetColours[(set - 1) % std::size(kSetColours)];
    const QPen pen = linePen(set);
    auto* line = new QLineSeries;
    line->replace(curve.points);
    QAbstractSeries* series = line;
    if (m_style.area) {
      auto* area = new QAreaSeries(line);
      line->setParent(area);  // removing the area deletes its boundary too
      QColor fill = colour;
      fill.setAlpha(70);
      area->setBrush(fill);
      area->setPen(pen);
      series = area;
    } else {
      line->setPen(pen);
    }
    series->setName(curve.legend);
    m_chart->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
  }
  if (xMax <= xMin) xMax = xMin + 1.0;
  if (yMax <= yMin) yMax = yMin + 1.0;
  m_axisX->setRange(xMin, xMax);
  m_axisY->setRange(yMin, yMax);
  m_axisX->applyNiceNumbers();
  m_axisY->applyNiceNumbers();
  m_chart->legend()->setVisible(true);
  describe();
}

void Graph::describe() {
  // What a screen reader says of the picture: its title, axes and curves.
  QStringList curves;
  qsizetype points = 0;
  for (const GraphCurve& curve : m_picture.curves) {
    if (!curve.legend.isEmpty()) curves << curve.legend;
    points = std::max(points, curve.points.size());
  }
  const GraphPicture& p = m_picture;
  const QString name = p.title.isEmpty() ? QStringLiteral("Graph") : p.title;
  QString description = QStringLiteral("%1 %2 at %3 points").arg(m_style.area ? QStringLiteral("Area graph") : QStringLiteral("Line graph"))
                            .arg(curves.isEmpty() ? QString() : QStringLiteral("of ") + curves.join(QStringLiteral(", ")))
                            .arg(points);
  description = description.simplified();
  description += QStringLiteral("; x axis: %1").arg(p.bottomTitle.isEmpty() ? QStringLiteral("untitled") : p.bottomTitle);
  description += QStringLiteral("; y axis: %1").arg(p.leftTitle.isEmpty() ? QStringLiteral("untitled") : p.leftTitle);
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_view)}) {
    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
  }
}

QPen Graph::linePen(int set) const {
  const QColor colour = kSetColours[(set - 1) % std::size(kSetColours)];
  QPen pen(colour, (m_style.thickLines ? kThickWidth : kThinWidth) * m_widthFactor);
  if (m_style.patternedLines) {
    pen.setDashPattern(kSetDashes[(set - 1) % std::size(kSetDashes)]);
    pen.setCapStyle(Qt::FlatCap);  // dashes as long as their pattern says
  }
  return pen;
}

void Graph::applyPens() {
  const auto series = m_chart->series();
  for (int i = 0; i < series.size(); ++i) {
    if (auto* line = qobject_cast<QLineSeries*>(series[i]))
      line->setPen(linePen(i + 1));
    else if (auto* area = qobject_cast<QAreaSeries*>(series[i]))
      area->setPen(linePen(i + 1));
  }
}

void Graph::paint(QPainter& painter, const QRectF& target) {
  const QRect source = m_view->viewport()->rect();
  // The target shows the screen's picture enlarged, lines and all; only where a thin line would
  // come out thinner than can be seen are the lines widened.
  const qreal scale =
      std::min(target.width() / std::max(1, source.width()), target.height() / std::max(1, source.height()));
  const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
  const qreal thinMm = kThinWidth * scale * 25.4 / std::max(1, dpi);
  m_widthFactor = thinMm < kMinPrintedWidthMm ? kMinPrintedWidthMm / thinMm : 1.0;
  if (m_widthFactor != 1.0) applyPens();
  m_view->render(&painter, target, source, Qt::KeepAspectRatio);
  if (m_widthFactor != 1.0) {
    m_widthFactor = 1.0;
    applyPens();
  }
}

}  // namespace corvane
