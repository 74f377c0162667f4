// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/analysis.h"

#include <algorithm>

#include <cmath>

#include "engine/boxread.h"
#include "engine/depth.h"
#include "engine/format.h"

namespace corvane {
namespace {

// Hundredths of a depth as the labels show it.
long long ShownHundredths(float depth) {
  Fixed2Buffer buf;
  return std::llround(ReadLeadingNumber(FormatFixed2(depth, buf)) * 100.0);
}

// Fr = V / sqrt(g A / T), NaN where there is none. Plain doubles in the loop over the rows: an
// optional there costs more than the arithmetic.
double Froude(double velocity, double area, double topWidth, double g) {
  if (!(topWidth > 0.0) || !(area > 0.0) || !(g > 0.0)) return NAN;
  // V sqrt(T / (g A)): one division.
  const double froude = std::fabs(velocity) * std::sqrt(topWidth / (g * area));
  return std::isfinite(froude) ? froude : NAN;
}

FlowRegime Regime(double fr) {
  if (std::isnan(fr)) return FlowRegime::Full;
  // The text decides, as it does on screen; only next to 0.995 and 1.005 is it needed to tell.
  const bool nearEdge = std::fabs(fr - 0.995) < 1e-6 || std::fabs(fr - 1.005) < 1e-6;
  if (nearEdge ? FormatFixed2(fr) == "1.00" : fr > 0.995 && fr < 1.005) return FlowRegime::Critical;
  return fr < 1.0 ? FlowRegime::Subcritical : FlowRegime::Supercritical;
}

// Profile type and zone from where the run put its control: on a mild slope an upstream control
// traces M3 and a downstream one M1 or M2, on a steep one S2 or S3 upstream and S1 downstream.
// Above or below the normal depth is decided with the run's own depths; the slope class and
// "uniform" (a control depth that shows as the normal depth) with the depths as shown.
ProfileClass ClassifyProfile(const ComputedProfile& p) {
  using enum FlowRegime;
  const bool upstream = *p.control == ControlLocation::Upstream;
  const float y = p.problem.controlDepth;
  if (!p.depths[0]) {
    if (upstream) return {SlopeClass::Adverse, "A3", Supercritical};
    return {SlopeClass::Adverse, "A2", Subcritical};
  }
  const float yn = *p.depths[0];
  const long long n = ShownHundredths(yn), c = ShownHundredths(*p.depths[2]);
  const bool uniform = ShownHundredths(y) == n;
  if (n == c) {
    if (uniform) return {SlopeClass::Critical, "uniform", Critical};
    if (upstream) return {SlopeClass::Critical, "C3", Supercritical};
    return {SlopeClass::Critical, "C1", Subcritical};
  }
  if (n > c) {
    if (uniform) return {SlopeClass::Mild, "uniform", Subcritical};
    if (upstream) return {SlopeClass::Mild, "M3", Supercritical};
    if (y > yn) return {SlopeClass::Mild, "M1", Subcritical};
    return {SlopeClass::Mild, "M2", Subcritical};
  }
  if (uniform) return {SlopeClass::Steep, "uniform", Supercritical};
  if (!upstream) return {SlopeClass::Steep, "S1", Subcritical};
  if (y > yn) return {SlopeClass::Steep, "S2", Supercritical};
  return {SlopeClass::Steep, "S3", Supercritical};
}

}  // namespace

std::string_view SlopeWord(SlopeClass slope) {
  switch (slope) {
    case SlopeClass::Mild: return "mild";
    case SlopeClass::Steep: return "steep";
    case SlopeClass::Critical: return "critical";
    case SlopeClass::Adverse: return "adverse";
  }
  return {};
}

std::string_view RegimeWord(FlowRegime regime) {
  switch (regime) {
    case FlowRegime::Subcritical: return "subcritical";
    case FlowRegime::Critical: return "critical";
    case FlowRegime::Supercritical: return "supercritical";
    case FlowRegime::Full: return "full";
  }
  return {};
}

std::optional<double> FroudeNumber(double velocity, double area, double topWidth, double g) {
  const double froude = Froude(velocity, area, topWidth, g);
  if (std::isnan(froude)) return std::nullopt;
  return froude;
}

std::string FroudeText(std::optional<double> froude) { return froude ? FormatFixed2(*froude) : "----"; }

FlowRegime RegimeOf(std::optional<double> froude) { return Regime(froude ? *froude : NAN); }

std::optional<ProfileAnalysis> AnalyseProfile(const ComputedProfile& p) {
  if (!p.problem.channelType || !p.control || !p.depths[2] || p.rows.empty()) return std::nullopt;
  const ChannelProblem& in = p.problem;
  ProfileAnalysis a;
  a.section = DimsOf(in);
  a.units = in.units;
  a.g = Gravity(a.units);  // as the drivers store it
  a.length = in.length;
  a.invertSlope = in.invertSlope;
  a.control = *p.control;
  if (p.depths[0]) a.normalDepth = *p.depths[0];
  a.criticalDepth = *p.depths[2];
  a.controlDepth = p.rows.front().depth;
  a.profile = ClassifyProfile(p);

  // A closed conduit at its crown runs full, whatever sign the rounding leaves its top width.
  const std::optional<double> crownHeight = Crown(in);
  const bool closed = crownHeight.has_value();
  const float crown = closed ? static_cast<float>(*crownHeight) : 0.0f;

  a.rows.reserve(p.rows.size());
  for (const ProfileRow& r : p.rows) {
    AnalysisRow row;
    row.distance = r.distance;
    row.depth = r.depth;
    row.velocity = r.velocity;
    row.station = a.control == ControlLocation::Downstream ? a.length - row.distance : row.distance;
    row.invert = a.invertSlope * (a.length - row.station);
    row.surface = row.invert + row.depth;
    row.energyLine = row.invert + r.energy;
    const double froude = closed && r.depth >= crown ? NAN : Froude(r.velocity, r.area, r.topWidth, a.g);
    if (!std::isnan(froude)) row.froude = froude;
    row.regime = Regime(froude);
    // Values beyond the float range (a file made by hand) would show as "inf": no analysis then.
    if (!std::isfinite(row.station) || !std::isfinite(row.invert) || !std::isfinite(row.energyLine))
      return std::nullopt;
    a.rows.push_back(row);
  }
  return a;
}

std::string ProfileCaption(const ProfileAnalysis& a) {
  std::string caption = a.profile.type == "uniform" ? std::string("Uniform flow")
                                                    : std::string(a.profile.type) + " profile";
  caption += " \u2014 ";
  caption += SlopeWord(a.profile.slope);
  caption += " slope, ";
  // The words agree with the table: rows all of another regime than the zone's (an M3 of a few
  // hundredths that shows Fr 1.00 throughout) give the flow its name; some of them (the control at
  // the critical depth, a pipe's rows that run full) are named beside the zone's.
  const bool allOther = !a.rows.empty() && std::all_of(a.rows.begin(), a.rows.end(), [&](const AnalysisRow& r) {
    return r.regime == a.rows.front().regime && r.regime != a.profile.regime;
  });
  caption += RegimeWord(allOther ? a.rows.front().regime : a.profile.regime);
  caption += " flow";
  for (FlowRegime other : {FlowRegime::Subcritical, FlowRegime::Critical, FlowRegime::Supercritical, FlowRegime::Full}) {
    if (allOther || other == a.profile.regime) continue;
    const auto count = std::count_if(a.rows.begin(), a.rows.end(), [other](const AnalysisRow& r) { return r.regime == other; });
    if (count == 0) continue;
    caption += " (";
    caption += RegimeWord(other);
    if (count == 1 && a.rows.front().regime == other) caption += " at the control)";
    else if (count == 1 && a.rows.back().regime == other) caption += " at the profile's end)";
    else caption += " in " + std::to_string(count) + " of " + std::to_string(a.rows.size()) + " rows)";
  }
  caption += ", control ";
  caption += ControlWord(a.control);
  return caption;
}

AnalysisRowTexts RowTexts(const AnalysisRow& row) {
  return {FormatFixed2(row.station), FormatFixed2(row.depth),      FormatFixed2(row.surface),
          FormatFixed2(row.energyLine), FroudeText(row.froude), RegimeWord(row.regime)};
}

}  // namespace corvane
