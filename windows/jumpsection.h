// SPDX-License-Identifier: GPL-3.0-or-later
// The long section of a hydraulic jump, drawn as every long section of the program is: the
// supercritical profile from the gate and the subcritical profile from the tailwater (the stretch
// the flow takes as its water surface), the critical and normal depths, the crown of a closed
// section, the gate, and the jump with the approximate end of its roller.
#pragma once

#include <QRectF>

#include "engine/jump.h"
#include "report/longsectiondrawing.h"

class QPainter;

namespace corvane::windows {

LongSectionPicture JumpPicture(const JumpResult& result);

void DrawJumpSection(QPainter& painter, const QRectF& rect, const JumpResult& result);

}  // namespace corvane::windows
