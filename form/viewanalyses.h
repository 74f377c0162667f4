// SPDX-License-Identifier: GPL-3.0-or-later
// The analyses of what the main window shows: its profile, and the rating curve and the jump of
// its channel, read from the boxes as the commands read them; and the culvert it proposes.
#pragma once

#include <optional>
#include <string_view>

#include "engine/analysis.h"
#include "engine/culvertinput.h"
#include "engine/jump.h"
#include "engine/rating.h"
#include "form/mainview.h"

namespace corvane {

// The analysis of the view's current profile; null when it holds none.
std::optional<ProfileAnalysis> AnalyseProfile(const MainView& view);

// The curve for the main window's channel (type, units, width or diameter, n, slope, side).
RatingOutcome ComputeRating(const MainView& view, std::string_view from, std::string_view to,
                            std::string_view steps);

// The jump for the main window's channel, discharge and length, and the two depths as typed.
JumpResult LocateJump(const MainView& view, std::string_view upstreamDepth, std::string_view downstreamDepth);

// The crossing the culvert window opens with: the main window's units, a conduit's size, its n,
// length and discharge, the inverts falling by the invert slope to the outlet at 0, and the range
// a tenth to twice the discharge in 10 steps. Boxes left empty there stay empty.
CulvertTexts ProposedCrossing(const MainView& view);

// The column of CulvertHeadings that holds the manual's full-flow method, shown grey in a row
// where it is outside the method's range.
int CulvertFullFlowColumn(UnitSystem units);

}  // namespace corvane
