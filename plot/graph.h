// SPDX-License-Identifier: GPL-3.0-or-later
// The graph control of the plot window over Qt Charts: data sets against x positions, addressed
// through a current point and a current set, drawn only when asked to (draw mode).
#pragma once

#include <QPen>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <vector>

class QPrinter;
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

class Graph : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLineGraph = 6;
  static constexpr int kAreaGraph = 8;
  static constexpr int kDrawRedraw = 2;
  static constexpr int kDrawPrint = 5;
  static constexpr int kMaxPoints = 3000;
  static constexpr int kMaxSets = 16;

  explicit Graph(QWidget* parent = nullptr);

  // Draw mode 5 prints here.
  void setPrinter(QPrinter* printer) { m_printer = printer; }

  // Setting either count empties the data and makes point 1 of set 1 current.
  int numPoints() const { return m_numPoints; }
  void setNumPoints(int count);
  int numSets() const { return m_numSets; }
  void setNumSets(int count);
  // Points and sets count from 1.
  int thisPoint() const { return m_thisPoint; }
  void setThisPoint(int point);
  int thisSet() const { return m_thisSet; }
  void setThisSet(int set);

  // Value and x position of the current point of the current set. With automatic advance on,
  // each write moves to the next point, and past the last point to point 1 of the next set.
  double graphData() const;
  void setGraphData(double value);
  void setXPosData(double x);

  // Legend texts are written in turn: with automatic advance on, each write moves on to the next
  // set's legend; switching the advance on starts again at set 1. Without it the current set's.
  QString legendText(int set) const;
  void setLegendText(const QString& text);

  bool autoInc() const { return m_autoInc; }
  void setAutoInc(bool on);

  // More than a line of the graph can show is cut: a title may be as long as a profile file holds.
  static constexpr qsizetype kLongestTitle = 1024;
  QString graphTitle() const { return m_graphTitle; }
  void setGraphTitle(const QString& title) { m_graphTitle = title.left(kLongestTitle); }
  QString bottomTitle() const { return m_bottomTitle; }
  void setBottomTitle(const QString& title) { m_bottomTitle = title; }
  QString leftTitle() const { return m_leftTitle; }
  void setLeftTitle(const QString& title) { m_leftTitle = title; }

  int graphType() const { return m_graphType; }
  void setGraphType(int type);
  int thickLines() const { return m_thickLines ? 1 : 0; }
  void setThickLines(int on);
  int patternedLines() const { return m_patternedLines ? 1 : 0; }
  void setPatternedLines(int on);

  // 2 redraws the graph from its settings; 5 prints the graph as drawn on the printer.
  void setDrawMode(int mode);

  QChart* chart() const { return m_chart; }
  QChartView* chartView() const { return m_view; }

 private:
  int index(int set, int point) const { return (set - 1) * m_numPoints + (point - 1); }
  void resetData();
  void advance();
  void redraw();
  void print();
  QPen linePen(int set) const;
  // Gives the drawn series the pens of the present line style.
  void applyPens();
  // The graph's accessible name and description from its titles and curves.
  void describe();

  QChartView* m_view;
  QChart* m_chart;
  QValueAxis* m_axisX;
  QValueAxis* m_axisY;
  QPrinter* m_printer = nullptr;

  int m_numPoints = 5, m_numSets = 1;
  int m_thisPoint = 1, m_thisSet = 1;
  int m_legendSet = 1;
  bool m_autoInc = true;
  std::vector<double> m_values, m_xpos;
  std::vector<QString> m_legends;
  QString m_graphTitle, m_bottomTitle, m_leftTitle;
  int m_graphType = kLineGraph;
  bool m_thickLines = true, m_patternedLines = false;
  double m_widthFactor = 1.0;  // above 1 only while printing on a small page
};

}  // namespace corvane
