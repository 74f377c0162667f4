// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/analysis.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/commands.h"
#include "engine/format.h"
#include "engine/memoryform.h"

namespace corvane {
namespace {

// The box-reading rule (boxread.h) in one pass and without allocating: the analysis reads every
// cell of the profile and must stay cheap beside the compute it follows.
bool ParseLeadingNumber(std::string_view text, double& out) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  const char* const start = p;
  // Up to 15 digits and their power of ten are exact in a double, so the one division rounds
  // correctly, as strtod does; longer numbers go to from_chars.
  std::uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; p != end; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
      ++count;
      decimals += point;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0) return false;
  double value;
  if (count <= 15) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    value = static_cast<double>(digits) / kPowers[decimals];
  } else {
    const auto [last, ec] = std::from_chars(start, p, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) value = HUGE_VAL;
    else if (ec != std::errc{}) return false;
  }
  out = negative ? -value : value;
  return true;
}

std::optional<double> LeadingNumber(std::string_view text) {
  double value;
  if (!ParseLeadingNumber(text, value)) return std::nullopt;
  return value;
}

// The texts the program itself shows, [-]digits.dd, without the general rule's branches or its
// correctly rounded division.
bool ParseShown(std::string_view text, double& out) {
  const std::size_t n = text.size();
  if (n < 4 || n > 16 || text[n - 3] != '.') return false;
  const char* p = text.data();
  const char* const point = p + n - 3;
  const bool negative = *p == '-';
  p += negative;
  if (p == point) return false;
  std::uint64_t hundredths = 0;
  for (; p != point; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - '0';
    if (d > 9) return false;
    hundredths = hundredths * 10 + d;
  }
  const unsigned d1 = static_cast<unsigned char>(point[1]) - '0', d2 = static_cast<unsigned char>(point[2]) - '0';
  if (d1 > 9 || d2 > 9) return false;
  // Times 0.01 rather than over 100: divisions are what this loop would otherwise wait on, and
  // the product is within one unit in the last place of the quotient, far below what "0.00" shows.
  const double value = static_cast<double>(hundredths * 100 + d1 * 10 + d2) * 0.01;
  out = negative ? -value : value;
  return true;
}

double Displayed(std::string_view text) {
  double value = 0.0;
  if (!ParseShown(text, value)) ParseLeadingNumber(text, value);
  return value;
}

long long Hundredths(double displayed) { return std::llround(displayed * 100.0); }

// The unit systems' g as the drivers store it.
double Gravity(UnitSystem units) { return units == UnitSystem::English ? double{32.2f} : double{9.806001f}; }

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

