// SPDX-License-Identifier: GPL-3.0-or-later
// The culvert table as corvane-cli, the web page and the Python module write it.
#pragma once

#include <string>

#include "engine/culvert.h"
#include "outputs/profileformats.h"

namespace corvane::outputs {

// {"rows": [...], "design": {...}, "messages": [...]}: every number unrounded, a value that is
// none null. Each row: totalDischarge, culvertDischarge, roadDischarge, headwaterElevation,
// headwaterDepth, inletControlDepth, outletControlDepth, fullFlowOutletControlDepth, control,
// flowType, normalDepth, criticalDepth, outletDepth, outletVelocity, tailwaterDepth,
// tailwaterVelocity, hwOverRise, fullFlowOutsideRange, and message (null, or the title of why the
// row was not computed). "design" is the design discharge's row; in design mode it adds diameter
// or span and rise, barrels and meetsAllowable. Null rows and design after a refusal.
Json CulvertJson(const CulvertResult& result);
// CulvertJson into `json` (an object, whose keys before "rows" stay), reusing what it holds from an
// earlier table: a batch allocates little per crossing.
void FillCulvertJson(const CulvertResult& result, Json& json);
// The same as one row's object, for callers that show a row.
Json CulvertRowJson(const CulvertRow& row);

// The table with its heading row (units in the headings), as the window's Export CSV writes it.
std::string CulvertCsv(const CulvertResult& result);

// For a terminal: the crossing's heading, the design row's summary, then the table, "0.00".
std::string CulvertText(const CulvertResult& result);

// The messages of the computation, the refusal first.
std::vector<Message> CulvertMessages(const CulvertResult& result);

}  // namespace corvane::outputs
