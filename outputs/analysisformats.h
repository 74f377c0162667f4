// SPDX-License-Identifier: GPL-3.0-or-later
// The rating curve and the hydraulic jump as the headless program writes them.
#pragma once

#include <string>
#include <vector>

#include "outputs/profileformats.h"
#include "engine/jump.h"
#include "form/memoryform.h"
#include "engine/rating.h"

namespace corvane::outputs {

// The messages a rating shows: its refusal, or each distinct message of its rows.
std::vector<Message> RatingMessages(const RatingOutcome& rating);

// {"units", "shape", "inputs": {width, n, slope, side, from, to, steps}, "rows": [{discharge,
// normalDepth, normalArea, criticalDepth, criticalArea, normalVelocity, froude, message}],
// "messages"}: the texts as the window's table shows them.
Json RatingJson(const MemoryForm& form, const RatingOutcome& rating, const std::string& from, const std::string& to,
                const std::string& steps);
std::string RatingText(const MemoryForm& form, const RatingOutcome& rating);
std::string RatingCsv(const RatingOutcome& rating);

// {"outcome", "jump": {station, depthBefore, depthAfter, froudeBefore, energyLoss, length} or
// null, "messages"}, every number "0.00"; then the depths the profiles were traced against.
Json JumpJson(const MemoryForm& form, const JumpResult& jump);
std::string JumpText(const MemoryForm& form, const JumpResult& jump);

}  // namespace corvane::outputs
