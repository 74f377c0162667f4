// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve drawn: depth (vertical) against discharge, the normal-depth and critical-depth
// curves, the crown of a closed section and, where the curve passes it, the full-flow capacity.
#pragma once

#include <QRectF>

#include "engine/rating.h"

class QPainter;

namespace corvane::windows {

void DrawRatingGraph(QPainter& painter, const QRectF& rect, const RatingCurve& curve);

}  // namespace corvane::windows
