// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/graphimage.h"

#include <QChartView>
#include <QPainter>

#include "windows/graph.h"
#include "windows/saveimage.h"
#include "report/imagebytes.h"

namespace corvane {
namespace {

QSize DrawnSize(const Graph& graph) {
  const QSize size = graph.chartView()->viewport()->size();
  return size.isEmpty() ? graph.size() : size;
}

void Render(const Graph& graph, QPainter& painter, const QSize& size) {
  QChartView* view = graph.chartView();
  view->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), view->viewport()->rect(), Qt::KeepAspectRatio);
}

}  // namespace

QByteArray GraphImage(const Graph& graph, ImageFormat format) {
  const QSize size = DrawnSize(graph);
  if (size.isEmpty()) return {};
  return PaintedImage(size, format, {QStringLiteral("Water Surface Profile"), graph.picture().title, {}},
                      [&](QPainter& painter, bool svg) {
                        if (!svg) painter.setRenderHint(QPainter::Antialiasing);
                        Render(graph, painter, size);
                      });
}

std::string SaveGraphImage(const Graph& graph, const QString& fileName, ImageFormat format) {
  return WriteImageFile(
      fileName, [&] { return GraphImage(graph, format); }, "The graph could not be drawn into an image.");
}

}  // namespace corvane
