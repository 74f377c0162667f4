// SPDX-License-Identifier: GPL-3.0-or-later
// The outline of a cross-section and its water at a depth, for drawing to scale. x runs across
// the channel from its centre line, y up from the invert; both in the profile's length unit.
#pragma once

#include <vector>

#include "engine/shape.h"

namespace corvane {

struct SectionPoint {
  double x = 0.0;
  double y = 0.0;
};

// Half of the section's width at height y above the invert; 0 outside a closed section.
double SectionHalfWidth(const SectionDims& section, double y);

// Height of the section's crown (diameter, or diameter plus wall height); empty for the open
// shapes, whose walls go on up.
std::optional<double> SectionCrown(const SectionDims& section);

struct CrossSectionShape {
  std::vector<SectionPoint> outline;  // the channel's boundary; a closed conduit ends where it began
  std::vector<SectionPoint> water;    // the wetted area as a closed polygon (empty when dry)
  double depth = 0.0;                 // the depth drawn, held within a closed section
  double height = 0.0;                // top of the outline
  double halfWidth = 0.0;             // widest half-width of the outline
};

// The section up to height top (open shapes; a closed one is drawn whole) with water at depth.
// Negative dimensions are drawn by their size; every polygon has a bounded number of points.
CrossSectionShape CrossSection(const SectionDims& section, double depth, double top);

}  // namespace corvane
