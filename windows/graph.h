// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window's graph over Qt Charts: curves of values against x positions, drawn as a whole
// picture in a style.
#pragma once

#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <vector>

class QPainter;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QValueAxis;
QT_END_NAMESPACE

namespace corvane {

// The graph refused a setting or a value.
class GraphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One curve: its legend and its points (x, value), in order.
struct GraphCurve {
  QString legend;
  QList<QPointF> points;
};

// What the graph shows.
struct GraphPicture {
  std::vector<GraphCurve> curves;
  QString title, bottomTitle, leftTitle;
};

// How it shows it.
struct GraphStyle {
  bool area = false;  // an area graph, else a line graph
  bool thickLines = true;
  bool patternedLines = false;
  bool operator==(const GraphStyle&) const = default;
};

class Graph : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxPoints = 3000;
  static constexpr int kMaxCurves = 16;
  // More than a line of the graph can show is cut: a title may be as long as a profile file holds.
  static constexpr qsizetype kLongestTitle = 1024;

  explicit Graph(QWidget* parent = nullptr);

  // Draws the picture in the style. Throws GraphError, and keeps what it showed, for more curves
  // or points than it shows or a value beyond the float range.
  void draw(GraphPicture picture, GraphStyle style);
  const GraphPicture& picture() const { return m_picture; }
  // Shown on the y axis while the picture's left title is empty (the curves' units); not a title
  // the user set, so the picture keeps its left title empty.
  void setLeftUnits(const QString& units);
  const GraphStyle& graphStyle() const { return m_style; }

  // The graph as drawn, enlarged into target on a page or image; the lines keep their width
  // against the graph, and are never thinner than can be seen on paper.
  void paint(QPainter& painter, const QRectF& target);

  QChartView* chartView() const { return m_view; }

 private:
  void redraw();
  QPen linePen(int curve) const;
  // Gives the drawn series the pens of the present line style.
  void applyPens();
  // The graph's accessible name and description from its titles and curves.
  void describe();

  QChartView* m_view;
  QChart* m_chart;
  QValueAxis* m_axisX;
  QValueAxis* m_axisY;
  GraphPicture m_picture;
  GraphStyle m_style;
  QString m_leftUnits;
  double m_widthFactor = 1.0;  // above 1 only while printing on a small page
};

}  // namespace corvane
