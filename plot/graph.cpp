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

double Graph::xPosData() const { return m_xpos[index(m_thisSet, m_thisPoint)]; }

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
    QPen pen(colour, m_thickLines ? 3.0 : 1.0, m_patternedLines ? Qt::DashLine : Qt::SolidLine);
    pen.setCosmetic(true);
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
  m_view->render(&painter, page, m_view->viewport()->rect(), Qt::KeepAspectRatio);
  painter.end();
}

}  // namespace corvane
