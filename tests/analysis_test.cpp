// SPDX-License-Identifier: GPL-3.0-or-later
// Profile type, Froude number, stations and elevations of computed and opened profiles, and the
// cross-section outlines they are drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <utility>
#include <vector>
#include <string>

#include "engine/analysis.h"
#include "form/commands.h"
#include "engine/crosssection.h"
#include "engine/format.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "engine/section.h"
#include "form/viewanalyses.h"
#include "files/profilefile.h"

namespace corvane {
namespace {

struct Channel {
  int type = 1;
  const char* slope = "0.001";
  const char* control = "";
  const char* discharge = "500";
  const char* width = "10";
  const char* side = "2";
  bool si = false;
  const char* length = "500";
};

// Types the run into a fresh form and computes it, as the user would.
MemoryForm Computed(const Channel& run) {
  MemoryForm form;
  if (run.si) ChooseSIUnits(form);
  SelectChannelType(form, run.type);
  const char* texts[] = {run.length, run.discharge, run.width, "0.013", run.slope, run.control, run.side};
  for (int i = 0; i < 7; ++i) form.setBoxText(kAllBoxes[i], texts[i]);
  ComputeProfile(form);
  return form;
}

ProfileAnalysis Analysed(const Channel& run) {
  MemoryForm form = Computed(run);
  EXPECT_TRUE(form.messages().empty()) << form.messages().front().title;
  auto analysis = AnalyseProfile(form);
  if (!analysis) ADD_FAILURE() << "no analysis";
  return analysis.value_or(ProfileAnalysis{});
}

// The worked example's trapezoid (b = 10, m = 2, Q = 500, n = 0.013): normal depth 4.04 and
// critical depth 3.38 at S0 = 0.001; 2.21 and 3.38 at S0 = 0.01; both 3.38 at S0 = 0.00201.
TEST(ProfileType, EverySlopeClassAndZoneFromComputedProfiles) {
  struct Case {
    const char* slope;
    const char* control;
    const char* slopeWord;
    const char* type;
    FlowRegime regime;
  } cases[] = {
      {"0.001", "5", "mild", "M1", FlowRegime::Subcritical},
      {"0.001", "3.7", "mild", "M2", FlowRegime::Subcritical},
      {"0.001", "", "mild", "M2", FlowRegime::Subcritical},  // Y = C on screen
      {"0.001", "4.04", "mild", "uniform", FlowRegime::Subcritical},  // Y = N on screen
      {"0.001", "4.036", "mild", "uniform", FlowRegime::Subcritical},  // shows as 4.04
      {"0.001", "2", "mild", "M3", FlowRegime::Supercritical},
      {"0.01", "4", "steep", "S1", FlowRegime::Subcritical},
      {"0.01", "", "steep", "S2", FlowRegime::Supercritical},  // Y = C on screen
      {"0.01", "2.5", "steep", "S2", FlowRegime::Supercritical},
      {"0.01", "2.21", "steep", "uniform", FlowRegime::Supercritical},  // Y = N on screen
      {"0.01", "2", "steep", "S3", FlowRegime::Supercritical},
      {"0.00201", "4", "critical", "C1", FlowRegime::Subcritical},
      {"0.00201", "", "critical", "uniform", FlowRegime::Critical},  // Y = N = C
      {"0.00201", "3", "critical", "C3", FlowRegime::Supercritical},
      {"-0.001", "5", "adverse", "A2", FlowRegime::Subcritical},
      {"-0.001", "", "adverse", "A2", FlowRegime::Subcritical},  // Y = C on screen
      {"-0.001", "2", "adverse", "A3", FlowRegime::Supercritical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("S0 ") + c.slope + ", control '" + c.control + "'");
    Channel run;
    run.slope = c.slope;
    run.control = c.control;
    const ProfileAnalysis a = Analysed(run);
    EXPECT_EQ(SlopeWord(a.profile.slope), c.slopeWord);
    EXPECT_EQ(a.profile.type, c.type);
    EXPECT_EQ(a.profile.regime, c.regime);
    EXPECT_EQ(a.normalDepth.has_value(), std::string(c.slope) != "-0.001");
  }
}

TEST(ProfileType, CaptionNamesTypeSlopeRegimeAndControl) {
  Channel m1;
  m1.control = "5";
  EXPECT_EQ(ProfileCaption(Analysed(m1)), "M1 profile \u2014 mild slope, subcritical flow, control downstream");
  Channel s3;
  s3.slope = "0.01";
  s3.control = "2";
  EXPECT_EQ(ProfileCaption(Analysed(s3)), "S3 profile \u2014 steep slope, supercritical flow, control upstream");
  Channel uniform;
  uniform.control = "4.04";
  EXPECT_EQ(ProfileCaption(Analysed(uniform)), "Uniform flow \u2014 mild slope, subcritical flow, control downstream");
}

// Hand-worked from the section formulas at the control depth (the first row), with g = 32.2:
// Fr = V / sqrt(g A / T), V = Q / A.
TEST(FroudeNumber, FirstRowOfEachShapeAgainstHandWorkedValues) {
  struct Case {
    const char* what;
    Channel run;
    const char* froude;
    FlowRegime regime;
  } cases[] = {
      // A = 5 (10 + 2 * 5) = 100, T = 30, V = 5: 5 / sqrt(32.2 * 100 / 30) = 0.483
      {"trapezoid above critical", {1, "0.001", "5"}, "0.48", FlowRegime::Subcritical},
      // A = 28, T = 18, V = 17.86: 2.523
      {"trapezoid below critical", {1, "0.001", "2"}, "2.52", FlowRegime::Supercritical},
      {"trapezoid at critical", {1, "0.001", ""}, "1.00", FlowRegime::Critical},
      {"trapezoid at critical, SI", {1, "0.001", "", "500", "10", "2", true}, "1.00", FlowRegime::Critical},
      // r = 1.5, theta = acos(1 - 2 / 1.5) = 1.9106, A = 2.25 (theta - cos sin) = 5.006,
      // T = 3 sin theta = 2.828, V = 3.995: 0.529
      {"pipe part full", {2, "0.001", "2", "20", "3"}, "0.53", FlowRegime::Subcritical},
      // full: top width 0, no free surface
      {"pipe full", {2, "0.001", "3", "20", "3"}, "----", FlowRegime::Full},
      // theta = acos(1/3) = 1.2310, A = 2.063, T = 2.828, V = 9.697: 2.001
      {"U-shape in its invert", {3, "0.001", "1", "20", "3"}, "2.00", FlowRegime::Supercritical},
      // A = pi/2 * 2.25 + 3 * 0.5 = 5.034, T = 3, V = 3.973: 0.541
      {"U-shape between its walls", {3, "0.001", "2", "20", "3"}, "0.54", FlowRegime::Subcritical},
      {"elongated between its walls", {4, "0.001", "2", "20", "3", "1"}, "0.54", FlowRegime::Subcritical},
      // the pipe's 5.006 at 2 plus the walls' 3 * 1: A = 8.006, T = 2.828, V = 2.498: 0.262
      {"elongated in its crown", {4, "0.001", "3", "20", "3", "1"}, "0.26", FlowRegime::Subcritical},
      {"elongated full", {4, "0.001", "4", "20", "3", "1"}, "----", FlowRegime::Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProfileAnalysis a = Analysed(c.run);
    ASSERT_FALSE(a.rows.empty());
    EXPECT_EQ(FroudeText(a.rows.front().froude), c.froude);
    EXPECT_EQ(a.rows.front().regime, c.regime);
    EXPECT_EQ(RowTexts(a.rows.front()).regime, RegimeWord(c.regime));
  }
}

TEST(FroudeNumber, CriticalOnlyWhereTheTextIsOne) {
  EXPECT_EQ(RegimeOf(0.9949), FlowRegime::Subcritical);
  EXPECT_EQ(RegimeOf(0.9951), FlowRegime::Critical);
  EXPECT_EQ(RegimeOf(1.0049), FlowRegime::Critical);
  EXPECT_EQ(RegimeOf(1.0051), FlowRegime::Supercritical);
  EXPECT_EQ(RegimeOf(std::nullopt), FlowRegime::Full);
  EXPECT_FALSE(FroudeNumber(5, 0, 10, 32.2));  // dry
  EXPECT_FALSE(FroudeNumber(5, 10, -0.0, 32.2));  // "-0.00" of a full pipe
  EXPECT_NEAR(*FroudeNumber(-5, 100, 30, 32.2), 0.4826, 1e-4);  // a negative discharge
}

struct StationCase {
  int row;  // 0: the control row; -1 the last
  const char* station;
  const char* depth;
  const char* surface;
  const char* energyLine;
};

void ExpectRows(const ProfileAnalysis& a, std::initializer_list<StationCase> cases) {
  for (const StationCase& c : cases) {
    const AnalysisRowTexts t = RowTexts(c.row < 0 ? a.rows.back() : a.rows.at(c.row));
    SCOPED_TRACE(c.row);
    EXPECT_EQ(t.station, c.station);
    EXPECT_EQ(t.depth, c.depth);
    EXPECT_EQ(t.surface, c.surface);
    EXPECT_EQ(t.energyLine, c.energyLine);
  }
}

// Channel length 500, S0 = 0.001: the invert is at 0.5 upstream and 0 downstream.
TEST(Stations, DownstreamControlCountsBackFromTheLength) {
  const ProfileAnalysis a = Analysed({});
  ASSERT_EQ(a.rows.size(), 14u);
  EXPECT_EQ(a.control, ControlLocation::Downstream);
  // 3.38 + 8.81^2 / 64.4 = 4.585; 0.5 + 3.94 = 4.44, + 7.10^2 / 64.4 = 5.223
  ExpectRows(a, {{0, "500.00", "3.38", "3.38", "4.59"},
                 {1, "498.93", "3.43", "3.43", "4.59"},
                 {-1, "0.00", "3.94", "4.44", "5.22"}});
  EXPECT_NEAR(a.rows.back().invert, 0.5, 1e-6);  // the stored slope 0.001f over 500
  EXPECT_EQ(a.rows.front().invert, 0.0);
}

TEST(Stations, UpstreamControlCountsItsDistance) {
  Channel run;
  run.control = "2";
  const ProfileAnalysis a = Analysed(run);
  ASSERT_EQ(a.rows.size(), 16u);
  EXPECT_EQ(a.control, ControlLocation::Upstream);
  // 0.5 + 2 = 2.5, + 17.86^2 / 64.4 = 7.453; the computed depths, not the shown ones: at 36.57
  // 0.4634 + 2.0923 = 2.556, at 406.27 0.0937 + 3.3842 (the critical depth) = 3.478, + 1.205
  ExpectRows(a, {{0, "0.00", "2.00", "2.50", "7.45"},
                 {1, "36.57", "2.09", "2.56", "6.96"},
                 {-1, "406.27", "3.38", "3.48", "4.68"}});
}

TEST(Stations, AdverseSlopeRisesDownstream) {
  Channel run;
  run.slope = "-0.001";
  run.control = "5";
  const ProfileAnalysis a = Analysed(run);
  ASSERT_FALSE(a.rows.empty());
  EXPECT_EQ(a.rows.front().invert, 0.0);
  EXPECT_LT(a.rows.back().invert, 0.0);
  EXPECT_DOUBLE_EQ(a.rows.back().invert, double{-0.001f} * a.rows.back().distance);
}

TEST(Analysis, NoneWithoutAProfile) {
  MemoryForm fresh;
  EXPECT_FALSE(AnalyseProfile(fresh));
  // The slope message leaves nothing computed.
  Channel zeroSlope;
  zeroSlope.slope = "0";
  EXPECT_FALSE(AnalyseProfile(Computed(zeroSlope)));
  // A failed run that wrote no row: a control depth above the pipe's crown.
  MemoryForm above = Computed({2, "0.001", "4", "20", "3"});
  ASSERT_FALSE(above.messages().empty());
  EXPECT_FALSE(AnalyseProfile(above));
  // A file whose labels are no profile's.
  MemoryForm computed = Computed({});
  std::string bytes = FormatProfile(computed);
  bytes.replace(bytes.find("downstream"), 10, "sideways");
  MemoryForm damaged;
  OpenProfileBytes(damaged, bytes);
  ASSERT_TRUE(damaged.messages().empty());
  EXPECT_FALSE(AnalyseProfile(damaged));
}

TEST(Analysis, OpenedProfileGivesTheComputedAnswer) {
  for (const Channel& run : {Channel{}, Channel{1, "-0.001", "2"}, Channel{2, "0.001", "3", "20", "3"},
                         Channel{4, "0.01", "", "20", "3", "1", true}}) {
    MemoryForm computed = Computed(run);
    MemoryForm opened;
    OpenProfileBytes(opened, FormatProfile(computed));
    ASSERT_TRUE(opened.messages().empty());
    // A run of the file's inputs gives its table (from the critical depth in the control box too).
    ASSERT_TRUE(opened.computedProfile());
    EXPECT_TRUE(opened.computedProfile()->fromRun);
    const auto a = AnalyseProfile(computed), b = AnalyseProfile(opened);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ProfileCaption(*a), ProfileCaption(*b));
    ASSERT_EQ(a->rows.size(), b->rows.size());
    for (std::size_t i = 0; i < a->rows.size(); ++i) {
      const AnalysisRowTexts x = RowTexts(a->rows[i]), y = RowTexts(b->rows[i]);
      EXPECT_EQ(std::tie(x.station, x.surface, x.energyLine, x.froude, x.regime),
                std::tie(y.station, y.surface, y.energyLine, y.froude, y.regime));
    }
  }
}

// Flow area and top width from the textbook formulas in double, for hand values that share no
// code with the section functions. r = D / 2; the half-angle theta of a circle's wetted arc is
// acos(1 - y / r).
struct AreaWidth {
  double area, top;
};

AreaWidth CircleAt(double y, double D) {
  const double r = D / 2, theta = std::acos(1 - y / r);
  return {r * r * (theta - std::sin(theta) * std::cos(theta)), D * std::sin(theta)};
}

AreaWidth HandSection(const Channel& c, double y) {
  const double D = std::atof(c.width), side = std::atof(c.side), r = D / 2, half = M_PI * r * r / 2;
  switch (c.type) {
    case 1: return {y * (D + side * y), D + 2 * side * y};
    case 2: return CircleAt(y, D);
    case 3: return y <= r ? CircleAt(y, D) : AreaWidth{half + D * (y - r), D};
    default:  // the elongated circle: a half circle, walls of height side, a half circle
      if (y <= r) return CircleAt(y, D);
      if (y <= r + side) return {half + D * (y - r), D};
      const AreaWidth top = CircleAt(y - side, D);
      return {top.area + D * side, top.top};
  }
}

// Fr = V / sqrt(g A / T) with V = Q / A.
double HandFroude(const Channel& c, double y) {
  const AreaWidth s = HandSection(c, y);
  const double g = c.si ? 9.806 : 32.2;
  return std::atof(c.discharge) / s.area * std::sqrt(s.top / (g * s.area));
}

bool AtCrown(const Channel& c, double y) {
  if (c.type == 2) return y >= std::atof(c.width);
  return c.type == 4 && y >= std::atof(c.width) + std::atof(c.side);
}

bool NearCrown(const Channel& c, double y) {
  return (c.type == 2 || c.type == 4) && AtCrown(c, y * 1.001);
}

// Many runs of every shape, with the default control, controls on both sides of the critical depth
// and conduits traced to their crowns.
std::vector<Channel> Sweep() {
  std::vector<Channel> runs;
  for (const char* q : {"50", "200", "500", "1500"})
    for (const char* slope : {"0.001", "0.01", "-0.001"})
      for (const char* control : {"", "2", "6"}) runs.push_back({1, slope, control, q, "10", "2"});
  for (int type : {2, 3, 4})
    for (const char* q : {"5", "20", "40"})
      for (const char* slope : {"0.001", "0.02"})
        for (const char* control : {"", "1", "2.9", "3", "3.5", "4"})
          runs.push_back({type, slope, control, q, "3", "1"});
  runs.push_back({2, "0.01", "", "0.02", "0.3", "", true, "50"});  // a small SI pipe
  runs.push_back({2, "0.01", "0.02", "0.0005", "0.1", "", true, "50"});  // flow areas that show as 0.00
  runs.push_back({4, "0.01", "", "500", "3", "1"});       // a critical depth of 4.00, a file's "4"
  runs.push_back({1, "0.001", "", "1", "10", "2", true});  // one of 0.10, a file's "0.1"
  return runs;
}

std::string Describe(const Channel& c) {
  return "shape " + std::to_string(c.type) + ", Q " + c.discharge + ", S0 " + c.slope + ", control '" +
         c.control + "'";
}

// Every row's Froude number, regime and elevations from the row's computed depth: the rounded
// area, top width and velocity of the grid once put rows of pipes on the wrong side of critical
// flow.
TEST(FroudeNumber, EveryRowOfASweepAgainstHandValuesAtItsComputedDepth) {
  int rows = 0;
  for (const Channel& run : Sweep()) {
    SCOPED_TRACE(Describe(run));
    MemoryForm form = Computed(run);
    const auto a = AnalyseProfile(form);
    if (!a) continue;  // a control above a crown: no row
    for (const AnalysisRow& row : a->rows) {
      ++rows;
      SCOPED_TRACE("depth " + std::to_string(row.depth));
      // The surface at the computed depth over the invert, the energy line a velocity head above.
      const double g = run.si ? 9.806 : 32.2, v = std::atof(run.discharge) / HandSection(run, row.depth).area;
      EXPECT_NEAR(row.invert, std::atof(run.slope) * (std::atof(run.length) - row.station), 1e-6);
      EXPECT_NEAR(row.surface, row.invert + row.depth, 1e-9);
      EXPECT_NEAR(row.energyLine - row.surface, v * v / (2 * g), 1e-4 * std::max(1.0, v * v / (2 * g)));
      if (AtCrown(run, row.depth)) {
        EXPECT_FALSE(row.froude);
        EXPECT_EQ(row.regime, FlowRegime::Full);
        continue;
      }
      const double hand = HandFroude(run, row.depth);
      ASSERT_TRUE(row.froude);
      // Next to a crown the drivers' float geometry loses digits (T = D sin theta, theta near pi).
      const double tolerance = NearCrown(run, row.depth) ? 2e-3 : 1e-4;
      EXPECT_NEAR(*row.froude, hand, tolerance * std::max(1.0, hand));
      if (std::fabs(hand - 0.995) < 1e-4 || std::fabs(hand - 1.005) < 1e-4) continue;
      const FlowRegime expected = hand < 0.995   ? FlowRegime::Subcritical
                                  : hand < 1.005 ? FlowRegime::Critical
                                                 : FlowRegime::Supercritical;
      EXPECT_EQ(row.regime, expected);
    }
  }
  EXPECT_GT(rows, 1000);  // the sweep reaches the rows it is meant to
}

TEST(FroudeNumber, OneAtTheCriticalDepthOfASmallPipe) {
  const Channel pipe{2, "0.01", "", "0.02", "0.3", "", true, "50"};
  MemoryForm form = Computed(pipe);
  const auto a = AnalyseProfile(form);
  ASSERT_TRUE(a);
  // The control row is at the critical depth, which the grid shows as 0.11.
  EXPECT_EQ(form.cellText(1, 1), "0.11");
  EXPECT_EQ(FroudeText(a->rows.front().froude), "1.00");
  EXPECT_EQ(a->rows.front().regime, FlowRegime::Critical);
  EXPECT_NEAR(*a->rows.front().froude, 1.0, 1e-4);
}

// A file whose table no run of its inputs gives: each row from its shown depth through the
// section's geometry, never from the shown area, top width or velocity.
TEST(FroudeNumber, HandEditedFileFromItsDepthTexts) {
  MemoryForm computed = Computed({});
  std::string bytes = FormatProfile(computed);
  // The third row: depth 3.47 becomes 3.55, area 58.82 becomes 1.00 and velocity 8.50 9.99.
  const std::size_t row = bytes.find("4.52");
  ASSERT_NE(row, std::string::npos);
  for (auto [from, to] : {std::pair{"3.47", "3.55"}, {"58.82", " 1.00"}, {"8.50", "9.99"}})
    bytes.replace(bytes.find(from, row), std::strlen(from), to);

  MemoryForm opened;
  OpenProfileBytes(opened, bytes);
  ASSERT_TRUE(opened.messages().empty());
  ASSERT_EQ(opened.cellText(3, 1), "3.55");
  ASSERT_TRUE(opened.computedProfile());
  EXPECT_FALSE(opened.computedProfile()->fromRun);
  const auto a = AnalyseProfile(opened);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->rows.size(), 14u);
  for (std::size_t i = 0; i < a->rows.size(); ++i) {
    SCOPED_TRACE(i);
    const double shown = std::atof(opened.cellText(static_cast<int>(i) + 1, 1).c_str());
    EXPECT_NEAR(a->rows[i].depth, shown, 1e-6);
    EXPECT_NEAR(*a->rows[i].froude, HandFroude({}, shown), 1e-4);
  }
  // 3.55: A = 3.55 * 17.1 = 60.705, T = 24.2, V = 8.237: Fr = 0.917
  EXPECT_EQ(FroudeText(a->rows[2].froude), "0.92");
  EXPECT_EQ(ProfileCaption(*a), "M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream");
}

// The profile stays the one computed, with its shape, units and inputs, whatever the menus and
// boxes show afterwards; emptying the grid forgets it.
TEST(Analysis, DescribesTheProfileAsComputedAfterTheInputsChange) {
  MemoryForm form = Computed({});
  const auto before = AnalyseProfile(form);
  ASSERT_TRUE(before);
  SelectChannelType(form, 2);
  ChooseSIUnits(form);
  for (Box box : {Box::XL, Box::D, Box::SO}) form.setBoxText(box, "3");
  const auto after = AnalyseProfile(form);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->section.type, ChannelType::Trapezoidal);
  EXPECT_EQ(after->section.width, 10);
  EXPECT_EQ(after->section.side, 2);
  EXPECT_EQ(after->units, UnitSystem::English);
  EXPECT_EQ(after->length, 500);
  EXPECT_EQ(ProfileCaption(*after), ProfileCaption(*before));
  ASSERT_EQ(after->rows.size(), before->rows.size());
  for (std::size_t i = 0; i < after->rows.size(); ++i)
    EXPECT_EQ(RowTexts(after->rows[i]).surface, RowTexts(before->rows[i]).surface);
  const ComputedProfile& p = *form.computedProfile();
  EXPECT_EQ(p.boxes[static_cast<int>(Box::D)], "10");
  EXPECT_EQ(p.boxes[static_cast<int>(Box::YCont)], "3.38");
  EXPECT_EQ(p.title, "TRAPEZOIDAL CHANNEL");

