// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing printed on one page as every window of the program prints it: within the report's
// margins, headed by what the window shows and the case it shows it for, with lines of text
// below the drawing.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "engine/records.h"

class QPagedPaintDevice;
class QPainter;

namespace corvane {

// The part of a page device's paint rectangle (device pixels, origin at its top left) that lies
// within the report's margins: the printer's own margins count towards them.
QRectF WithinReportMargins(const QPagedPaintDevice& device);

struct PageHeading {
  QString title;      // in capitals, centred: "RATING CURVE"
  QStringList lines;  // the case: the channel's name, its shape and units, its inputs
};

// The case of a channel: its name; its shape and units; its size, Manning's n, slope and side;
// with withFlow its length and discharge too. Every number with its unit.
QStringList CaseLines(const std::string& title, const ChannelProblem& channel, bool withFlow);

// The heading, the drawing filling the upper part, and the foot lines under it (a tab-separated
// line is a table row of equal columns); lines that do not fit end with a note of how many.
void PaintDrawingPage(QPainter& painter, const QRectF& area, const PageHeading& heading,
                      const std::function<void(QPainter&, const QRectF&)>& drawing, const QStringList& foot);

}  // namespace corvane
