// The long section of a hydraulic jump: the invert, the supercritical profile from the gate and
// the subcritical profile from the tailwater, the critical and normal depths, the crown of a
// closed section, and the jump with its approximate length.
#pragma once

#include <QRectF>

#include "engine/jump.h"

class QPainter;

namespace corvane::hydraulics {

void DrawJumpSection(QPainter& painter, const QRectF& rect, const JumpResult& result);

}  // namespace corvane::hydraulics
