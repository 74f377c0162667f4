// SPDX-License-Identifier: GPL-3.0-or-later
// Hydraulic jumps: the station and depths against a converged solution of the same equations,
// computed here by a different route (Simpson's rule over depth, as the compute command steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/channeltype.h"
#include "engine/shape.h"
#include "form/commands.h"
#include "engine/format.h"
#include "engine/jump.h"
#include "form/memoryform.h"
#include "engine/profile.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"

using corvane::testing::TypeAt;

namespace corvane {
namespace {

// Builds the channel that the direct-argument tests pass to LocateJump, in the order type, length,
// discharge, bottom width or diameter, roughness and bed slope. The last two arguments default to
// zero: side matters to the trapezoids, and height is given only for elongated sections. A
// negative S0 makes an adverse slope. The tests feed such a channel, with an upstream and a
// downstream depth, to LocateJump, then check its outcome against an independent integration,
// expected end states or catalogue messages.
ChannelProblem Channel(ChannelType type, float length, float Q, float width, float n, float S0,
                       float side = 0, double height = 0) {
  ChannelProblem p;
  p.channelType = type;
  p.length = length;
  p.discharge = Q;
  p.width = width;
  p.manningN = n;
  p.invertSlope = S0;
  p.sideSlope = side;
  p.sideHeight = height;
  return p;
}

// One computed surface point: x is the station along the channel, y the depth there.
struct Point {
  double x, y;
};

// x(y) = x0 + integral of dx/dy from y0 to y, by Simpson's rule in many small depth steps, from y0
// towards yEnd, until the surface leaves the channel [0, L]. Stations in increasing order.
std::vector<Point> DirectProfile(const ChannelShape& s, double L, double x0, double y0, double yEnd) {
  // Depth, not station, is divided evenly, so h is negative when the depth falls towards yEnd and
  // the same loop serves both directions.
  constexpr int kSteps = 100000;
  std::vector<Point> pts{{x0, y0}};
  const double h = (yEnd - y0) / kSteps;
  double x = x0;
  for (int k = 0; k < kSteps; ++k) {
    // Each depth is worked out from k rather than by adding h repeatedly, so rounding does not
    // build up over 100000 steps.
    const double a = y0 + k * h, b = a + h;
    x += h / 6 * (s.DxDy(float(a)) + 4 * s.DxDy(float(a + h / 2)) + s.DxDy(float(b)));
    // The point is stored before the range test, so the first one beyond the channel is kept and
    // the end at 0 or L still lies between two points for Interp.
    pts.push_back({x, b});
    if (x < 0 || x > L) break;
  }
  // A profile traced upstream from L comes out with falling stations. Interp's binary search needs
  // them rising.
  if (pts.back().x < pts.front().x) std::reverse(pts.begin(), pts.end());
  return pts;
}

// Linear interpolation of depth at station x. It needs a non-empty list with rising stations, and
// outside the list it holds the end depth instead of extrapolating.
double Interp(const std::vector<Point>& p, double x) {
  if (x <= p.front().x) return p.front().y;
  if (x >= p.back().x) return p.back().y;
  // The two early returns leave x strictly inside the list, so i is at least 1 and p[i - 1]
  // exists. Since p[i - 1].x < x <= p[i].x, the division below cannot be by zero.
  const auto i = static_cast<std::size_t>(
      std::lower_bound(p.begin(), p.end(), x, [](const Point& q, double v) { return q.x < v; }) - p.begin());
  return p[i - 1].y + (x - p[i - 1].x) / (p[i].x - p[i - 1].x) * (p[i].y - p[i - 1].y);
}

// The first station from upstream where the supercritical F+M falls to the tailwater's.
double DirectStation(const ChannelShape& s, const std::vector<Point>& sup, const std::vector<Point>& sub,
                     double from, double to) {
  // Positive while the supercritical stream has the greater momentum function; the jump stands
  // where this reaches zero.
  auto delta = [&](double x) { return s.Momentum(float(Interp(sup, x))) - s.Momentum(float(Interp(sub, x))); };
  const int n = 20000;
  double prev = from;
  // A coarse scan finds the first interval with a sign change, so the most upstream crossing wins
  // if there are several. Over 500 ft an interval is 0.025 ft.
  for (int i = 1; i <= n; ++i) {
    const double x = from + (to - from) * i / n;
    if (delta(x) <= 0) {
      double lo = prev, hi = x;
      // Bisection keeps the positive side in lo and the other in hi; 60 halvings shrink the
      // interval to the limit of double precision.
      for (int k = 0; k < 60; ++k) (delta(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
      return lo;
    }
    prev = x;
  }
  // NaN reports that the momentum curves never cross in the range; the caller asserts against it.
  return NAN;
}

struct JumpCase {
  const char* name;
  ChannelProblem channel;
  float y1, y2;
  // How far each profile is traced here: the critical depth, or close to the normal depth.
  double superEnd, subEnd;
};

// Runs LocateJump, then rebuilds both profiles with DirectProfile and finds their crossing with
// DirectStation. Only the critical and normal depths are borrowed from the result, as limits for
// the tracing.
TEST(HydraulicJump, StandsWhereTheConvergedProfilesHaveEqualMomentum) {
  const JumpCase cases[] = {
      {"rectangle, mild", Channel(ChannelType::Trapezoidal, 500, 200, 10, 0.013, 0.001, 0), 0.8, 3.2, -1, -2},
      {"trapezoid, mild", Channel(ChannelType::Trapezoidal, 500, 500, 10, 0.013, 0.001, 2), 1.5, 4.6, -1, -2},
      {"pipe, mild", Channel(ChannelType::Circular, 200, 20, 3, 0.013, 0.001), 0.6, 2.3, -1, -2},
      {"rectangle, steep, tailwater meets critical depth", Channel(ChannelType::Trapezoidal, 300, 200, 10, 0.013, 0.01, 0),
       0.9, 4.0, -3, -1},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const JumpResult r = LocateJump(c.channel, c.y1, c.y2);
    ASSERT_FALSE(r.refusal) << r.refusal->text;
    ASSERT_EQ(r.outcome, JumpOutcome::Jump);
    ASSERT_TRUE(r.jump);
    const ChannelShape s(c.channel);
    const double L = c.channel.length, yc = r.criticalDepth;
    // An absent normal depth becomes 0, which is harmless only while the row's codes do not ask
    // for the normal depth.
    const double yn = r.normalDepth ? *r.normalDepth : 0;
    auto target = [&](double code, double from) {
      // Stops just short of the normal depth, because dx/dy grows without bound there and the
      // integral would not settle.
      return code == -1 ? yc : from + 0.9999 * (yn - from);  // -2, -3: towards the normal depth
    };
    // The supercritical profile starts at station 0 with y1 and the subcritical one at L with y2,
    // each being traced away from its known depth.
    const auto sup = DirectProfile(s, L, 0, c.y1, target(c.superEnd, c.y1));
    const auto sub = DirectProfile(s, L, L, c.y2, target(c.subEnd, c.y2));
    // Either profile may stop inside the channel, as the steep tailwater does at critical depth,
    // so momenta are compared only where both exist.
    const double from = std::max(0.0, sub.front().x), to = std::min(L, sup.back().x);
    const double x = DirectStation(s, sup, sub, from, to);
    ASSERT_FALSE(std::isnan(x));
    const HydraulicJump& j = *r.jump;
    // The station is allowed 1% of its own value, while the depths below are held to 0.01 ft.
    EXPECT_NEAR(j.station, x, 0.01 * x);
    EXPECT_NEAR(j.depthBefore, Interp(sup, x), 0.01);
    EXPECT_NEAR(j.depthAfter, Interp(sub, x), 0.01);
    // The numbers shown with the jump.
    const float yb = float(j.depthBefore), ya = float(j.depthAfter);
    // FroudeTerm is one minus the Froude number squared, so the number is recovered by inverting
    // it.
    EXPECT_NEAR(j.froudeBefore, std::sqrt(1 - s.FroudeTerm(yb)), 1e-4);
    EXPECT_NEAR(j.energyLoss, s.Energy(yb) - s.Energy(ya), 1e-4);
    EXPECT_GT(j.energyLoss, 0);
    EXPECT_DOUBLE_EQ(j.length, 6.1 * j.depthAfter);
  }
}

// Checks outcomes and profile end points rather than exact stations. The steep channel shows the
// tailwater's effect: 4.0 ft gives a jump in the previous test, 3.0 ft here is swept out. On the
// mild one, 0.8 ft has a sequent depth of about 5.2 ft, so a 6.0 ft tailwater drowns the jump.
TEST(HydraulicJump, SweptOutDrownedAndOtherSlopes) {
  const ChannelProblem steep = Channel(ChannelType::Trapezoidal, 300, 200, 10, 0.013, 0.01, 0);
  const ChannelProblem mild = Channel(ChannelType::Trapezoidal, 500, 200, 10, 0.013, 0.001, 0);
  // Row order matters: the pipe filled by its tailwater is used again after the loop as cases[3].
  struct Case {
    const char* name;
    ChannelProblem channel;
    float y1, y2;
    JumpOutcome outcome;
  } cases[] = {
      {"tailwater too low on a steep slope", steep, 0.9, 3.0, JumpOutcome::SweptOut},
      {"tailwater above the gate's sequent depth", mild, 0.8, 6.0, JumpOutcome::Drowned},
      {"adverse slope", Channel(ChannelType::Trapezoidal, 300, 200, 10, 0.013, -0.002, 1), 0.7, 2.8,
       JumpOutcome::Jump},
      {"pipe filled by its tailwater", Channel(ChannelType::Circular, 500, 60, 3, 0.013, 0.001), 0.9, 2.95,
       JumpOutcome::Drowned},
      {"U-shape", Channel(ChannelType::UShaped, 300, 40, 3, 0.013, 0.001), 0.7, 2.6, JumpOutcome::Jump},
      {"elongated", Channel(ChannelType::Elongated, 300, 40, 3, 0.013, 0.001, 0, 1), 0.7, 2.8, JumpOutcome::Jump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JumpResult r = LocateJump(c.channel, c.y1, c.y2);
    ASSERT_FALSE(r.refusal) << r.refusal->text;
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.jump.has_value(), c.outcome == JumpOutcome::Jump);
    const TracedProfile &sup = r.supercritical, &sub = r.subcritical;
    // Both profiles must be returned whatever the outcome, and front() and back() below need them
    // non-empty.
    ASSERT_GE(sup.points.size(), 2u);
    ASSERT_GE(sub.points.size(), 2u);
    // Points run downstream in both profiles, so the known tailwater depth is the last subcritical
    // point although tracing starts from it.
    EXPECT_EQ(sup.points.front().station, 0);
    EXPECT_EQ(sub.points.back().station, c.channel.length);
    EXPECT_FLOAT_EQ(sup.points.front().depth, c.y1);
    EXPECT_FLOAT_EQ(sub.points.back().depth, c.y2);
    // With no jump to stop it, the supercritical flow must reach the outlet.
    if (c.outcome == JumpOutcome::SweptOut) {
      EXPECT_EQ(sup.points.back().station, c.channel.length);
    }
    // A drowning tailwater reaches the upstream end, unless it fills the section first and its
    // profile stops at the crown.
    if (c.outcome == JumpOutcome::Drowned && !r.crown) {
      EXPECT_EQ(sub.points.front().station, 0);
    }
    if (r.jump) {
      EXPECT_GT(r.jump->station, 0);
      EXPECT_LT(r.jump->station, c.channel.length);
      EXPECT_LT(r.jump->depthBefore, r.criticalDepth);
      EXPECT_GT(r.jump->depthAfter, r.criticalDepth);
      EXPECT_GT(r.jump->froudeBefore, 1);
      EXPECT_GT(r.jump->energyLoss, 0);
    }
  }
  // A pipe whose tailwater rises upstream to the crown: the profile stops there.
  const JumpResult full = LocateJump(cases[3].channel, 0.9f, 2.95f);
  EXPECT_EQ(full.subcritical.end, ProfileEnd::Crown);
  // The crown depth of a circular section is its width, 3 ft here.
  EXPECT_FLOAT_EQ(float(full.subcritical.points.front().depth), 3.0f);
  // On the steep slope the tailwater profile ends where it meets the critical depth.
  const JumpResult s = LocateJump(steep, 0.9f, 2.5f);
  EXPECT_EQ(s.subcritical.end, ProfileEnd::CriticalDepth);
  // A start beyond station 0 shows that the profile ended inside the channel, before reaching the
  // upstream end.
  EXPECT_GT(s.subcritical.points.front().station, 0);
  EXPECT_NEAR(s.subcritical.points.front().depth, s.criticalDepth, 1e-6);
}

TEST(HydraulicJump, FollowsSurfacesThatRiseFarOrFillTheSection) {
  // A long adverse channel: the tailwater rises upstream to many times its depth.
  const JumpResult rise = LocateJump(
      Channel(ChannelType::Trapezoidal, 1536.67f, 0.7226f, 5.80397f, 0.01775f, -0.0134367f, 0.943986f), 0.0175f,
      0.1355f);
  ASSERT_FALSE(rise.refusal) << rise.refusal->text;
  // The bed lies about 1536.67 * 0.0134367 = 20.6 ft lower at the upstream end, so a nearly level
  // surface is some 20.8 ft deep there, well over the 13.55 ft required.
  EXPECT_GT(rise.subcritical.points.front().depth, 100 * 0.1355);
  EXPECT_EQ(rise.subcritical.points.front().station, 0);
  // An elongated section whose crown, rounded, lies just outside the upper arc.
  const JumpResult full = LocateJump(
      Channel(ChannelType::Elongated, 550.425f, 0.39377f, 0.318904f, 0.0217908f, 8.58372e-06f, 0, 1.25741), 0.062f,
      0.6716f);
  ASSERT_FALSE(full.refusal) << full.refusal->text;
  EXPECT_EQ(full.subcritical.end, ProfileEnd::Crown);
  // An elongated section's crown is its width plus its side height, 1.576314 ft here; the
  // tolerance leaves room for float rounding.
  EXPECT_NEAR(full.subcritical.points.front().depth, 0.318904 + 1.25741, 1e-5);
}

// Each refusal must carry the catalogue title, and the catalogue text followed by the offending
// depths. Critical depth in the rectangle is about 2.316 ft, so an upstream 2.32 is refused as
// above it even though both print as 2.32. A depth of 0 counts as missing and adds no depths line.
TEST(HydraulicJump, RefusesDepthsOnTheWrongSideOfCritical) {
  const ChannelProblem rect = Channel(ChannelType::Trapezoidal, 500, 200, 10, 0.013, 0.001, 0);
  const ChannelProblem pipe = Channel(ChannelType::Circular, 200, 20, 3, 0.013, 0.001);
  struct Case {
    ChannelProblem channel;
    float y1, y2;
    MessageId id;
    const char* depths;  // the line after the catalogue text
  } cases[] = {
      {rect, 3.0, 4.0, MessageId::JumpUpstreamDepth, "Upstream depth = 3.00 ft\rCritical depth = 2.32 ft"},
      {rect, 2.32, 4.0, MessageId::JumpUpstreamDepth, "Upstream depth = 2.32 ft\rCritical depth = 2.32 ft"},
      {rect, 1.0, 2.0, MessageId::JumpDownstreamDepth, "Downstream depth = 2.00 ft\rCritical depth = 2.32 ft"},
      {pipe, 0.5, 3.2, MessageId::JumpAboveCrown, "Downstream depth = 3.20 ft\rHeight = 3.00 ft"},
      {rect, 0, 4.0, MessageId::JumpDepthsMissing, ""},
      {rect, 1.0, 0, MessageId::JumpDepthsMissing, ""},
  };
  for (const Case& c : cases) {
    const JumpResult r = LocateJump(c.channel, c.y1, c.y2);
    ASSERT_TRUE(r.refusal) << c.depths;
    EXPECT_EQ(r.refusal->title, CatalogueMessage(c.id).title);
    EXPECT_EQ(r.refusal->text, CatalogueMessage(c.id).text + c.depths);
  }
}

TEST(HydraulicJump, ReadsTheWindowsChannelAsComputeDoes) {
  // Returns a new, fully filled form on each call, so a box changed for one case cannot affect the
  // next. The blank Slope box must act as vertical sides, since the result is compared with a
  // channel whose side slope is 0.
  auto form = [] {
    MemoryForm f;
    SelectChannelType(f, 1);
    const std::pair<Box, const char*> boxes[] = {{Box::XL, "500"}, {Box::Q, "200"},   {Box::D, "10"},
                                                 {Box::RN, "0.013"}, {Box::SO, "0.001"}, {Box::Slope, ""}};
    for (auto [box, text] : boxes) f.setBoxText(box, text);
    return f;
  };
  const JumpResult ok = LocateJump(form(), "0.8", "3.2");
  ASSERT_FALSE(ok.refusal);
  EXPECT_NEAR(LocateJump(Channel(ChannelType::Trapezoidal, 500, 200, 10, 0.013, 0.001, 0), 0.8f, 3.2f).jump->station,
              ok.jump->station, 1e-9);
  struct Case {
    Box box;
    const char* text;
    MessageId id;
  } cases[] = {{Box::XL, "", MessageId::JumpInsufficientInput}, {Box::Q, "", MessageId::JumpInsufficientInput},
               {Box::D, "", MessageId::JumpInsufficientInput},  {Box::RN, "", MessageId::JumpInsufficientInput},
               {Box::SO, "", MessageId::SlopeError},            {Box::XL, "-500", MessageId::LengthError}};
  // One box is spoiled per case, so the message can be due to that box alone. A blank SO gives the
  // slope message, not the general one for insufficient input.
  for (const Case& c : cases) {
    MemoryForm f = form();
    f.setBoxText(c.box, c.text);
    const JumpResult r = LocateJump(f, "0.8", "3.2");
    ASSERT_TRUE(r.refusal);
    // The whole message is compared, so these refusals must equal the catalogue entry with nothing
    // appended.
    EXPECT_EQ(*r.refusal, CatalogueMessage(c.id));
  }
  EXPECT_EQ(*LocateJump(form(), "", "3.2").refusal, CatalogueMessage(MessageId::JumpDepthsMissing));
  MemoryForm untyped = form();
  // Clears the type that form() selected, leaving the boxes filled, so only the missing channel
  // type can cause the refusal.
  untyped.setChannelTypeChecked(TypeAt(1), false);
  EXPECT_EQ(*LocateJump(untyped, "0.8", "3.2").refusal, CatalogueMessage(MessageId::ChannelTypeUnknown));
}

}  // namespace
}  // namespace corvane
