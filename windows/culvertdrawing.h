// SPDX-License-Identifier: GPL-3.0-or-later
// The culvert drawn: the performance curve (headwater elevation against the total discharge under
// inlet control, outlet control and the one that controls, the road's crest and the design point)
// and the barrel of one row in long section (invert, crown, water surface, headwater pool,
// tailwater and energy line). Every coordinate is the engine's number, only scaled.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "engine/culvert.h"

class QPainter;

namespace corvane::windows {

void DrawCulvertPerformance(QPainter& painter, const QRectF& rect, const CulvertResult& result);

// The barrel at the row's discharge; for a row that was not computed, why.
void DrawCulvertBarrel(QPainter& painter, const QRectF& rect, const CulvertResult& result, std::size_t row);

// Both, side by side in a wide rect and one above the other in a tall one.
void DrawCulvert(QPainter& painter, const QRectF& rect, const CulvertResult& result, std::size_t row);

// A table painted in rect at the largest font size (7 points down to 4) at which its columns fit
// the width, the headings wrapped; the cells of a column flagged grey in a row are shown grey.
// Rows that do not fit end with a note of how many more there are.
struct PaintedTable {
  QStringList headings;
  std::vector<QStringList> rows;
  std::vector<std::vector<bool>> grey;  // per row and column; may be shorter
};
void PaintTable(QPainter& painter, const QRectF& rect, const PaintedTable& table);

}  // namespace corvane::windows
