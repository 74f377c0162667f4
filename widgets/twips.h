// SPDX-License-Identifier: GPL-3.0-or-later
// Positions and sizes are designed in twips (1/1440 inch) and placed at the screen's logical DPI.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace corvane::widgets {

inline constexpr int kTwipsPerInch = 1440;

// The logical DPI of the primary screen, read once.
double LogicalDpi();

int TwipsToPx(int twips);
int PxToTwips(int px);
QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);

// Places a child at a designed position and size.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

}  // namespace corvane::widgets
