// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric engine: section geometry, depth searches, energy and momentum, profile stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/profile.h"
#include "engine/section.h"
#include "engine/shape.h"
#include "tests/support/worked_example.h"

namespace corvane {
namespace {

// Checks the engine from the bottom up: checked arithmetic, section geometry, the bisection for
// critical and normal depth, energy and momentum, and finally the profile drivers that combine
// them. A driver takes the control depth by reference; 0 stands for an empty box and is replaced
// by the critical depth, so each run needs its own variable. The result is filled in the order
// labels, control, rows, and a failure keeps what came before it, with counts telling how much is
// valid. Expected values come from closed formulas, worked tables and, for adverse slopes, a
// separate integration.
constexpr float kPi = 3.141593f;

// The displayed text of a stored value.
std::string Fixed2(double v) {
  // The buffer fits the float-sized values used here: FLT_MAX takes 42 characters without its
  // sign. snprintf would cut a longer text short instead of writing past the end.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Joins the seven cells with single spaces in grid order, the form in which expected rows are
// written, for example "0.00 3.38 4.59 56.75 8.81 23.54 219.92".
std::string RowText(const ProfileRow& r) {
  return Fixed2(r.distance) + " " + Fixed2(r.depth) + " " + Fixed2(r.energy) + " " + Fixed2(r.area) +
         " " + Fixed2(r.velocity) + " " + Fixed2(r.topWidth) + " " + Fixed2(r.forceMomentum);
}

// The labels are stored as normal depth, normal area, critical depth, critical area. Without a
// normal depth the first two become dashes, and entries from labelCount onwards are not read.
std::vector<std::string> LabelTexts(const ProfileResult& r) {
  std::vector<std::string> out;
  for (int i = 0; i < r.labelCount; ++i)
    out.push_back(!r.hasNormalDepth && i < 2 ? "----" : Fixed2(r.labels[i]));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Checked arithmetic

struct FpCase {
  const char* name;
  // The call is kept in a function so that it runs inside the EXPECT macro; evaluated while the
  // table is built, it would throw before any test started.
  std::function<double()> op;
  bool fails;
};

// The value just above FLT_MAX would round back to FLT_MAX as a float, yet it has to fail, so the
// range is judged before rounding. Dividing by an overflowed float would quietly give 0 and has to
// fail too. A denormal is accepted: underflow is no error.
const FpCase kFpCases[] = {
    {"store NaN", [] { return F(std::nan("")); }, true},
    {"store beyond float range", [] { return F(1e39); }, true},
    {"store beyond float range, negative", [] { return F(-1e39); }, true},
    {"store just above FLT_MAX", [] { return F(double(FLT_MAX) * (1 + 1e-12)); }, true},
    {"store infinite float result", [] { return F(FLT_MAX * 2.0f); }, true},
    {"store FLT_MAX", [] { return F(FLT_MAX); }, false},
    {"store -FLT_MAX", [] { return F(-FLT_MAX); }, false},
    {"store a denormal", [] { return F(1e-40); }, false},
    {"divide by zero", [] { return Div(1, 0); }, true},
    {"divide by negative zero", [] { return Div(1, -0.0); }, true},
    {"divide zero by a number", [] { return Div(0, 5); }, false},
    {"divide by an overflowed float", [] { return Div(1, FLT_MAX * 2.0f); }, true},
    {"root of a negative", [] { return Sqrt(-1e-300); }, true},
    {"root of zero", [] { return Sqrt(0); }, false},
    {"root of negative zero", [] { return Sqrt(-0.0); }, false},
    {"negative base, fractional power", [] { return Pow(-8, 3.333); }, true},
    {"negative base, whole power", [] { return Pow(-2, 2); }, false},
    {"zero to a negative power", [] { return Pow(0, -1.333); }, true},
    {"power beyond double range", [] { return Pow(1e200, 2); }, true},
    {"sine of infinity", [] { return Sin(std::numeric_limits<double>::infinity()); }, true},
    {"arctangent of a large number", [] { return Atan(1e300); }, false},
};

TEST(CheckedArithmetic, FailsExactlyOnTheListedFailures) {
  for (const FpCase& c : kFpCases) {
    SCOPED_TRACE(c.name);
    if (c.fails)
      EXPECT_THROW(c.op(), ArithmeticError);
    else
      EXPECT_NO_THROW(c.op());
  }
}

// Floats near 1 are about 1.2e-7 apart, so an excess of 1e-9 disappears. The sign of zero needs
// signbit, because -0.0 == 0.0 is true.
TEST(CheckedArithmetic, StoreRoundsToNearestFloat) {
  EXPECT_EQ(F(0.1), 0.1f);
  EXPECT_EQ(F(1.0 + 1e-9), 1.0f);
  EXPECT_EQ(std::signbit(F(-0.0)), true);
}

// ---------------------------------------------------------------------------------------------
// Section geometry

TEST(HalfAngle, GuardsAtInvertAndCrown) {
  // Exact equality shows that the crown and the centre return four-decimal constants, not a
  // computed arccosine. Where 3.1416 enters a formula, the result differs slightly from one made
  // with kPi.
  for (float r : {0.5f, 1.5f, 7.0f}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(CircHalfAngle(0, r), 0.0f);
    EXPECT_EQ(CircHalfAngle(2 * r, r), 3.1416f);
    EXPECT_EQ(CircHalfAngle(r, r), 1.5708f);
    EXPECT_EQ(UHalfAngle(r, r), 1.5708f);
  }
}

// At half the radius the cosine is 0.5 and the angle 1.0472. The tolerance of 1e-5 also covers the
// constant 1.5708 returned at the centre, which is off by about 4e-6.
TEST(HalfAngle, IsTheArccosineOfOneMinusDepthOverRadius) {
  const float r = 1.5f;
  for (float frac : {0.01f, 0.25f, 0.5f, 0.99f, 1.0f, 1.3f, 1.75f, 1.999f}) {
    SCOPED_TRACE(frac);
    const float y = frac * r;
    EXPECT_NEAR(CircHalfAngle(y, r), std::acos(1.0 - double(y) / r), 1e-5);
  }
  EXPECT_NEAR(UHalfAngle(0.5f * r, r), std::acos(0.5), 1e-5);
}

// 1 - y/r has to stay between -1 and 1. A depth of 3.03 in a circle of radius 1.5 gives -1.02, for
// which no angle exists.
TEST(HalfAngle, FailsOutsideTheCircle) {
  EXPECT_THROW(CircHalfAngle(-0.01f, 1.5f), ArithmeticError);
  EXPECT_THROW(CircHalfAngle(3.03f, 1.5f), ArithmeticError);
}

// With depth 4, width 10 and side slope 2 the area is 4 * (10 + 2 * 4) = 72 and the top width 10 +
// 2 * 2 * 4 = 26. Each bank is 4 * sqrt(1 + 2 * 2) long.
TEST(TrapezoidSection, WorkedDepth) {
  EXPECT_EQ(TrapArea(4, 10, 2), 72.0f);
  EXPECT_NEAR(TrapPerimeter(4, 10, 2), 10 + 8 * std::sqrt(5.0), 1e-5);
  EXPECT_EQ(TrapTopWidth(4, 10, 2), 26.0);
}

TEST(TrapezoidSection, ZeroSideSlopeIsARectangle) {
  for (float y : {0.1f, 1.0f, 3.7f, 12.5f}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(TrapArea(y, 8, 0), 8 * y);
    EXPECT_EQ(TrapPerimeter(y, 8, 0), 8 + 2 * y);
    EXPECT_EQ(TrapTopWidth(y, 8, 0), 8.0);
  }
}

TEST(CircularSection, FullPipe) {
  const float r = 1.5f;
  // The area uses the pi passed in, while the perimeter comes from the half angle and so from
  // 3.1416. The two expected values therefore use different constants.
  EXPECT_EQ(CircArea(2 * r, r, kPi), F(kPi * 2.25));
  EXPECT_EQ(CircPerimeter(2 * r, r), 3 * 3.1416f);
  // sin 3.1416 is not 0: the top width of a full pipe is a tiny negative number.
  const float T = CircTopWidth(2 * r, r);
  EXPECT_LT(T, 0.0f);
  // 2r * sin(3.1416) is about -1.45e-5 r. Code that divides by the top width or tests its sign has
  // to expect this value at the crown.
  EXPECT_NEAR(T, -1.45e-5 * r, 0.05e-5 * r);
}

// Above the crown the area is held at the full circle and needs no angle; perimeter and top width
// need one and fail.
TEST(CircularSection, AboveTheCrownTheAreaIsFullButThePerimeterFails) {
  const float r = 1.5f;
  const float y = 1.01f * 3;
  EXPECT_EQ(CircArea(y, r, kPi), CircArea(2 * r, r, kPi));
  EXPECT_THROW(CircPerimeter(y, r), ArithmeticError);
  EXPECT_THROW(CircTopWidth(y, r), ArithmeticError);
}

TEST(CircularSection, HalfFullAndEmpty) {
  const float r = 1.5f;
  EXPECT_NEAR(CircArea(r, r, kPi), 9 / 4.0 * 1.5708, 1e-4);
  EXPECT_NEAR(CircTopWidth(r, r), 3.0, 1e-6);
  EXPECT_EQ(CircArea(0, r, kPi), 0.0f);
  // A depth below the invert returns an area of 0 before any angle is asked for; CircHalfAngle
  // itself throws for a negative depth.
  EXPECT_EQ(CircArea(-1, r, kPi), 0.0f);
  EXPECT_EQ(CircPerimeter(0, r), 0.0f);
}

// The area is the sector less the triangle, with th as half the central angle. At y = 0.8 and r =
// 2, cos th is 0.6, th is 0.9273, and the area is 4 * (0.9273 - 0.8 * 0.6) = 1.789.
TEST(CircularSection, SegmentMatchesTheGeometry) {
  const double r = 2.0;
  for (double frac : {0.1, 0.4, 0.8, 1.2, 1.7}) {
    SCOPED_TRACE(frac);
    const double y = frac * r;
    const double th = std::acos(1 - y / r);
    EXPECT_NEAR(CircArea(float(y), float(r), kPi), r * r * (th - std::sin(th) * std::cos(th)), 1e-4);
    EXPECT_NEAR(CircPerimeter(float(y), float(r)), 2 * r * th, 1e-4);
    EXPECT_NEAR(CircTopWidth(float(y), float(r)), 2 * r * std::sin(th), 1e-4);
  }
}

// Above the centre the walls are vertical and 2r apart, so each unit of depth adds 2r to the area
// and 2 to the perimeter. With r = 1.25, a further 0.5 adds 1.25 and 1.0, while the top width
// stays at 2.5.
TEST(USection, AtTheCentreAndAbove) {
  const float r = 1.25f;
  const float A0 = F((0.5 * kPi) * (r * r));
  EXPECT_EQ(UArea(r, r, kPi), A0);
  EXPECT_EQ(UPerimeter(r, r, kPi), kPi * r);
  EXPECT_EQ(UTopWidth(r, r), 2 * r);
  for (float above : {0.5f, 2.0f, 10.0f}) {
    SCOPED_TRACE(above);
    EXPECT_NEAR(UArea(r + above, r, kPi), A0 + 2 * r * above, 1e-4);
    EXPECT_NEAR(UPerimeter(r + above, r, kPi), kPi * r + 2 * above, 1e-5);
    EXPECT_EQ(UTopWidth(r + above, r), 2 * r);
  }
  // Below the centre it is the circular segment.
  EXPECT_EQ(UArea(0.4f, r, kPi), CircArea(0.4f, r, kPi));
  EXPECT_EQ(UPerimeter(0.4f, r, kPi), CircPerimeter(0.4f, r));
}

// All three U functions return 0 here without an error, unlike ElongTopWidth, which throws just
// below the invert.
TEST(USection, ZeroAtOrBelowTheInvert) {
  for (float y : {0.0f, -0.5f, -100.0f}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(UArea(y, 1, kPi), 0.0f);
    EXPECT_EQ(UPerimeter(y, 1, kPi), 0.0f);
    EXPECT_EQ(UTopWidth(y, 1), 0.0f);
  }
}

// Both y = r and y = r + h belong to the wall branch, which is why exact equality holds at either
// end. At the top, 1.75, the area is half the circle plus 2 * 0.75 and the perimeter is pi + 1.5.
TEST(ElongatedSection, WallBranchIncludesBothEnds) {
  const float r = 1, h = 0.75f;
  EXPECT_EQ(ElongTopWidth(r, r, h), 2.0f);
  EXPECT_EQ(ElongArea(r, r, kPi, h), F(0.5 * kPi));
  EXPECT_EQ(ElongPerimeter(r, r, kPi, h), kPi);
  const float top = r + h;
  EXPECT_EQ(ElongTopWidth(top, r, h), 2.0f);
  EXPECT_EQ(ElongArea(top, r, kPi, h), F(0.5 * kPi + 2 * h));
  EXPECT_EQ(ElongPerimeter(top, r, kPi, h), kPi * r + 2 * h);
  // Just above the walls the shifted circle takes over and agrees to rounding.
  const float above = std::nextafter(top, 10.0f);
  EXPECT_NEAR(ElongArea(above, r, kPi, h), ElongArea(top, r, kPi, h), 1e-5);
  EXPECT_NEAR(ElongPerimeter(above, r, kPi, h), ElongPerimeter(top, r, kPi, h), 1e-4);
  EXPECT_NEAR(ElongTopWidth(above, r, h), 2.0, 1e-4);
}

TEST(ElongatedSection, LowerAndUpperSemicircles) {
  const float r = 1, h = 0.75f, y = 0.4f;
  EXPECT_EQ(ElongArea(y, r, kPi, h), CircArea(y, r, kPi));
  EXPECT_EQ(ElongPerimeter(y, r, kPi, h), CircPerimeter(y, r));
  EXPECT_EQ(ElongTopWidth(y, r, h), CircTopWidth(y, r));
  const float upper = 2.5f;  // 0.75 below the crown at 2.75
  // Above the walls the circle is entered at y - h, here 1.75, and the wall strip 2rh = 1.5 is
  // added to its area. The top width needs the shift but no addition.
  EXPECT_EQ(ElongArea(upper, r, kPi, h), F(CircArea(upper - h, r, kPi) + 2 * h));
  EXPECT_EQ(ElongTopWidth(upper, r, h), CircTopWidth(upper - h, r));
  EXPECT_EQ(ElongArea(2 * r + h, r, kPi, h), F(kPi + 2 * h));
  EXPECT_EQ(ElongArea(0, r, kPi, h), 0.0f);
  EXPECT_THROW(ElongPerimeter(2 * r + h + 0.01f, r, kPi, h), ArithmeticError);
  EXPECT_THROW(ElongTopWidth(-0.01f, r, h), ArithmeticError);
}

// ---------------------------------------------------------------------------------------------
// Unit constants and depth searches

TEST(UnitConstants, GravityAndFriction) {
  // In SI units K is n * n / S0 = 0.000169 / 0.001 = 0.169; English units divide that by 1.486
  // squared, giving 0.0765. K takes the sign of the slope, so an adverse channel has a negative K.
  const UnitConstants en = MakeUnitConstants(UnitSystem::English, 0.013f, 0.001f);
  EXPECT_EQ(en.g, 32.2f);
  EXPECT_NEAR(en.K, 0.0765, 0.00005);
  const UnitConstants si = MakeUnitConstants(UnitSystem::SI, 0.013f, 0.001f);
  EXPECT_EQ(si.g, 9.806001f);
  EXPECT_NEAR(si.K, 0.169, 1e-6);
  // Any code other than English is SI.
  const UnitConstants other = MakeUnitConstants(static_cast<UnitSystem>(7), 0.013f, 0.001f);
  EXPECT_EQ(other.g, si.g);
  EXPECT_EQ(other.K, si.K);
  EXPECT_LT(MakeUnitConstants(UnitSystem::SI, 0.013f, -0.001f).K, 0.0f);
  // 1e30 squared over 1e-30 is 1e90, which no float can hold, so the store fails instead of
  // passing infinity on.
  EXPECT_THROW(MakeUnitConstants(UnitSystem::SI, 1e30f, 1e-30f), ArithmeticError);
}

// Describes one search: the residual to bring to zero, what an exact zero does, and the expected
// depth. The evaluation count is exact because the search makes 50 passes unless an exact zero
// stops it.
struct BisectCase {
  const char* name;
  float ceiling;
  std::function<float(float)> residual;
  ExactZero atZero;
  float expected;
  int evaluations;
};

// The first trial is half the ceiling: a zero at 50 stops after one evaluation, a zero at 25 after
// two. With MovesLower the zero at 50 becomes the lower bound and the search closes in on it from
// above. A negative residual raises the lower bound, so one that is negative everywhere ends at
// the ceiling. 3.7 has no exact float, so the first case cannot hit zero and uses all 50 passes.
const BisectCase kBisectCases[] = {
    {"sign change converges", 100, [](float y) { return float(y - 3.7); }, ExactZero::Stops, 3.7f, 50},
    {"exact zero at the first trial stops", 100, [](float y) { return y - 50; }, ExactZero::Stops,
     50, 1},
    {"exact zero later stops", 100, [](float y) { return y - 25; }, ExactZero::Stops, 25, 2},
    {"exact zero moves the lower bound", 100, [](float y) { return y - 50; },
     ExactZero::MovesLower, 50, 50},
    {"negative everywhere ends at the ceiling", 100, [](float) { return -1.0f; }, ExactZero::Stops,
     100, 50},
    {"positive everywhere ends near zero", 3, [](float) { return 1.0f; }, ExactZero::Stops, 0, 50},
};

TEST(Bisection, BoundsTieBreaksAndPasses) {
  for (const BisectCase& c : kBisectCases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    // Starts at the ceiling so that the first trial replaces it; the smallest depth tried shows
    // whether the residual was ever called with 0.
    float lowest = c.ceiling;
    const float y = Bisect(
        c.ceiling,
        [&](float t) {
          ++count;
          lowest = std::min(lowest, t);
          return c.residual(t);
        },
        c.atZero);
    EXPECT_NEAR(y, c.expected, 1e-5);
    EXPECT_EQ(count, c.evaluations);
    EXPECT_GT(lowest, 0.0f);  // the lower bound is never evaluated
    EXPECT_LE(y, c.ceiling);
  }
}

// The critical depth is searched with the default treatment of an exact zero, the normal depth
// with MovesLower. Neither search meets an early stop here, so both counters reach 50.
TEST(Bisection, WorkedTrapezoidRunsAllPasses) {
  const float Q = 500, b = 10, m = 2;
  const UnitConstants c = MakeUnitConstants(UnitSystem::English, 0.013f, 0.001f);
  int froude = 0, friction = 0;
  const float yc = Bisect(100, [&](float y) { ++froude; return TrapFroudeTerm(y, b, m, Q, c.g); });
  const float yn = Bisect(
      100, [&](float y) { ++friction; return TrapFrictionTerm(y, b, m, Q, c.K); },
      ExactZero::MovesLower);
  EXPECT_EQ(froude, 50);
  EXPECT_EQ(friction, 50);
  EXPECT_EQ(Fixed2(yc), "3.38");
  EXPECT_EQ(Fixed2(yn), "4.04");
  EXPECT_NEAR(TrapArea(yc, b, m), 56.7, 0.1);
  EXPECT_NEAR(TrapArea(yn, b, m), 73.1, 0.05);
}

// Both residuals are negative below their root and positive above it, the orientation Bisect
// relies on. The trial depths bracket the critical depth 3.38 and the normal depth 4.04.
TEST(Residuals, SignsAroundTheirRoots) {
  const float Q = 500, b = 10, m = 2;
  const UnitConstants c = MakeUnitConstants(UnitSystem::English, 0.013f, 0.001f);
  EXPECT_LT(TrapFroudeTerm(3.0f, b, m, Q, c.g), 0);
  EXPECT_GT(TrapFroudeTerm(3.8f, b, m, Q, c.g), 0);
  EXPECT_LT(TrapFrictionTerm(3.8f, b, m, Q, c.K), 0);
  EXPECT_GT(TrapFrictionTerm(4.3f, b, m, Q, c.K), 0);
  // The profile slope is zero at the critical depth and large near the normal depth.
  // Below the critical depth both terms are negative; between the two depths they differ in sign.
  EXPECT_GT(TrapDxDy(3.0f, b, m, Q, c.g, c.K, 0.001f), 0);
  EXPECT_LT(TrapDxDy(3.8f, b, m, Q, c.g, c.K, 0.001f), 0);
  // At the normal depth the friction term in the denominator passes through zero, so the slope
  // grows without limit close to it. Stepping therefore has to stop short of that depth.
  EXPECT_GT(std::fabs(TrapDxDy(4.04f, b, m, Q, c.g, c.K, 0.001f)), 1e4);
}

struct LabelCase {
  const char* name;
  // The argument is the control depth, which the driver may overwrite.
  std::function<ProfileResult(float&)> run;
  std::vector<std::string> labels;
};

const LabelCase kLabelCases[] = {
    {"trapezoid",
     [](float& cd) { return TrapProfile(UnitSystem::English, 500, 10, 0.013f, 0.001f, 500, cd, 2); },
     {"4.04", "73.10", "3.38", "56.75"}},
    {"circular pipe",
     [](float& cd) { return CircProfile(UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, cd); },
     {"2.33", "5.89", "1.43", "3.34"}},
    {"circular pipe too small for the flow: normal depth is the diameter",
     [](float& cd) { return CircProfile(UnitSystem::English, 500, 3, 0.013f, 0.001f, 60, cd); },
     {"3.00", "7.07", "2.50", "6.30"}},
    {"adverse slope has no normal depth",
     [](float& cd) { return TrapProfile(UnitSystem::English, 500, 10, 0.013f, -0.001f, 500, cd, 2); },
     {"----", "----", "3.38", "56.75"}},
    // A^3.333 / P^1.333 = Q^2 (n / 1.486)^2 / S0 = 1.913e11 at y = 120.47 (A = 30232, P = 548.8).
    {"near-horizontal slope: the normal depth lies above the search range of 100",
     [](float& cd) { return TrapProfile(UnitSystem::English, 500, 10, 0.013f, 1e-10f, 500, cd, 2); },
     {"120.47", "30232.00", "3.38", "56.75"}},
};

TEST(DepthLabels, FromEachDriver) {
  for (const LabelCase& c : kLabelCases) {
    SCOPED_TRACE(c.name);
    float cd = 0;
    const ProfileResult r = c.run(cd);
    EXPECT_EQ(LabelTexts(r), c.labels);
    EXPECT_EQ(Fixed2(cd), c.labels[2]);  // the empty control depth became the critical depth
  }
}

// With diameter 2 and wall height 1 the full height is 3. A search limited to the diameter could
// not reach this root, so the residual is also evaluated at the depth found.
TEST(DepthLabels, ElongatedCeilingIsTheFullHeight) {
  // The critical depth lies in the upper semicircle, above the walls' top at 2.
  float cd = 0;
  const ProfileResult r = ElongProfile(UnitSystem::SI, 50, 2, 0.013f, 0.001f, 20, cd, 1.0);
  ASSERT_EQ(r.labelCount, 4);
  EXPECT_GT(r.labels[2], 2.0f);
  EXPECT_LT(r.labels[2], 3.0f);
  EXPECT_NEAR(ElongFroudeTerm(r.labels[2], 1, 20, kPi, 9.806001f, 1), 0, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Energy and momentum

TEST(EnergyAndMomentum, WorkedTrapezoidDepth) {
  // Energy is the depth plus Q * Q / (2g * A * A). With an area of 72 the velocity part is 0.749,
  // which gives 4.75.
  EXPECT_NEAR(TrapEnergy(4, 10, 2, 500, 32.2f), 4 + 250000 / (64.4 * 72 * 72), 1e-5);
  EXPECT_EQ(Fixed2(TrapEnergy(4, 10, 2, 500, 32.2f)), "4.75");
  // The three parts are the pressure on the rectangle, 10 * 16 / 2 = 80, that on the two banks, 2
  // * 64 / 3 = 42.67, and the momentum flux, 107.83.
  EXPECT_NEAR(TrapMomentum(4, 10, 2, 500, 32.2f), 80 + 128 / 3.0 + 250000 / (32.2 * 72), 1e-4);
  EXPECT_NEAR(TrapMomentum(4, 10, 2, 500, 32.2f), 230, 1);
}

TEST(EnergyAndMomentum, CircularAtHalfDepth) {
  // Half-full pipe: F = (2/3) r^3, the rest is the momentum term.
  const float r = 1.5f, Q = 20, g = 32.2f;
  const double A = CircArea(r, r, kPi);
  // The centroid of a half circle lies 4r / (3 pi) below the surface; times the area pi r * r / 2
  // this gives two thirds of r cubed, 2.25 for this pipe.
  EXPECT_NEAR(CircMomentum(r, r, kPi, Q, g), 2.0 / 3.0 * r * r * r + Q * Q / (g * A), 1e-3);
  EXPECT_NEAR(CircEnergy(r, r, Q, kPi, g), r + Q * Q / (2 * g * A * A), 1e-5);
}

TEST(EnergyAndMomentum, UBranchesMeetAtTheCentre) {
  const float r = 1.25f, Q = 3, g = 9.806001f;
  const double below = UMomentum(r, r, kPi, Q, g);
  // A depth equal to r still uses the semicircle formula, so the next float is taken to reach the
  // wall formula.
  const double above = UMomentum(std::nextafter(r, 2.0f), r, kPi, Q, g);
  EXPECT_NEAR(below, above, 1e-4 * below);
  EXPECT_NEAR(below - Q * Q / (g * UArea(r, r, kPi)), 2.0 / 3.0 * r * r * r, 1e-3);
}

TEST(EnergyAndMomentum, ElongatedAboveTheWallsMeetsTheUShape) {
  const float r = 1, h = 0.75f, Q = 4, g = 9.806001f;
  const float top = r + h;
  // The wall top belongs to the branch that matches the U-shape, so the two results have to be
  // identical rather than merely close.
  const double walls = ElongMomentum(top, r, kPi, Q, g, h);
  EXPECT_EQ(walls, UMomentum(top, r, kPi, Q, g));
  // Above the walls the lower semicircle uses 4r / (3 pi), slightly more than 0.4244 r.
  const double above = ElongMomentum(std::nextafter(top, 5.0f), r, kPi, Q, g, h);
  EXPECT_NEAR(above, walls, 1e-4);
  EXPECT_GT(above, walls);
  // Filling further raises F+M steadily.
  EXPECT_GT(ElongMomentum(2.3f, r, kPi, Q, g, h), above);
  EXPECT_GT(ElongMomentum(2 * r + h, r, kPi, Q, g, h), ElongMomentum(2.3f, r, kPi, Q, g, h));
}

TEST(EnergyAndMomentum, AtOrBelowTheInvert) {
  EXPECT_EQ(UMomentum(0, 1, kPi, 3, 9.806001f), 0.0);
  EXPECT_EQ(UMomentum(-1, 1, kPi, 3, 9.806001f), 0.0);
  EXPECT_EQ(UMomentum(-1, -1, kPi, 3, 9.806001f), 0.0);  // y <= 0 is tested before y <= r
  EXPECT_EQ(ElongMomentum(0, 1, kPi, 3, 9.806001f, 1), 0.0);
  // These functions divide by the flow area, which is 0 at the invert, so they fail where the U
  // and elongated momentum return 0. A caller cannot rely on one behaviour for all shapes.
  EXPECT_THROW(TrapEnergy(0, 10, 2, 500, 32.2f), ArithmeticError);
  EXPECT_THROW(CircEnergy(0, 1, 3, kPi, 9.806001f), ArithmeticError);
  EXPECT_THROW(CircMomentum(0, 1, kPi, 3, 9.806001f), ArithmeticError);
  EXPECT_THROW(CircDxDy(0, 1, 3, kPi, 9.806001f, 0.169f, 0.001f), ArithmeticError);
}

// Energy needs no more than the area, which stays at its full value above the crown. The other two
// need the half angle, which does not exist there. The crowns are at 3 and, with the walls, at 2 *
// 1.5 + 0.5 = 3.5.
TEST(EnergyAndMomentum, AboveTheCrownOnlyEnergyIsDefined) {
  const float r = 1.5f, y = 3.2f, Q = 20, g = 32.2f, K = 0.0765f;
  EXPECT_NO_THROW(CircEnergy(y, r, Q, kPi, g));
  EXPECT_THROW(CircDxDy(y, r, Q, kPi, g, K, 0.001f), ArithmeticError);
  EXPECT_THROW(CircMomentum(y, r, kPi, Q, g), ArithmeticError);
  EXPECT_NO_THROW(ElongEnergy(3.9f, r, Q, kPi, g, 0.5f));
  EXPECT_THROW(ElongDxDy(3.9f, r, Q, kPi, g, K, 0.001f, 0.5f), ArithmeticError);
  EXPECT_THROW(ElongMomentum(3.9f, r, kPi, Q, g, 0.5f), ArithmeticError);
}

// ---------------------------------------------------------------------------------------------
// Profile stepping: the worked example, every cell

struct WorkedRun {
  const char* name;
  float controlDepth;
  ControlLocation control;
  // Text expected for the control depth in use, which differs from the input when that was empty.
  const char* controlBox;
  std::vector<std::string> rows;
};

// A control depth of 2 lies below the critical 3.38 and puts the control upstream; 5 and the empty
// box, which becomes 3.38, put it downstream.
const WorkedRun kWorkedRuns[] = {
    {"control depth empty", 0, ControlLocation::Downstream, "3.38", testdata::kWorkedRowsControlEmpty},
    {"control depth 5", 5, ControlLocation::Downstream, "5.00", testdata::kWorkedRowsControl5},
    {"control depth 2", 2, ControlLocation::Upstream, "2.00", testdata::kWorkedRowsControl2},
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of WorkedRun. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WorkedRun& run, std::ostream* os) { *os << run.name; }

class WorkedExample : public testing::TestWithParam<WorkedRun> {};

TEST_P(WorkedExample, EveryCell) {
  const WorkedRun& run = GetParam();
  float cd = run.controlDepth;
  const ProfileResult r = TrapProfile(UnitSystem::English, 500, 10, 0.013f, 0.001f, 500, cd, 2);
  EXPECT_EQ(r.failure, GeometryFailure::None);
  EXPECT_EQ(LabelTexts(r), (std::vector<std::string>{"4.04", "73.10", "3.38", "56.75"}));
  // The assertion guards the dereference that follows, as does the one on controlDepthUsed further
  // down.
  ASSERT_TRUE(r.control.has_value());
  EXPECT_EQ(*r.control, run.control);
  ASSERT_TRUE(r.controlDepthUsed.has_value());
  EXPECT_EQ(Fixed2(*r.controlDepthUsed), run.controlBox);
  EXPECT_EQ(*r.controlDepthUsed, cd);
  // The row counts have to agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(r.rowCount, static_cast<int>(run.rows.size()));
  for (int i = 0; i < r.rowCount; ++i) EXPECT_EQ(RowText(r.rows[i]), run.rows[i]) << "row " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Trapezoid, WorkedExample, testing::ValuesIn(kWorkedRuns),
                         [](const testing::TestParamInfo<WorkedRun>& info) {
                           // Test names have to be unique and free of punctuation. The cast drops
                           // the decimals, so two control depths with the same whole part would
                           // collide.
                           return "ControlDepth" + std::to_string(static_cast<int>(info.param.controlDepth));
                         });

// The step that passes the length is cut back by interpolation, and the last distance has to equal
// XL as a float, not just in its displayed digits. Strictly growing distances also rule out a
// repeated final row.
TEST(ProfileStepping, InterpolatedLastRowLiesExactlyAtTheLength) {
  for (float XL : {0.5f, 100.0f, 499.0f}) {
    SCOPED_TRACE(XL);
    float cd = 0;
    const ProfileResult r = TrapProfile(UnitSystem::English, XL, 10, 0.013f, 0.001f, 500, cd, 2);
    ASSERT_GE(r.rowCount, 2);
    EXPECT_EQ(r.rows[r.rowCount - 1].distance, XL);
    for (int i = 1; i < r.rowCount; ++i) {
      EXPECT_GT(r.rows[i].distance, r.rows[i - 1].distance);
      EXPECT_GT(r.rows[i].depth, r.rows[i - 1].depth);  // rising towards the normal depth
    }
  }
}

// The first computed pair already lies beyond 0.5, so the second row is interpolated between it
// and the control section. Its depth stays between 3.38 and 3.43.
TEST(ProfileStepping, LengthShorterThanTheFirstPairGivesTwoRows) {
  float cd = 0;
  const ProfileResult r = TrapProfile(UnitSystem::English, 0.5f, 10, 0.013f, 0.001f, 500, cd, 2);
  ASSERT_EQ(r.rowCount, 2);
  EXPECT_EQ(RowText(r.rows[0]), "0.00 3.38 4.59 56.75 8.81 23.54 219.92");
  EXPECT_EQ(Fixed2(r.rows[1].distance), "0.50");
  EXPECT_GT(r.rows[1].depth, r.rows[0].depth);
  EXPECT_LT(r.rows[1].depth, 3.43f);
}

// Two steps make one row, so 60 steps and the starting row give 31. The channel is long enough
// that the stepping ends by its step count and not by the length.
TEST(ProfileStepping, SteepChannelWithCriticalControlTakesSixtySteps) {
  float cd = 0;
  const ProfileResult r = TrapProfile(UnitSystem::English, 100000, 10, 0.013f, 0.05f, 500, cd, 2);
  ASSERT_EQ(r.labelCount, 4);
  const float yn = r.labels[0], yc = r.labels[2];
  EXPECT_LT(yn, yc);
  EXPECT_EQ(*r.control, ControlLocation::Upstream);
  ASSERT_EQ(r.rowCount, 31);
  EXPECT_EQ(r.rows[0].depth, yc);
  for (int i = 1; i < r.rowCount; ++i) {
    EXPECT_GT(r.rows[i].distance, r.rows[i - 1].distance);
    EXPECT_LT(r.rows[i].depth, r.rows[i - 1].depth);
  }
  // Stops 0.2 per cent short of the normal depth.
  EXPECT_NEAR(r.rows[30].depth, yc + 0.998 * (yn - yc), 1e-5);
}

// On a steep bed a control above the critical depth faces downstream, and the depths fall from 4
// to the critical depth. The 30 steps give 15 rows after the first.
TEST(ProfileStepping, SteepChannelWithControlAboveCriticalStepsDownstream) {
  float cd = 4;
  const ProfileResult r = TrapProfile(UnitSystem::English, 100000, 10, 0.013f, 0.05f, 500, cd, 2);
  EXPECT_EQ(*r.control, ControlLocation::Downstream);
  ASSERT_EQ(r.rowCount, 16);
  EXPECT_NEAR(r.rows[15].depth, r.labels[2], 1e-5);  // ends at the critical depth
}

TEST(ProfileStepping, AdverseSlopeWithAControlBelowCriticalStepsToCritical) {
  float cd = 2;
  const ProfileResult r = TrapProfile(UnitSystem::English, 500, 10, 0.013f, -0.001f, 500, cd, 2);
  EXPECT_EQ(r.failure, GeometryFailure::None);
  EXPECT_EQ(LabelTexts(r), (std::vector<std::string>{"----", "----", "3.38", "56.75"}));
  EXPECT_EQ(*r.control, ControlLocation::Upstream);
  ASSERT_EQ(r.rowCount, 16);
  const float yc = r.labels[2];
  // A step is one thirtieth of the way to the critical depth, and a row follows every second step.
  // From 2 to 3.38 a step is 0.046, so the second row is at about 2.09.
  EXPECT_NEAR(r.rows[1].depth, 2 + 2 * (yc - 2) / 30, 1e-5);
  EXPECT_NEAR(r.rows[15].depth, yc, 1e-5);
}

// An adverse channel with a downstream control, against the surface integrated here on its own:
// dx/dy = (1 - Fr^2) / (Sf - S0) going upstream, in double precision on this file's geometry,
// tabulated finely enough that halving the table changes no depth by 1e-5.
struct AdverseCase {
  const char* name;
  ChannelType type;
  UnitSystem units;
  float length, Q, D, n, S0, control;
  double side;  // side slope, wall height or a box's rise
};

struct ReferenceSection {
  AdverseCase c;
  double r() const { return 0.5 * c.D; }
  // Area, top width and wetted perimeter of a circle of radius r filled to y (0 <= y <= 2r).
  static void Segment(double y, double r, double& A, double& T, double& P) {
    const double theta = std::acos(1 - y / r);
    A = r * r * (theta - std::sin(theta) * std::cos(theta));
    T = 2 * r * std::sin(theta);
    P = 2 * r * theta;
  }
  void Geometry(double y, double& A, double& T, double& P) const {
    const double r = this->r(), h = c.side;
    switch (c.type) {
      case ChannelType::Trapezoidal:
        A = y * (c.D + h * y), T = c.D + 2 * h * y, P = c.D + 2 * y * std::sqrt(1 + h * h);
        return;
      case ChannelType::Circular: return Segment(y, r, A, T, P);
      case ChannelType::UShaped:
        if (y <= r) return Segment(y, r, A, T, P);
        A = M_PI * r * r / 2 + 2 * r * (y - r), T = 2 * r, P = M_PI * r + 2 * (y - r);
        return;
      case ChannelType::Elongated:
        if (y <= r) return Segment(y, r, A, T, P);
        if (y <= r + h) {
          A = M_PI * r * r / 2 + 2 * r * (y - r), T = 2 * r, P = M_PI * r + 2 * (y - r);
          return;
        }
        Segment(y - h, r, A, T, P);
        A += 2 * r * h, P += 2 * h;
        return;
      case ChannelType::Box:  // below its crown, of span D
        A = c.D * y, T = c.D, P = c.D + 2 * y;
        return;
    }
  }
  double DxDy(double y) const {
    double A, T, P;
    Geometry(y, A, T, P);
    const bool english = c.units == UnitSystem::English;
    const double g = english ? 32.2 : 9.806001, k = english ? 1.486 : 1.0, Q = c.Q, n = c.n;
    const double froude2 = Q * Q * T / (g * A * A * A);
    const double Sf = n * n * Q * Q / (k * k * A * A * std::pow(A / P, 4.0 / 3.0));
    return (1 - froude2) / (Sf - c.S0);
  }
  // The depth at upstream distance x from the control, through a table of x(y) with Simpson's rule
  // on each of `intervals` depth intervals, far enough up to pass the channel length.
  std::vector<double> Depths(const std::vector<double>& distances, int intervals) const {
    double top = c.control + 2 * (-c.S0 * c.length + c.control);
    for (;;) {
      const double h = (top - c.control) / intervals;
      std::vector<double> x(intervals + 1, 0.0);
      for (int k = 0; k < intervals; ++k) {
        const double y = c.control + k * h;
        x[k + 1] = x[k] + h / 6 * (DxDy(y) + 4 * DxDy(y + h / 2) + DxDy(y + h));
      }
      if (x.back() < c.length) {
        top = c.control + 2 * (top - c.control);
        continue;
      }
      std::vector<double> depths;
      for (double want : distances) {
        std::size_t k = 0;
        while (k + 1 < x.size() - 1 && x[k + 1] < want) ++k;
        depths.push_back(c.control + (k + (want - x[k]) / (x[k + 1] - x[k])) * h);
      }
      return depths;
    }
  }
};

void PrintTo(const AdverseCase& c, std::ostream* os) { *os << c.name; }

class AdverseProfile : public testing::TestWithParam<AdverseCase> {};

TEST_P(AdverseProfile, RisesUpstreamToTheLengthAlongTheConvergedSurface) {
  const AdverseCase& c = GetParam();
  float cd = c.control;
  ProfileResult r;
  switch (c.type) {
    case ChannelType::Trapezoidal:
      r = TrapProfile(c.units, c.length, c.D, c.n, c.S0, c.Q, cd, static_cast<float>(c.side));
      break;
    case ChannelType::Circular: r = CircProfile(c.units, c.length, c.D, c.n, c.S0, c.Q, cd); break;
    case ChannelType::UShaped: r = UProfile(c.units, c.length, c.D, c.n, c.S0, c.Q, cd); break;
    case ChannelType::Elongated: r = ElongProfile(c.units, c.length, c.D, c.n, c.S0, c.Q, cd, c.side); break;
    case ChannelType::Box: {
      ChannelProblem p;
      p.units = c.units, p.channelType = c.type, p.length = c.length, p.discharge = c.Q, p.width = c.D;
      p.manningN = c.n, p.invertSlope = c.S0, p.controlDepth = cd, p.sideHeight = c.side;
      r = ChannelProfile(p);
      cd = p.controlDepth;
      break;
    }
  }
  ASSERT_EQ(r.failure, GeometryFailure::None);
  EXPECT_FALSE(r.hasNormalDepth);
  EXPECT_EQ(*r.control, ControlLocation::Downstream);
  ASSERT_GE(r.rowCount, 3);
  EXPECT_EQ(r.rows[r.rowCount - 1].distance, c.length);
  std::vector<double> distances;
  for (int i = 0; i < r.rowCount; ++i) {
    distances.push_back(r.rows[i].distance);
    if (i > 0) {
      EXPECT_GT(r.rows[i].distance, r.rows[i - 1].distance) << "row " << i + 1;
      EXPECT_GT(r.rows[i].depth, r.rows[i - 1].depth) << "row " << i + 1;
    }
  }
  AdverseCase from = c;
  from.control = cd;  // the critical depth when the box was empty
  const ReferenceSection reference{from};
  const std::vector<double> want = reference.Depths(distances, 8000);
  const std::vector<double> coarser = reference.Depths(distances, 4000);
  for (int i = 0; i < r.rowCount; ++i) {
    ASSERT_NEAR(want[i], coarser[i], 1e-5) << "the reference has not converged at row " << i + 1;
    EXPECT_NEAR(r.rows[i].depth, want[i], std::max(0.01, 0.005 * want[i]))
        << "row " << i + 1 << " at " << r.rows[i].distance;
  }
}

// On both sides of 3 yc (the stand-in the steps were once sized by), from the critical depth, and
// in each shape.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AdverseProfile,
    testing::Values(
        AdverseCase{"TrapezoidAbove3yc", ChannelType::Trapezoidal, UnitSystem::SI, 300, 10, 3, 0.015f, -0.001f, 3.0f, 2},
        AdverseCase{"TrapezoidBelow3yc", ChannelType::Trapezoidal, UnitSystem::SI, 300, 10, 3, 0.015f, -0.001f, 2.5f, 2},
        AdverseCase{"TrapezoidFromCritical", ChannelType::Trapezoidal, UnitSystem::English, 500, 500, 10, 0.013f,
                    -0.001f, 0, 2},
        AdverseCase{"TrapezoidFarAbove3yc", ChannelType::Trapezoidal, UnitSystem::English, 500, 500, 10, 0.013f,
                    -0.001f, 12, 2},
        AdverseCase{"SteepAdverseRectangle", ChannelType::Trapezoidal, UnitSystem::English, 2000, 100, 8, 0.03f,
                    -0.02f, 2, 0},
        AdverseCase{"Circular", ChannelType::Circular, UnitSystem::English, 200, 20, 3, 0.013f, -0.001f, 1.5f, 0},
        AdverseCase{"UShaped", ChannelType::UShaped, UnitSystem::SI, 500, 1.5f, 1.2f, 0.015f, -0.002f, 1.0f, 0},
        AdverseCase{"Elongated", ChannelType::Elongated, UnitSystem::SI, 300, 6, 2, 0.013f, -0.001f, 1.5f, 1},
        // Where the depth changes fastest, near the critical depth: its last row once ended at 4.74.
        AdverseCase{"ElongatedFromCritical", ChannelType::Elongated, UnitSystem::English, 126.89f, 110, 5.67f,
                    0.035f, -0.00041f, 0, 7.77},
        AdverseCase{"CircularFromCritical", ChannelType::Circular, UnitSystem::English, 200, 20, 3, 0.013f,
                    -0.001f, 0, 0},
        AdverseCase{"SteepTrapezoidFromCritical", ChannelType::Trapezoidal, UnitSystem::English, 300, 500, 10,
                    0.013f, -0.004f, 0, 2},
        AdverseCase{"UShapedAbove3yc", ChannelType::UShaped, UnitSystem::SI, 400, 3, 2, 0.015f, -0.002f, 2.5f, 0},
        AdverseCase{"UShapedNearCritical", ChannelType::UShaped, UnitSystem::SI, 100, 3, 2, 0.015f, -0.02f, 0.85f,
                    0},
        AdverseCase{"Box", ChannelType::Box, UnitSystem::English, 300, 30, 4, 0.013f, -0.001f, 0, 6},
        AdverseCase{"BoxAboveCritical", ChannelType::Box, UnitSystem::SI, 200, 3, 2, 0.015f, -0.002f, 0.9f, 3}),
    [](const testing::TestParamInfo<AdverseCase>& info) { return std::string(info.param.name); });

// A conduit that fills before the length stops at its crown, with the geometry message.
TEST(ProfileStepping, AdverseConduitThatFillsStopsAtItsCrown) {
  // Both crowns are at 3: the pipe's diameter, and the elongated shape's diameter 2 plus its walls
  // of 1.
  struct Case {
    const char* name;
    std::function<ProfileResult(float&)> run;
    float crown;
  } cases[] = {
      {"circular", [](float& cd) { return CircProfile(UnitSystem::English, 100000, 3, 0.013f, -0.001f, 20, cd); }, 3},
      {"elongated", [](float& cd) { return ElongProfile(UnitSystem::SI, 5000, 2, 0.013f, -0.001f, 6, cd, 1.0); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float cd = 0;
    const ProfileResult r = c.run(cd);
    EXPECT_EQ(r.failure, GeometryFailure::Long);
    ASSERT_GE(r.rowCount, 10);
    // The last row sits on the crown itself, so the rows stop at the filling point and not one
    // step before it.
    EXPECT_NEAR(r.rows[r.rowCount - 1].depth, c.crown, 1e-5);
    // The first letter of the name selects the length given to that case's driver, so a new or
    // renamed case has to fit this choice.
    EXPECT_LT(r.rows[r.rowCount - 1].distance, c.name[0] == 'c' ? 100000 : 5000);
    for (int i = 1; i < r.rowCount; ++i) EXPECT_GT(r.rows[i].distance, r.rows[i - 1].distance);
  }
}

// ---------------------------------------------------------------------------------------------
// Profile stepping: failures keep what was computed

struct FailureCase {
  const char* name;
  std::function<ProfileResult(float&)> run;
  float controlDepth;
  GeometryFailure failure;
  // Number of labels set before the failure: 4 when the stepping fails, 0 when the constants or
  // the wall height cannot be stored.
  int labels;
  // Says whether the control location and the depth used were set; the two appear together.
  bool controlShown;
  int rows;
};

// In this table the kind of failure follows the shape: Long for circular and elongated, Short for
// trapezoid and U-shape. At depth -1 the trapezoid formula still gives a nonzero area, -1 * (10 -
// 2) = -8, so one row is written; the U-shape has area 0 there and none is.
const FailureCase kFailureCases[] = {
    {"circular control depth above the crown",
     [](float& cd) { return CircProfile(UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, cd); },
     3.5f, GeometryFailure::Long, 4, true, 0},
    {"elongated control depth above the crown",
     [](float& cd) { return ElongProfile(UnitSystem::SI, 500, 2, 0.013f, 0.001f, 6, cd, 1.0); },
     3.5f, GeometryFailure::Long, 4, true, 0},
    {"circular adverse slope climbs into the crown",
     [](float& cd) { return CircProfile(UnitSystem::English, 100000, 3, 0.013f, -0.001f, 20, cd); },
     0, GeometryFailure::Long, 4, true, 15},
    {"adverse channel too long for any step to reach its end",
     [](float& cd) { return TrapProfile(UnitSystem::English, 3e38f, 10, 0.013f, -0.001f, 500, cd, 2); },
     5, GeometryFailure::Short, 4, true, 1},
    {"trapezoid with a negative control depth",
     [](float& cd) { return TrapProfile(UnitSystem::English, 500, 10, 0.013f, 0.001f, 500, cd, 2); },
     -1, GeometryFailure::Short, 4, true, 1},
    {"U-shape with a negative control depth",
     [](float& cd) { return UProfile(UnitSystem::English, 500, 6, 0.013f, 0.001f, 50, cd); },
     -1, GeometryFailure::Short, 4, true, 0},
    {"friction coefficient beyond the float range",
     [](float& cd) { return TrapProfile(UnitSystem::SI, 500, 10, 1e30f, 1e-30f, 500, cd, 2); },
     0, GeometryFailure::Short, 0, false, 0},
    {"wall height beyond the float range",
     [](float& cd) { return ElongProfile(UnitSystem::SI, 500, 2, 0.013f, 0.001f, 6, cd, 1e300); },
     0, GeometryFailure::Long, 0, false, 0},
    {"infinite wall height",
     [](float& cd) {
       return ElongProfile(UnitSystem::SI, 500, 2, 0.013f, 0.001f, 6, cd,
                           std::numeric_limits<double>::infinity());
     },
     0, GeometryFailure::Long, 0, false, 0},
};

TEST(ProfileFailure, KeepsLabelsAndRowsWrittenBeforeIt) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.name);
    float cd = c.controlDepth;
    const ProfileResult r = c.run(cd);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.labelCount, c.labels);
    EXPECT_EQ(r.control.has_value(), c.controlShown);
    EXPECT_EQ(r.controlDepthUsed.has_value(), c.controlShown);
    // The exact count matters, as rows beyond it are not part of the result.
    EXPECT_EQ(r.rowCount, c.rows);
    if (c.controlShown) {
      // The reference argument and the reported depth have to agree after a failure too, because
      // both are set before the stepping.
      EXPECT_EQ(*r.controlDepthUsed, cd);
    }
  }
}

// A row counts once all its cells are set. Recomputing area, velocity and top width from the
// stored depth would expose a row that was counted too early.
TEST(ProfileFailure, RowsBeforeTheCrownAreComplete) {
  float cd = 0;
  const ProfileResult r = CircProfile(UnitSystem::English, 100000, 3, 0.013f, -0.001f, 20, cd);
  ASSERT_EQ(r.failure, GeometryFailure::Long);
  ASSERT_GT(r.rowCount, 1);
  for (int i = 0; i < r.rowCount; ++i) {
    const ProfileRow& row = r.rows[i];
    EXPECT_LE(row.depth, 3.0f);
    // Exact equality works because kPi is the same float the engine passes to the area function;
    // another rounding of pi would break it.
    EXPECT_EQ(row.area, CircArea(row.depth, 1.5f, kPi));
    EXPECT_EQ(row.velocity, F(20.0 / row.area));
    EXPECT_EQ(row.topWidth, CircTopWidth(row.depth, 1.5f));
  }
}

// ---------------------------------------------------------------------------------------------
// Closed shapes: depths never pass the top of the section

TEST(ProfileStepping, ClosedShapesCapTheDepthAtTheirHeight) {
  // The pipe cannot carry the flow, so the profile rises towards the diameter.
  float cd = 0;
  const ProfileResult r = CircProfile(UnitSystem::English, 500, 3, 0.013f, 0.001f, 60, cd);
  EXPECT_EQ(r.failure, GeometryFailure::None);
  ASSERT_EQ(r.rowCount, 16);
  // The limit is exact, with no tolerance: even a depth one rounding step above 3 would have no
  // half angle and would make the geometry fail.
  for (int i = 0; i < r.rowCount; ++i) EXPECT_LE(r.rows[i].depth, 3.0f);
  EXPECT_EQ(Fixed2(r.rows[15].depth), "3.00");
}

TEST(ProfileStepping, OtherShapesReachTheLength) {
  struct Case {
    const char* name;
    std::function<ProfileResult(float&)> run;
  };
  const Case cases[] = {
      {"circular", [](float& cd) { return CircProfile(UnitSystem::English, 500, 3, 0.013f, 0.001f, 20, cd); }},
      {"U-shaped", [](float& cd) { return UProfile(UnitSystem::SI, 500, 2, 0.013f, 0.001f, 3, cd); }},
      {"elongated", [](float& cd) { return ElongProfile(UnitSystem::SI, 500, 2, 0.013f, 0.001f, 6, cd, 1.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float cd = 0;
    const ProfileResult r = c.run(cd);
    EXPECT_EQ(r.failure, GeometryFailure::None);
    EXPECT_EQ(*r.control, ControlLocation::Downstream);
    ASSERT_GE(r.rowCount, 2);
    // The empty control box starts the profile at the critical depth, so the first row has to
    // repeat that label to the last bit.
    EXPECT_EQ(r.rows[0].depth, r.labels[2]);
    EXPECT_EQ(r.rows[r.rowCount - 1].distance, 500.0f);
    for (int i = 1; i < r.rowCount; ++i) {
      EXPECT_GT(r.rows[i].distance, r.rows[i - 1].distance);
      EXPECT_GT(r.rows[i].depth, r.rows[i - 1].depth);
      // The normal depth is approached from below and not reached, since the distance to it grows
      // without limit.
      EXPECT_LT(r.rows[i].depth, r.labels[0]);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Depths above the ceiling of 100 on open channels

// The depth where f changes sign from negative to positive on (lo, hi), in double.
double RootOf(const std::function<double(double)>& f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Manning's normal-depth residual with the program's stored exponents and constant 1.486.
std::function<double(double)> NormalResidual(std::function<double(double)> area, std::function<double(double)> perimeter,
                                             double Q, double n, double S0) {
  return [=](double y) {
    return std::pow(area(y), 3.333) / std::pow(perimeter(y), 1.333) - Q * Q * (n / 1.486) * (n / 1.486) / S0;
  };
}

ProfileResult OpenRun(ChannelType type, double Q, double width, double n, double S0, double side = 0) {
  ChannelProblem p;
  p.channelType = type;
  p.length = 500;
  p.discharge = static_cast<float>(Q);
  p.width = static_cast<float>(width);
  p.manningN = static_cast<float>(n);
  p.invertSlope = static_cast<float>(S0);
  p.sideSlope = static_cast<float>(side);
  return ChannelProfile(p);
}

// The true depth wherever it lies, against depths worked out by hand: the U-shaped channel of the
// report at 172.78 cfs (its walls go up from the half circle of radius 0.64 ft), a 1 ft wide
// rectangle whose critical depth is (Q^2 / g b^2)^(1/3), and a trapezoid.
TEST(OpenChannelDepths, AboveTheCeilingOf100) {
  const double r = 0.64, pi = 3.141593;
  const auto uArea = [=](double y) { return pi * r * r / 2 + 2 * r * (y - r); };
  const auto uPerimeter = [=](double y) { return pi * r + 2 * (y - r); };
  const ProfileResult u = OpenRun(ChannelType::UShaped, 172.78, 1.28, 0.033, 0.0002);
  const double uNormal = RootOf(NormalResidual(uArea, uPerimeter, 172.78, 0.033, 0.0002), r, 1e4);
  EXPECT_NEAR(uNormal, 285.87, 0.005);
  EXPECT_NEAR(u.labels[0], uNormal, 0.005);
  EXPECT_NEAR(u.labels[1], uArea(uNormal), 0.01);
  EXPECT_EQ(LabelTexts(u)[2], "8.41");
  // The profile traced towards that depth, not towards 100.
  EXPECT_GT(u.rows[u.rowCount - 1].depth, 28.0f);

  const ProfileResult rect = OpenRun(ChannelType::Trapezoidal, 60000, 1, 0.013, 0.001);
  const double rectCritical = std::cbrt(60000.0 * 60000.0 / 32.2);
  EXPECT_NEAR(rectCritical, 481.74, 0.005);
  EXPECT_NEAR(rect.labels[2], rectCritical, 0.01);
  const double rectNormal = RootOf(NormalResidual([](double y) { return y; }, [](double y) { return 1 + 2 * y; },
                                                  60000, 0.013, 0.001), 0, 1e6);
  EXPECT_NEAR(rect.labels[0], rectNormal, 1e-5 * rectNormal);

  const double b = 10, m = 2;
  const ProfileResult trap = OpenRun(ChannelType::Trapezoidal, 200000, b, 0.03, 0.0001, m);
  const double trapNormal =
      RootOf(NormalResidual([=](double y) { return y * (b + m * y); },
                            [=](double y) { return b + 2 * y * std::sqrt(1 + m * m); }, 200000, 0.03, 0.0001),
             0, 1e4);
  EXPECT_GT(trapNormal, 100);
  EXPECT_NEAR(trap.labels[0], trapNormal, 0.005);
  EXPECT_EQ(trap.failure, GeometryFailure::None);
}

// Below 100 every search keeps its bytes: labels, row count and the last row as before the
// searches went above the ceiling.
TEST(OpenChannelDepths, BelowTheCeilingKeepTheirBytes) {
  struct Case {
    ChannelType type;
    double Q, width, n, S0, side;
    std::vector<std::string> labels;
    int rows;
    const char* last;
  };
  const Case cases[] = {
      {ChannelType::Trapezoidal, 226, 1, 0.013, 0.001, 0, {"99.57", "99.57", "11.66", "11.66"}, 4,
       "500.00 26.81 27.92 26.81 8.43 1.00 418.61"},
      {ChannelType::Trapezoidal, 100000, 10, 0.03, 0.0001, 2, {"89.52", "16923.31", "41.06", "3782.35"}, 3,
       "500.00 46.97 53.48 4881.57 20.49 197.87 143720.31"},
      {ChannelType::Trapezoidal, 500, 10, 0.013, 0.001, 2, {"4.04", "73.10", "3.38", "56.75"}, 14,
       "500.00 3.94 4.72 70.46 7.10 25.76 228.62"},
      {ChannelType::UShaped, 60, 1.28, 0.033, 0.0002, 0, {"99.58", "127.28", "4.22", "5.23"}, 3,
       "500.00 14.56 14.72 18.46 3.25 1.28 139.15"},
      {ChannelType::UShaped, 50, 1.28, 0.033, 0.0002, 0, {"83.06", "106.14", "3.76", "4.63"}, 3,
       "500.00 13.14 13.28 16.65 3.00 1.28 112.94"},
  };
  for (const Case& c : cases) {
    const ProfileResult r = OpenRun(c.type, c.Q, c.width, c.n, c.S0, c.side);
    SCOPED_TRACE(c.last);
    EXPECT_EQ(LabelTexts(r), c.labels);
    ASSERT_EQ(r.rowCount, c.rows);
    EXPECT_EQ(RowText(r.rows[r.rowCount - 1]), c.last);
  }
}

// The box against hand values: y_c = (Q^2 / (g B^2))^(1/3) and Manning's normal depth with the
// stored exponents 3.333 and 1.333, worked in double precision.
ChannelProblem BoxProblem(UnitSystem units, float B, double D, float Q, float n, float S0, float control = 0) {
  ChannelProblem p;
  p.units = units, p.channelType = ChannelType::Box, p.length = 500, p.discharge = Q, p.width = B;
  p.manningN = n, p.invertSlope = S0, p.controlDepth = control, p.sideHeight = D;
  return p;
}

TEST(BoxSection, NormalAndCriticalDepthsAgainstHandValues) {
  struct Case {
    const char* name;
    ChannelProblem p;
    double yn, yc;
  } cases[] = {
      {"English", BoxProblem(UnitSystem::English, 4, 3, 30, 0.013f, 0.001f), 2.0559771, 1.2043579},
      {"SI", BoxProblem(UnitSystem::SI, 2, 1.5, 3, 0.015f, 0.002f), 0.8462122, 0.6122050},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileResult r = ChannelProfile(c.p);
    ASSERT_EQ(r.failure, GeometryFailure::None);
    ASSERT_EQ(r.labelCount, 4);
    EXPECT_NEAR(r.labels[0], c.yn, 2e-6 * c.yn);
    EXPECT_NEAR(r.labels[1], c.p.width * c.yn, 4e-6 * c.yn);
    EXPECT_NEAR(r.labels[2], c.yc, 2e-6 * c.yc);
    EXPECT_NEAR(r.labels[3], c.p.width * c.yc, 4e-6 * c.yc);
    // A mild box: the surface falls from the critical depth towards the normal depth upstream.
    EXPECT_EQ(*r.control, ControlLocation::Downstream);
    ASSERT_GE(r.rowCount, 2);
    const ProfileRow& first = r.rows[0];
    EXPECT_EQ(first.depth, r.labels[2]);
    EXPECT_FLOAT_EQ(first.area, c.p.width * first.depth);
    EXPECT_FLOAT_EQ(first.topWidth, c.p.width);
    const double g = c.p.units == UnitSystem::English ? 32.2 : 9.806001;
    const double A = first.area;
    EXPECT_NEAR(first.energy, first.depth + c.p.discharge * c.p.discharge / (2 * g * A * A), 1e-5);
    EXPECT_NEAR(first.forceMomentum,
                c.p.width * first.depth * first.depth / 2 + c.p.discharge * c.p.discharge / (g * A), 1e-4);
    EXPECT_EQ(ChannelDepths(c.p).labels, r.labels);
  }
}

TEST(BoxSection, FullAtTheCrownAndNoWaterAbove) {
  const ChannelProblem p = BoxProblem(UnitSystem::English, 4, 3, 30, 0.013f, 0.001f);
  const ChannelShape box(p);
  EXPECT_TRUE(box.closed());
  EXPECT_EQ(box.height(), 3.0f);
  EXPECT_EQ(box.Area(3), 12.0f);
  EXPECT_EQ(box.TopWidth(3), 0.0);
  EXPECT_EQ(box.TopWidth(std::nextafter(3.0f, 0.0f)), 4.0);
  EXPECT_EQ(box.FroudeTerm(3), 1.0f);  // no top width, no Froude number
  // Full, the wetted perimeter takes in the crown: 2 (B + D).
  const float K = MakeUnitConstants(UnitSystem::English, 0.013f, 0.001f).K;
  EXPECT_NEAR(box.FrictionTerm(3), 1 - 30.0 * 30.0 * K / (std::pow(12.0, 3.333) / std::pow(14.0, 1.333)), 1e-6);
  EXPECT_NEAR(box.Momentum(3), 12.0 * 1.5 + 30.0 * 30.0 / (32.2 * 12), 1e-4);
  EXPECT_THROW(box.Area(std::nextafter(3.0f, 4.0f)), ArithmeticError);

  // A control depth at the crown starts the profile full; one above it is the conduit's failure.
  ChannelProblem atCrown = BoxProblem(UnitSystem::English, 4, 3, 30, 0.013f, 0.001f, 3);
  const ProfileResult full = ChannelProfile(atCrown);
  ASSERT_EQ(full.failure, GeometryFailure::None);
  EXPECT_EQ(full.rows[0].depth, 3.0f);
  EXPECT_EQ(full.rows[0].area, 12.0f);
  EXPECT_EQ(full.rows[0].topWidth, 0.0f);
  ChannelProblem above = BoxProblem(UnitSystem::English, 4, 3, 30, 0.013f, 0.001f, 3.01f);
  const ProfileResult failed = ChannelProfile(above);
  EXPECT_EQ(failed.failure, GeometryFailure::Long);
  EXPECT_EQ(failed.rowCount, 0);
  EXPECT_EQ(failed.labelCount, 4);

  // Beyond its capacity no free surface below the crown carries the flow: the normal depth is
  // the crown, as a pipe's.
  ChannelProblem over = BoxProblem(UnitSystem::English, 4, 3, 60, 0.013f, 0.001f);
  EXPECT_EQ(ChannelDepths(over).labels[0], 3.0f);
}

}  // namespace
}  // namespace corvane
