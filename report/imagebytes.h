// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing as the bytes of an image file, for every Save Image: SVG (the drawing itself) or PNG
// (twice the pixels on white, so that it stays sharp on a page or a high-resolution screen).
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace corvane {

// The two kinds of image file every Save Image writes.
enum class ImageFormat { Png, Svg };

// The format a file name's suffix asks for (".png" or ".svg", any case); nothing for another.
std::optional<ImageFormat> ImageFormatOf(const QString& fileName);

struct SvgHead {
  QString title;
  std::optional<QString> description;  // the generator's own when none
  std::optional<int> resolution;       // dots per inch; the generator's own when none
};

// What paint draws into a size-sized device of the format; paint is told whether it draws an SVG.
// Empty when no image can be made.
QByteArray PaintedImage(const QSize& size, ImageFormat format, const SvgHead& head,
                        const std::function<void(QPainter&, bool svg)>& paint);

}  // namespace corvane
