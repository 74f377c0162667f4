// SPDX-License-Identifier: GPL-3.0-or-later
// What a profile means to the engineer reading it: the slope class and the textbook profile type
// (M1, S2, A3 ...), and per row the Froude number, the flow regime, the station along the channel
// and the elevations of the invert, the water surface and the energy line.
//
// Everything is worked out from the profile the grid shows as the engine holds it (the rows'
// depths, areas, top widths and velocities before they are rounded for the screen) and from the
// shape, units and inputs it was computed or opened with. Only the slope class is read from the
// depths as shown, so that it agrees with the labels. Double precision throughout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/computedprofile.h"
#include "engine/records.h"
#include "engine/shape.h"
#include "engine/texts.h"

namespace corvane {

enum class SlopeClass { Mild, Steep, Critical, Adverse };
// "mild", "steep", "critical", "adverse".
std::string_view SlopeWord(SlopeClass slope);

// Full: a closed conduit running full (no free surface, so no Froude number).
enum class FlowRegime { Subcritical, Critical, Supercritical, Full };
// "subcritical", "critical", "supercritical", "full".
std::string_view RegimeWord(FlowRegime regime);

// The slope class, the profile type ("M1" ... "A3", or "uniform" when the surface stays at the
// normal depth) and the regime of the profile's zone.
struct ProfileClass {
  SlopeClass slope;
  std::string_view type;
  FlowRegime regime;
};

// Fr = V / sqrt(g A / T); empty where there is no free surface (top width 0: a full conduit) or
// the area is not positive. The sign of V (a negative discharge) does not count.
std::optional<double> FroudeNumber(double velocity, double area, double topWidth, double g);
// "0.00", or "----" when there is none.
std::string FroudeText(std::optional<double> froude);
// Critical exactly when the number shows as "1.00".
FlowRegime RegimeOf(std::optional<double> froude);

struct AnalysisRow {
  double distance = 0.0;  // from the control, as the grid shows it
  double station = 0.0;   // from the upstream end of the channel
  double depth = 0.0;
  double velocity = 0.0;
  double invert = 0.0;  // elevation; 0 at the downstream end
  double surface = 0.0;
  double energyLine = 0.0;
  std::optional<double> froude;
  FlowRegime regime = FlowRegime::Subcritical;
};

struct ProfileAnalysis {
  SectionDims section;
  UnitSystem units = UnitSystem::English;
  double g = 0.0;
  double length = 0.0;
  double invertSlope = 0.0;
  ControlLocation control = ControlLocation::Downstream;
  double controlDepth = 0.0;  // the first row's depth
  std::optional<double> normalDepth;  // empty on an adverse slope
  double criticalDepth = 0.0;
  ProfileClass profile{SlopeClass::Mild, "", FlowRegime::Subcritical};
  std::vector<AnalysisRow> rows;  // in the grid's order: the control row first
};

// Null for a profile without a control or a row (a run that failed before its first row).
std::optional<ProfileAnalysis> AnalyseProfile(const ComputedProfile& profile);

// "M1 profile — mild slope, subcritical flow, control downstream".
std::string ProfileCaption(const ProfileAnalysis& analysis);

// The texts a table or a file shows for one row, all "0.00" but the Froude number's "----" and
// the regime's word.
struct AnalysisRowTexts {
  std::string station, depth, surface, energyLine, froude;
  std::string_view regime;
};
AnalysisRowTexts RowTexts(const AnalysisRow& row);

}  // namespace corvane
