#include "plot/graphimage.h"

#include <QBuffer>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <exception>

#include "plot/graph.h"
#include "plot/saveimage.h"

namespace corvane {
namespace {

constexpr int kPngScale = 2;

// The viewport is the area the chart is painted in. The whole widget's size stands in while the
// viewport has no width or height.
QSize DrawnSize(const Graph& graph) {
  const QSize size = graph.chartView()->viewport()->size();
  return size.isEmpty() ? graph.size() : size;
}

void Render(const Graph& graph, QPainter& painter, const QSize& size) {
  QChartView* view = graph.chartView();
  // With a size taken from the viewport, target and source have the same proportions, so keeping
  // the ratio leaves no empty strips.
  view->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), view->viewport()->rect(), Qt::KeepAspectRatio);
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(const QString& fileName) {
  if (fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return ImageFormat::Png;
  if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return ImageFormat::Svg;
  return std::nullopt;
}

QByteArray GraphImage(const Graph& graph, ImageFormat format) {
  const QSize size = DrawnSize(graph);
  if (size.isEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == ImageFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Water Surface Profile"));
    svg.setDescription(graph.graphTitle());
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    Render(graph, painter, size);
    painter.end();
    return bytes;
  }
  QImage image(size * kPngScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kPngScale);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Render(graph, painter, size);
  }
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

std::string SaveGraphImage(const Graph& graph, const QString& fileName, ImageFormat format) {
  try {
    return WriteImageFile(fileName, GraphImage(graph, format), "The graph could not be drawn into an image.");
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace corvane
