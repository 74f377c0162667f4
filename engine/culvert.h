// SPDX-License-Identifier: GPL-3.0-or-later
// A road culvert: N identical barrels under a road, the headwater they raise for a discharge under
// inlet and outlet control, the water surface in the barrel, the road's overtopping, and the
// smallest standard size that meets an allowable headwater. Double precision throughout, with the
// program's g and Manning's constants; the inlet equations and table are the public ones of the
// US highway culvert manual.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "messages/message.h"

namespace corvane {

enum class CulvertShape { Circular, Box, Elongated };

// corvane-cli's names of the shapes, and the captions the window shows.
constexpr std::string_view CulvertShapeName(CulvertShape s) {
  switch (s) {
    case CulvertShape::Circular: return "circular";
    case CulvertShape::Box: return "box";
    case CulvertShape::Elongated: return "elongated";
  }
  return {};
}
constexpr std::string_view CulvertShapeCaption(CulvertShape s) {
  switch (s) {
    case CulvertShape::Circular: return "Circular";
    case CulvertShape::Box: return "Box";
    case CulvertShape::Elongated: return "Elongated Circular";
  }
  return {};
}

// One row of the inlet table: the unsubmerged form (1 or 2) with K and M, the submerged c and Y,
// the slope correction Ks and the entrance loss coefficient ke offered as the default.
struct InletType {
  std::string_view cliName;
  std::string_view caption;
  CulvertShape shape;
  int form;
  double K, M, c, Y, Ks, ke;
};

inline constexpr std::array<InletType, 19> kInletTypes = {{
    {"concrete-square-headwall", "Concrete, square edge with headwall", CulvertShape::Circular, 1, 0.0098, 2.0,
     0.0398, 0.67, -0.5, 0.5},
    {"concrete-groove-headwall", "Concrete, groove end with headwall", CulvertShape::Circular, 1, 0.0018, 2.0,
     0.0292, 0.74, -0.5, 0.2},
    {"concrete-groove-projecting", "Concrete, groove end projecting", CulvertShape::Circular, 1, 0.0045, 2.0,
     0.0317, 0.69, -0.5, 0.2},
    {"cmp-headwall", "Corrugated metal, headwall", CulvertShape::Circular, 1, 0.0078, 2.0, 0.0379, 0.69, -0.5, 0.5},
    {"cmp-mitered", "Corrugated metal, mitered to slope", CulvertShape::Circular, 1, 0.0210, 1.33, 0.0463, 0.75, 0.7,
     0.7},
    {"cmp-projecting", "Corrugated metal, projecting", CulvertShape::Circular, 1, 0.0340, 1.50, 0.0553, 0.54, -0.5,
     0.9},
    {"bevel-45", "Beveled ring, 45° bevels", CulvertShape::Circular, 1, 0.0018, 2.50, 0.0300, 0.74, -0.5, 0.2},
    {"bevel-33.7", "Beveled ring, 33.7° bevels", CulvertShape::Circular, 1, 0.0018, 2.50, 0.0243, 0.83, -0.5, 0.2},
    {"box-flare-30-75", "Box, 30° to 75° wingwall flares", CulvertShape::Box, 1, 0.026, 1.0, 0.0347, 0.81, -0.5,
     0.4},
    {"box-flare-90-15", "Box, 90° and 15° wingwall flares", CulvertShape::Box, 1, 0.061, 0.75, 0.0400, 0.80, -0.5,
     0.5},
    {"box-flare-0", "Box, 0° wingwall flares", CulvertShape::Box, 1, 0.061, 0.75, 0.0423, 0.82, -0.5, 0.7},
    {"box-flare-45-bevel", "Box, 45° flare, d = 0.043D", CulvertShape::Box, 2, 0.510, 0.667, 0.0309, 0.80, -0.5,
     0.2},
    {"box-flare-18-33.7-bevel", "Box, 18° to 33.7° flare, d = 0.083D", CulvertShape::Box, 2, 0.486, 0.667, 0.0249,
     0.83, -0.5, 0.2},
    {"box-headwall-chamfer", "Box, 90° headwall, ¾-inch chamfers", CulvertShape::Box, 2, 0.515, 0.667, 0.0375, 0.79,
     -0.5, 0.5},
    {"box-headwall-bevel-45", "Box, 90° headwall, 45° bevels", CulvertShape::Box, 2, 0.495, 0.667, 0.0314, 0.82,
     -0.5, 0.2},
    {"box-headwall-bevel-33.7", "Box, 90° headwall, 33.7° bevels", CulvertShape::Box, 2, 0.486, 0.667, 0.0252, 0.865,
     -0.5, 0.2},
    {"elongated-square-headwall", "Elongated, square edge with headwall", CulvertShape::Elongated, 1, 0.0100, 2.0,
     0.0398, 0.67, -0.5, 0.5},
    {"elongated-groove-headwall", "Elongated, groove end with headwall", CulvertShape::Elongated, 1, 0.0018, 2.5,
     0.0292, 0.74, -0.5, 0.2},
    {"elongated-groove-projecting", "Elongated, groove end projecting", CulvertShape::Elongated, 1, 0.0095, 2.0,
     0.0317, 0.69, -0.5, 0.2},
}};

// The row of that name; null for none.
const InletType* InletTypeByName(std::string_view cliName);
// The shape's first row, taken without --inlet.
const InletType& DefaultInletType(CulvertShape shape);

// The inlet-control headwater over the rise, HWi/D, at X = Ku Q / (A D^0.5): Form 1 or 2 up to
// X = 3.5, the submerged form from 4.0, linear in X between the two. hcOverRise is Hc/D (Form 1
// only) at the discharge itself up to X = 3.5, and at the discharge giving X = 3.5 above it.
double InletControlRatio(const InletType& inlet, double X, double hcOverRise, double slope);

// The unsubmerged and the submerged forms on their own, as the manual's checks state them.
double UnsubmergedRatio(const InletType& inlet, double X, double hcOverRise, double slope);
double SubmergedRatio(const InletType& inlet, double X, double slope);

enum class TailwaterKind { FreeOutfall, Depth, Elevation, Channel };

// The downstream channel whose normal depth for the total discharge is the tailwater: a trapezoid
// with its bed at the outlet invert.
struct TailwaterChannel {
  double bottomWidth = 0, sideSlope = 0, n = 0, slope = 0;
};

struct Roadway {
  double crest = 0;             // elevation
  double length = 0;            // Lr
  double weirCoefficient = 0;   // Cd
};

// A size a design may choose: the diameter (circular, elongated), or span and rise (box).
struct BarrelSize {
  double diameter = 0;
  double span = 0, rise = 0;
};

struct CulvertInputs {
  UnitSystem units = UnitSystem::English;
  CulvertShape shape = CulvertShape::Circular;
  double diameter = 0;     // circular and elongated
  double span = 0, rise = 0;  // box
  double side = 0;         // elongated: the straight side height h; its rise is D + h
  int barrels = 1;         // 1 to 99
  double n = 0;
  double length = 0;
  double inletInvert = 0, outletInvert = 0;
  const InletType* inlet = nullptr;  // into kInletTypes; null: the shape's first row
  std::optional<double> ke;          // null: the inlet type's
  double designDischarge = 0;        // total
  std::optional<double> from, to;    // a range, both or neither
  int steps = 10;
  TailwaterKind tailwater = TailwaterKind::FreeOutfall;
  double tailwaterDepth = 0;        // above the outlet invert (Depth)
  double tailwaterElevation = 0;    // (Elevation)
  std::optional<double> tailwaterVelocity;  // Depth or Elevation only
  TailwaterChannel channel;         // (Channel)
  bool creditExitVelocity = false;  // exit loss (V^2 - Vd^2) / 2g instead of V^2 / 2g
  std::optional<Roadway> roadway;
  // Design mode: one of the two allowables, the sizes tried (empty: the standard list).
  std::optional<double> allowableElevation, allowableHwOverRise;
  std::vector<BarrelSize> sizes;
  // Whether each row keeps its barrel's surface (CulvertRow::profile) for drawing; a table that is
  // only written leaves it out.
  bool profiles = true;
};

// The entrance loss coefficient in use.
double EffectiveKe(const CulvertInputs& in);
const InletType& EffectiveInlet(const CulvertInputs& in);
// The barrel's rise: D, D + h or the box's rise.
double BarrelRise(const CulvertInputs& in);

enum class CulvertControl { Inlet, Outlet };
constexpr std::string_view CulvertControlWord(CulvertControl c) {
  return c == CulvertControl::Inlet ? "inlet" : "outlet";
}

// The barrel's water surface.
enum class BarrelSurface { Supercritical, Jump, PartlyFull, Full, FullUpstream, FullDownstream };

// One point of the barrel's surface for drawing: the station from the inlet, the water depth or
// (where the barrel is full) the pressure head above the invert, and the energy head above it.
struct BarrelPoint {
  double station = 0;
  double head = 0;
  double energy = 0;
  bool full = false;
};

// One discharge of the table. Lengths are depths above the barrel's invert except the
// elevations; discharges total, through all barrels, and over the road.
struct CulvertRow {
  double totalDischarge = 0;
  // Not computed (the tailwater stands above the crest): the message says why, and the values
  // below are unset (JSON null).
  std::optional<Message> message;
  bool computed() const { return !message.has_value(); }