// The rows from the grid, until the first empty Distance cell; false for a text beyond the
// double range. cell(row, col) gives the cell's text.
template <class Cells>
bool ReadRows(Cells cell, ProfileAnalysis& a) {
  const double overTwoG = 1.0 / (2.0 * a.g);
  a.rows.reserve(kMaxProfileRows);
  for (int r = 1; r < kGridRows; ++r) {
    const auto distance = cell(r, 0);
    if (distance.empty()) break;
    AnalysisRow row;
    row.distance = Displayed(distance);
    row.depth = Displayed(cell(r, 1));
    row.velocity = Displayed(cell(r, 4));
    row.station = a.control == ControlLocation::Downstream ? a.length - row.distance : row.distance;
    row.invert = a.invertSlope * (a.length - row.station);
    row.surface = row.invert + row.depth;
    row.energyLine = row.surface + row.velocity * row.velocity * overTwoG;
    const double froude = Froude(row.velocity, Displayed(cell(r, 3)), Displayed(cell(r, 5)), a.g);
    if (!std::isnan(froude)) row.froude = froude;
    row.regime = Regime(froude);
    // Texts beyond the double range (a hand-made file) would show as "inf": no analysis then.
    if (!std::isfinite(row.station) || !std::isfinite(row.invert) || !std::isfinite(row.energyLine))
      return false;
    a.rows.push_back(row);
  }
  return true;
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

ProfileClass ClassifyProfile(std::optional<long long> normal, long long critical, long long y) {
  using enum FlowRegime;
  if (!normal) {
    if (y >= critical) return {SlopeClass::Adverse, "A2", Subcritical};
    return {SlopeClass::Adverse, "A3", Supercritical};
  }
  const long long n = *normal;
  if (n == critical) {
    if (y == critical) return {SlopeClass::Critical, "uniform", Critical};
    if (y > critical) return {SlopeClass::Critical, "C1", Subcritical};
    return {SlopeClass::Critical, "C3", Supercritical};
  }
  if (n > critical) {
    if (y == n) return {SlopeClass::Mild, "uniform", Subcritical};
    if (y > n) return {SlopeClass::Mild, "M1", Subcritical};
    if (y >= critical) return {SlopeClass::Mild, "M2", Subcritical};
    return {SlopeClass::Mild, "M3", Supercritical};
  }
  if (y == n) return {SlopeClass::Steep, "uniform", Supercritical};
  if (y > critical) return {SlopeClass::Steep, "S1", Subcritical};
  if (y > n) return {SlopeClass::Steep, "S2", Supercritical};
  return {SlopeClass::Steep, "S3", Supercritical};
}

std::optional<double> FroudeNumber(double velocity, double area, double topWidth, double g) {
  const double froude = Froude(velocity, area, topWidth, g);
  if (std::isnan(froude)) return std::nullopt;
  return froude;
}

std::string FroudeText(std::optional<double> froude) { return froude ? FormatFixed2(*froude) : "----"; }

FlowRegime RegimeOf(std::optional<double> froude) { return Regime(froude ? *froude : NAN); }

std::optional<ProfileAnalysis> AnalyseProfile(const MainView& view) {
  const std::optional<ChannelType> type = CheckedChannelType(view);
  if (!type) return std::nullopt;
  const std::optional<double> critical = LeadingNumber(view.labelText(ResultLabel::CriticalDepth));
  if (!critical || !std::isfinite(*critical)) return std::nullopt;
  const std::string normalText = view.labelText(ResultLabel::NormalDepth);
  const std::optional<double> normal = LeadingNumber(normalText);
  if (normal ? !std::isfinite(*normal) : normalText != "----") return std::nullopt;
  const std::string controlText = view.labelText(ResultLabel::Control);
  ControlLocation control;
  if (controlText == ControlWord(ControlLocation::Upstream)) control = ControlLocation::Upstream;
  else if (controlText == ControlWord(ControlLocation::Downstream)) control = ControlLocation::Downstream;
  else return std::nullopt;

  ProfileAnalysis a;
  a.section.type = *type;
  a.section.width = Displayed(view.boxText(Box::D));
  if (*type == ChannelType::Trapezoidal || *type == ChannelType::Elongated)
    a.section.side = Displayed(view.boxText(Box::Slope));
  a.units = CheckedUnits(view);
  a.g = Gravity(a.units);
  a.length = Displayed(view.boxText(Box::XL));
  a.invertSlope = Displayed(view.boxText(Box::SO));
  a.control = control;
  a.normalDepth = normal;
  a.criticalDepth = *critical;

  const bool read = [&] {
    // The in-memory form (corvane-cli) hands out its texts without copies.
    if (const auto* memory = dynamic_cast<const MemoryForm*>(&view))
      return ReadRows([memory](int r, int c) { return memory->cellView(r, c); }, a);
    return ReadRows([&view](int r, int c) { return view.cellText(r, c); }, a);
  }();
  if (!read) return std::nullopt;
  if (a.rows.empty()) return std::nullopt;

  a.controlDepth = a.rows.front().depth;
  std::optional<long long> normalHundredths;
  if (normal) normalHundredths = Hundredths(*normal);
  a.profile = ClassifyProfile(normalHundredths, Hundredths(*critical), Hundredths(a.controlDepth));
  return a;
}

std::string ProfileCaption(const ProfileAnalysis& a) {
  std::string caption = a.profile.type == "uniform" ? std::string("Uniform flow")
                                                    : std::string(a.profile.type) + " profile";
  caption += " \u2014 ";
  caption += SlopeWord(a.profile.slope);
  caption += " slope, ";
  caption += RegimeWord(a.profile.regime);
  caption += " flow, control ";
  caption += ControlWord(a.control);
  return caption;
}

AnalysisRowTexts RowTexts(const AnalysisRow& row) {
  return {FormatFixed2(row.station), FormatFixed2(row.depth),      FormatFixed2(row.surface),
          FormatFixed2(row.energyLine), FroudeText(row.froude), RegimeWord(row.regime)};
}

}  // namespace corvane
