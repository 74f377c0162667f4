// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/imagebytes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace corvane {

// Picks an image format from a file name and renders a paint callback into that format in memory.
// The same callback serves both formats, and a failure to start the SVG or to encode the PNG gives
// an empty array.
std::optional<ImageFormat> ImageFormatOf(const QString& fileName) {
  if (fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return ImageFormat::Png;
  if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return ImageFormat::Svg;
  return std::nullopt;
}

QByteArray PaintedImage(const QSize& size, ImageFormat format, const SvgHead& head,
                        const std::function<void(QPainter&, bool svg)>& paint) {
  const bool svg = format == ImageFormat::Svg;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    if (head.resolution) generator.setResolution(*head.resolution);
    generator.setTitle(head.title);
    if (head.description) generator.setDescription(*head.description);
    QPainter painter;
    if (!painter.begin(&generator)) return {};
    paint(painter, true);
    // The generator completes its document when the painter ends, so bytes is returned after this.
    painter.end();
    return bytes;
  }
  constexpr int kScale = 2;
  QImage image(size * kScale, QImage::Format_ARGB32_Premultiplied);
  // The callback keeps drawing in units of size: for 400 by 300 it fills 800 by 600 pixels.
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    paint(painter, false);
  }
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace corvane
