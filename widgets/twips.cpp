// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace corvane::widgets {

// Converts between twips and pixels and places widgets by twips. Both directions use the DPI fixed
// by the first call, so that call belongs after the QGuiApplication is created; without a screen,
// 96 stays for the whole run.
double LogicalDpi() {
  static const double dpi = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double d = screen ? screen->logicalDotsPerInchX() : 96.0;
    return d > 0 ? d : 96.0;
  }();
  return dpi;
}

// At 96 DPI a pixel is 15 twips, so 1215 twips give 81.
int TwipsToPx(int twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / kTwipsPerInch)); }

int PxToTwips(int px) { return static_cast<int>(std::lround(px * kTwipsPerInch / LogicalDpi())); }

QRect TwipsRect(int left, int top, int width, int height) {
  return {TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height)};
}

QSize TwipsSize(int width, int height) { return {TwipsToPx(width), TwipsToPx(height)}; }

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

}  // namespace corvane::widgets
