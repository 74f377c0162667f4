// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window's graph as an image file: PNG (pixels) or SVG (drawing).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "report/imagebytes.h"

namespace corvane {

class Graph;

// The graph as it is drawn on the screen, at its size there (PNG at twice the pixels, so that
// it stays sharp on a page or a high-resolution screen).
QByteArray GraphImage(const Graph& graph, ImageFormat format);

// Writes GraphImage into the file atomically; the system's text for a failure, empty on success.
std::string SaveGraphImage(const Graph& graph, const QString& fileName, ImageFormat format);

}  // namespace corvane