  double culvertDischarge = 0, roadDischarge = 0;
  double headwaterElevation = 0, headwaterDepth = 0;
  double inletControlDepth = 0;
  std::optional<double> outletControlDepth;  // none for a barrel supercritical from its inlet
  double fullFlowOutletControlDepth = 0;
  CulvertControl control = CulvertControl::Inlet;
  BarrelSurface surface = BarrelSurface::PartlyFull;
  std::optional<double> surfaceStation;  // x of a jump or of the full part's end
  std::string flowType;                  // "inlet control, partly full", "... jump in the barrel at 12.34"
  std::optional<double> normalDepth;
  double criticalDepth = 0;
  double outletDepth = 0, outletVelocity = 0;
  double tailwaterDepth = 0, tailwaterVelocity = 0;
  double hwOverRise = 0;
  bool fullFlowOutsideRange = false;
  std::vector<BarrelPoint> profile;  // inlet first, outlet last
};

// In design mode: the size chosen and whether it meets the allowable at the design discharge.
struct CulvertDesign {
  BarrelSize size;
  int barrels = 1;
  bool meetsAllowable = false;
};

struct CulvertResult {
  CulvertInputs inputs;  // as computed: in design mode with the chosen size and barrels
  std::optional<Message> refusal;  // nothing computed
  std::vector<CulvertRow> rows;    // ascending total discharge
  std::size_t designRow = 0;       // the design discharge's row
  std::optional<CulvertDesign> design;
  std::vector<Message> messages;   // every distinct message of the computation
  // The barrel's full area and rise, for drawing.
  double fullArea = 0, rise = 0;
};

// The table for the inputs: each row's discharges split at one headwater, the design row marked;
// in design mode the size first. Inputs are as ReadCulvertInputs checks them.
CulvertResult ComputeCulvert(const CulvertInputs& inputs);

// One barrel arrangement at one total discharge, the road's share included.
CulvertRow ComputeCulvertRow(const CulvertInputs& inputs, double totalDischarge);

// The rows' discharges: steps + 1 of the range and the design discharge, ascending, none twice.
std::vector<double> CulvertDischarges(const CulvertInputs& inputs);

// The standard sizes of the shape and units, ordered by area and then by rise. Elongated barrels
// take the pipes' diameters with the side height they were given.
std::vector<BarrelSize> StandardBarrelSizes(CulvertShape shape, UnitSystem units);

// The table's columns (with units) and one row's cells, "0.00"; "----" for a value that is none.
std::vector<std::string> CulvertHeadings(UnitSystem units);
std::vector<std::string> CulvertCells(const CulvertRow& row);
// The table with its heading row: cells joined by sep, each line ended by eol; CSV quoting of a
// cell that holds sep, a quote or a line break when quote is set.
std::string CulvertTable(const CulvertResult& result, char sep, std::string_view eol, bool quote);

}  // namespace corvane
