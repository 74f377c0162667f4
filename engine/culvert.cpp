// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/culvert.h"

namespace corvane {

const InletType* InletTypeByName(std::string_view cliName) {
  for (const InletType& t : kInletTypes)
    if (t.cliName == cliName) return &t;
  return nullptr;
}

const InletType& DefaultInletType(CulvertShape shape) {
  for (const InletType& t : kInletTypes)
    if (t.shape == shape) return t;
  return kInletTypes[0];
}

const InletType& EffectiveInlet(const CulvertInputs& in) {
  return in.inlet ? *in.inlet : DefaultInletType(in.shape);
}

double EffectiveKe(const CulvertInputs& in) { return in.ke.value_or(EffectiveInlet(in).ke); }

double BarrelRise(const CulvertInputs& in) {
  switch (in.shape) {
    case CulvertShape::Circular: return in.diameter;
    case CulvertShape::Box: return in.rise;
    case CulvertShape::Elongated: return in.diameter + in.side;
  }
  return 0;
}

double InletControlRatio(const InletType&, double, double, double) { return 0; }
double UnsubmergedRatio(const InletType&, double, double, double) { return 0; }
double SubmergedRatio(const InletType&, double, double) { return 0; }

CulvertResult ComputeCulvert(const CulvertInputs& inputs) {
  CulvertResult r;
  r.inputs = inputs;
  return r;
}

CulvertRow ComputeCulvertRow(const CulvertInputs&, double totalDischarge) {
  CulvertRow row;
  row.totalDischarge = totalDischarge;
  return row;
}

std::vector<double> CulvertDischarges(const CulvertInputs& inputs) { return {inputs.designDischarge}; }

std::vector<BarrelSize> StandardBarrelSizes(CulvertShape, UnitSystem, double) { return {}; }

std::vector<std::string> CulvertHeadings(UnitSystem) { return {}; }
std::vector<std::string> CulvertCells(const CulvertRow&) { return {}; }
std::string CulvertTable(const CulvertResult&, char, std::string_view, bool) { return {}; }

}  // namespace corvane