  ClearResultsGrid(form);
  EXPECT_FALSE(form.computedProfile());
  EXPECT_FALSE(AnalyseProfile(form));
}

// F9 again computes from the control depth the first run wrote into its box, which may lie on the
// other side of the critical depth than the critical depth itself.
TEST(ProfileType, FollowsWhereEachRunPutsItsControl) {
  struct Case {
    const char* slope;
    const char* discharge;
    const char* first;
    const char* second;
  } cases[] = {
      // yc = 3.3842 shows as 3.38, below it: traced up from the upstream end the second time, an M3
      // of a hundredth whose every row shows Fr 1.00. A control at the critical depth is named.
      {"0.001", "500", "M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream",
       "M3 profile \u2014 mild slope, critical flow, control upstream"},
      {"0.01", "500", "S2 profile \u2014 steep slope, supercritical flow (critical at the control), control upstream",
       "S2 profile \u2014 steep slope, supercritical flow (critical at the control), control upstream"},
      // yc = 3.7387 shows as 3.74, above it: a control downstream the second time
      {"0.001", "600", "M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream",
       "M2 profile \u2014 mild slope, subcritical flow (critical at the control), control downstream"},
      {"0.01", "600", "S2 profile \u2014 steep slope, supercritical flow (critical at the control), control upstream",
       "S1 profile \u2014 steep slope, critical flow, control downstream"},
      {"-0.001", "500", "A2 profile \u2014 adverse slope, subcritical flow (critical at the control), control downstream",
       "A3 profile \u2014 adverse slope, critical flow, control upstream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slope) + ", Q " + c.discharge);
    Channel run;
    run.slope = c.slope;
    run.discharge = c.discharge;
    MemoryForm form = Computed(run);
    const auto first = AnalyseProfile(form);
    ASSERT_TRUE(first);
    EXPECT_EQ(ProfileCaption(*first), c.first);
    ComputeProfile(form);
    const auto second = AnalyseProfile(form);
    ASSERT_TRUE(second);
    EXPECT_EQ(ProfileCaption(*second), c.second);
    EXPECT_EQ(std::string(ControlWord(second->control)), form.labelText(ResultLabel::Control));
  }
}

// Over the sweep the type always names the zone the run traced: the control's side of the normal
// depth as the run's own depths have it, and its end of the channel as the control label says.
TEST(ProfileType, AgreesWithTheRunOverASweep) {
  for (const Channel& run : Sweep()) {
    SCOPED_TRACE(Describe(run));
    MemoryForm form = Computed(run);
    const auto a = AnalyseProfile(form);
    if (!a) continue;
    const ComputedProfile& p = *form.computedProfile();
    const std::string type(a->profile.type), control = form.labelText(ResultLabel::Control);
    const bool upstream = control == "upstream";
    const std::string_view slope = SlopeWord(a->profile.slope);
    if (type == "uniform") {
      EXPECT_EQ(FormatFixed2(p.problem.controlDepth), form.labelText(ResultLabel::NormalDepth));
      continue;
    }
    const char letter = slope == "mild" ? 'M' : slope == "steep" ? 'S' : slope == "critical" ? 'C' : 'A';
    EXPECT_EQ(type[0], letter);
    const bool above = p.depths[0] && p.problem.controlDepth > *p.depths[0];
    switch (letter) {
      case 'M': EXPECT_EQ(type, upstream ? "M3" : above ? "M1" : "M2"); break;
      case 'S': EXPECT_EQ(type, !upstream ? "S1" : above ? "S2" : "S3"); break;
      case 'C': EXPECT_EQ(type, upstream ? "C3" : "C1"); break;
      case 'A': EXPECT_EQ(type, upstream ? "A3" : "A2"); break;
    }
  }
}

// A value that rounds to zero shows as "0.00": a pipe traced to its crown, where the top width
// comes out a few millionths below zero, and an adverse invert at the control.
TEST(Format, NoNegativeZeroInGridFileOrAnalysis) {
  for (const Channel& run : {Channel{2, "0.001", "3", "20", "3"}, Channel{4, "0.001", "4", "20", "3", "1"},
                             Channel{1, "-0.001", "5"}}) {
    SCOPED_TRACE(Describe(run));
    MemoryForm form = Computed(run);
    for (int r = 1; r <= form.profileRowCount(); ++r)
      for (int c = 0; c < kGridCols; ++c) EXPECT_NE(form.cellText(r, c), "-0.00");
    EXPECT_FALSE(std::regex_search(FormatProfile(form), std::regex(R"(-0\.00(\D|$))")));
    const auto a = AnalyseProfile(form);
    ASSERT_TRUE(a);
    for (const AnalysisRow& row : a->rows) {
      const AnalysisRowTexts t = RowTexts(row);
      for (const std::string& text : {t.station, t.depth, t.surface, t.energyLine, t.froude})
        EXPECT_NE(text, "-0.00");
    }
  }
  MemoryForm pipe = Computed({2, "0.001", "3", "20", "3"});
  EXPECT_EQ(pipe.cellText(1, 1), "3.00");
  EXPECT_EQ(pipe.cellText(1, 5), "0.00");
}

// A run of a saved file's inputs gives its table again, so the opened profile has the run's own
// values and the analysis of the computed one.
TEST(Analysis, EverySavedProfileOpensAsTheRunThatMadeIt) {
  for (const Channel& run : Sweep()) {
    SCOPED_TRACE(Describe(run));
    MemoryForm computed = Computed(run);
    if (!computed.computedProfile() || computed.profileRowCount() == 0) continue;
    MemoryForm opened;
    OpenProfileBytes(opened, FormatProfile(computed));
    ASSERT_TRUE(opened.computedProfile());
    EXPECT_TRUE(opened.computedProfile()->fromRun);
    const auto a = AnalyseProfile(computed), b = AnalyseProfile(opened);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) continue;
    EXPECT_EQ(ProfileCaption(*a), ProfileCaption(*b));
    ASSERT_EQ(a->rows.size(), b->rows.size());
    for (std::size_t i = 0; i < a->rows.size(); ++i) EXPECT_EQ(a->rows[i].froude, b->rows[i].froude);
  }
}

