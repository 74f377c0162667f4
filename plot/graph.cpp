// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/graph.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "widgets/printer.h"

namespace corvane {
namespace {

// One colour per set, repeated beyond the table.
const QColor kSetColours[] = {QColor(0x00, 0x00, 0xC0), QColor(0xC0, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
                              QColor(0xA0, 0x00, 0xA0), QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x00)};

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
  resetData();
  redraw();
}

void Graph::resetData() {
  const auto size = static_cast<std::size_t>(m_numPoints) * static_cast<std::size_t>(m_numSets);
  m_values.assign(size, 0.0);
  m_xpos.assign(size, 0.0);
  m_legends.resize(static_cast<std::size_t>(m_numSets));
  m_thisPoint = 1;
  m_thisSet = 1;
  m_legendSet = 1;
}

void Graph::setNumPoints(int count) {
  if (count < 1 || count > kMaxPoints)
    throw GraphError(QStringLiteral("The graph cannot show %1 points.").arg(count).toStdString());
  m_numPoints = count;
  resetData();
}

void Graph::setNumSets(int count) {
  if (count < 1 || count > kMaxSets)
    throw GraphError(QStringLiteral("The graph cannot show %1 data sets.").arg(count).toStdString());
  m_numSets = count;
  resetData();
}

void Graph::setThisPoint(int point) {
  if (point < 1 || point > m_numPoints) throw GraphError("There is no such point in the graph.");
  m_thisPoint = point;
}

void Graph::setThisSet(int set) {
  if (set < 1 || set > m_numSets) throw GraphError("There is no such data set in the graph.");
  m_thisSet = set;
}

double Graph::graphData() const { return m_values[index(m_thisSet, m_thisPoint)]; }

void Graph::setGraphData(double value) {
  RequireFinite(value);
  m_values[index(m_thisSet, m_thisPoint)] = value;
  advance();
}


void Graph::setXPosData(double x) {
  RequireFinite(x);
  m_xpos[index(m_thisSet, m_thisPoint)] = x;
  advance();
}

void Graph::advance() {
  if (!m_autoInc) return;
  if (++m_thisPoint > m_numPoints) {
    m_thisPoint = 1;
    m_thisSet = m_thisSet % m_numSets + 1;
  }
}

QString Graph::legendText(int set) const {
  return set >= 1 && set <= m_numSets ? m_legends[static_cast<std::size_t>(set - 1)] : QString();
}

void Graph::setLegendText(const QString& text) {
  const int set = m_autoInc ? m_legendSet : m_thisSet;
  m_legends[static_cast<std::size_t>(set - 1)] = text;
  if (m_autoInc) m_legendSet = m_legendSet % m_numSets + 1;
}

void Graph::setAutoInc(bool on) {
  if (on && !m_autoInc) m_legendSet = 1;
  m_autoInc = on;
}

void Graph::setGraphType(int type) {
  if (type != kLineGraph && type != kAreaGraph)
    throw GraphError(QStringLiteral("The graph has no type %1.").arg(type).toStdString());
  m_graphType = type;
}

void Graph::setThickLines(int on) { m_thickLines = on != 0; }
void Graph::setPatternedLines(int on) { m_patternedLines = on != 0; }

void Graph::setDrawMode(int mode) {
  if (mode == kDrawRedraw)
    redraw();
  else if (mode == kDrawPrint)
    print();
  else
    throw GraphError(QStringLiteral("The graph has no draw mode %1.").arg(mode).toStdString());
}

void Graph::redraw() {
  m_chart->removeAllSeries();
  m_chart->setTitle(m_graphTitle);
  m_axisX->setTitleText(m_bottomTitle);
  m_axisY->setTitleText(m_leftTitle);

  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  bool first = true;
  for (int set = 1; set <= m_numSets; ++set) {
    QList<QPointF> points;
    points.reserve(m_numPoints);
    for (int point = 1; point <= m_numPoints; ++point) {
      const QPointF p(m_xpos[index(set, point)], m_values[index(set, point)]);
      points.append(p);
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
    line->replace(points);
    QAbstractSeries* series = line;
    if (m_graphType == kAreaGraph) {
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
    series->setName(m_legends[static_cast<std::size_t>(set - 1)]);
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
  for (int set = 1; set <= m_numSets; ++set)
    if (!m_legends[static_cast<std::size_t>(set - 1)].isEmpty()) curves << m_legends[static_cast<std::size_t>(set - 1)];
  const QString name = m_graphTitle.isEmpty() ? QStringLiteral("Graph") : m_graphTitle;
  QString description = QStringLiteral("%1 %2 at %3 points").arg(m_graphType == kAreaGraph ? QStringLiteral("Area graph") : QStringLiteral("Line graph"))
                            .arg(curves.isEmpty() ? QString() : QStringLiteral("of ") + curves.join(QStringLiteral(", ")))
                            .arg(m_numPoints);
  description = description.simplified();
  description += QStringLiteral("; x axis: %1").arg(m_bottomTitle.isEmpty() ? QStringLiteral("untitled") : m_bottomTitle);
  description += QStringLiteral("; y axis: %1").arg(m_leftTitle.isEmpty() ? QStringLiteral("untitled") : m_leftTitle);
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_view)}) {
    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
  }
}

QPen Graph::linePen(int set) const {
  const QColor colour = kSetColours[(set - 1) % std::size(kSetColours)];
  QPen pen(colour, (m_thickLines ? kThickWidth : kThinWidth) * m_widthFactor);
  if (m_patternedLines) {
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

void Graph::print() {
  // Whatever goes wrong here is not reported: the print button says nothing either way.
  if (!m_printer) return;
  widgets::AdoptQueuePageSize(*m_printer);
  m_printer->setCopyCount(1);
  m_printer->setDocName(QStringLiteral("Water Surface Profile"));
  QPainter painter;
  if (!painter.begin(m_printer)) return;
  const QRectF page(0, 0, m_printer->width(), m_printer->height());
  const QRect source = m_view->viewport()->rect();
  // The page shows the screen's picture enlarged, lines and all; only on a page so small that
  // a thin line would come out thinner than can be seen are the lines widened.
  const qreal scale = std::min(page.width() / std::max(1, source.width()), page.height() / std::max(1, source.height()));
  const qreal thinMm = kThinWidth * scale * 25.4 / m_printer->resolution();
  m_widthFactor = thinMm < kMinPrintedWidthMm ? kMinPrintedWidthMm / thinMm : 1.0;
  if (m_widthFactor != 1.0) applyPens();
  m_view->render(&painter, page, source, Qt::KeepAspectRatio);
  painter.end();
  if (m_widthFactor != 1.0) {
    m_widthFactor = 1.0;
    applyPens();
  }
}

}  // namespace corvane