double PolygonArea(const std::vector<SectionPoint>& p) {
  double twice = 0.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) twice += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return std::fabs(twice) / 2.0;
}

// The drawn water is the section's own flow area and top width, to drawing accuracy.
TEST(CrossSection, WaterMatchesTheSectionFunctions) {
  const float pi = 3.141593f;
  struct Case {
    SectionDims dims;
    double depth;
    double area, topWidth;
  } cases[] = {
      {{ChannelType::Trapezoidal, 10, 2}, 4, TrapArea(4, 10, 2), TrapTopWidth(4, 10, 2)},
      {{ChannelType::Trapezoidal, 10, 0}, 4, 40, 10},
      {{ChannelType::Circular, 3, 0}, 0.7, CircArea(0.7f, 1.5f, pi), CircTopWidth(0.7f, 1.5f)},
      {{ChannelType::Circular, 3, 0}, 2.4, CircArea(2.4f, 1.5f, pi), CircTopWidth(2.4f, 1.5f)},
      {{ChannelType::Circular, 3, 0}, 3, CircArea(3, 1.5f, pi), 0},
      {{ChannelType::UShaped, 3, 0}, 1, UArea(1, 1.5f, pi), UTopWidth(1, 1.5f)},
      {{ChannelType::UShaped, 3, 0}, 4, UArea(4, 1.5f, pi), UTopWidth(4, 1.5f)},
      {{ChannelType::Elongated, 3, 1}, 1, ElongArea(1, 1.5f, pi, 1), ElongTopWidth(1, 1.5f, 1)},
      {{ChannelType::Elongated, 3, 1}, 2, ElongArea(2, 1.5f, pi, 1), ElongTopWidth(2, 1.5f, 1)},
      {{ChannelType::Elongated, 3, 1}, 3.2, ElongArea(3.2f, 1.5f, pi, 1), ElongTopWidth(3.2f, 1.5f, 1)},
      {{ChannelType::Box, 4, 3}, 1.2, 4.8, 4},
      {{ChannelType::Box, 4, 3}, 2.9, 11.6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.dims.type)) + " at " + std::to_string(c.depth));
    const CrossSectionShape s = CrossSection(c.dims, c.depth, 6);
    EXPECT_NEAR(PolygonArea(s.water), c.area, 0.002 * c.area);
    EXPECT_NEAR(2 * SectionHalfWidth(c.dims, c.depth), c.topWidth, 1e-3);
    EXPECT_EQ(s.water.front().y, c.depth);
    EXPECT_EQ(s.water.front().x, s.water.back().x);
  }
}

TEST(CrossSection, ClosedConduitsCloseAndHoldTheirWater) {
  for (SectionDims dims : {SectionDims{ChannelType::Circular, 3, 0}, SectionDims{ChannelType::Elongated, 3, 1},
                           SectionDims{ChannelType::Box, 3, 2}}) {
    const CrossSectionShape s = CrossSection(dims, 99, 6);
    EXPECT_NEAR(s.outline.front().x, s.outline.back().x, 1e-12);
    EXPECT_EQ(s.outline.front().y, s.outline.back().y);
    EXPECT_EQ(s.height, *SectionCrown(dims));
    EXPECT_EQ(s.depth, s.height);  // held at the crown
    EXPECT_NEAR(s.halfWidth, 1.5, 1e-9);
  }
  // Open shapes go up to the height asked for; odd inputs draw without failing.
  EXPECT_EQ(CrossSection({ChannelType::UShaped, 3, 0}, 1, 5).height, 5);
  EXPECT_EQ(CrossSection({ChannelType::Trapezoidal, -10, 2}, 1, 5).halfWidth, 15);
  const CrossSectionShape nan = CrossSection({ChannelType::Circular, NAN, 0}, NAN, NAN);
  EXPECT_TRUE(nan.water.empty());
  EXPECT_LE(CrossSection({ChannelType::Elongated, 1e30, 1e30}, 1e30, 1e30).outline.size(), 200u);
}

}  // namespace
}  // namespace corvane
