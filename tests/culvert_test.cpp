// SPDX-License-Identifier: GPL-3.0-or-later
// The culvert against the manual's checks and against hand computations of each route through a
// barrel, written here from the equations and not from the engine's code.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "cli/app.h"
#include "cli/batch.h"
#include "engine/culvert.h"
#include "engine/culvertinput.h"
#include "engine/profile.h"
#include "files/crossingfile.h"

namespace corvane {
namespace {

const double g = static_cast<double>(32.2f);  // the program's g, stored as a float

// A box barrel by hand: area, perimeter and the friction slope with Manning's 1.486 and the
// program's exponents.
struct Box {
  double B, D, n;
  double area(double y) const { return B * y; }
  double perimeter(double y) const { return y >= D ? 2 * (B + D) : B + 2 * y; }
  double sf(double Q, double y) const {
    const double A = area(std::min(y, D)), P = perimeter(y);
    return std::pow(n / 1.486, 2) * Q * Q * std::pow(P, 1.333) / std::pow(A, 3.333);
  }
  double critical(double Q) const { return std::cbrt(std::pow(Q / B, 2) / g); }
  double normal(double Q, double S) const {
    double lo = 0, hi = D;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (sf(Q, mid) > S ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // Momentum per the whole width: Q^2 / (g A) + A y / 2.
  double momentum(double Q, double y) const { return Q * Q / (g * area(y)) + area(y) * y / 2; }
};

CulvertInputs BoxCrossing(double B, double D, double n, double L, double fall, double Q) {
  CulvertInputs in;
  in.shape = CulvertShape::Box;
  in.span = B;
  in.rise = D;
  in.n = n;
  in.length = L;
  in.inletInvert = 100;
  in.outletInvert = 100 - fall;
  in.inlet = InletTypeByName("box-flare-30-75");
  in.designDischarge = Q;
  return in;
}

TEST(Culvert, ManualInletChecks) {
  InletType pipeArch{"", "", CulvertShape::Circular, 1, 0.0340, 1.5, 0.0496, 0.53, -0.5, 0.9};
  const double S = 0.02;
  struct Case {
    double X, hc, expected;
  };
  for (const Case c : {Case{0.30, 0.27, 0.27}, Case{1.18, 0.55, 0.58}})
    EXPECT_NEAR(UnsubmergedRatio(pipeArch, c.X, c.hc, S), c.expected, 0.005) << c.X;
  for (const Case c : {Case{4, 0, 1.31}, Case{6, 0, 2.31}, Case{8, 0, 3.69}})
    EXPECT_NEAR(SubmergedRatio(pipeArch, c.X, S), c.expected, 0.005) << c.X;
  // The regime: X = 1.94 is unsubmerged; between 3.5 and 4 the line between the two forms.
  EXPECT_EQ(InletControlRatio(pipeArch, 1.94, 0.6, S), UnsubmergedRatio(pipeArch, 1.94, 0.6, S));
  EXPECT_NE(InletControlRatio(pipeArch, 1.94, 0.6, S), SubmergedRatio(pipeArch, 1.94, S));
  EXPECT_DOUBLE_EQ(InletControlRatio(pipeArch, 3.75, 1.2, S),
                   0.5 * (UnsubmergedRatio(pipeArch, 3.5, 1.2, S) + SubmergedRatio(pipeArch, 4.0, S)));
  // Form 2 has no Hc/D and no slope term unsubmerged.
  const InletType& form2 = *InletTypeByName("box-headwall-chamfer");
  EXPECT_DOUBLE_EQ(UnsubmergedRatio(form2, 2, 0.9, S), 0.515 * std::pow(2.0, 0.667));
}

// The barrel's sections are the profile's shapes: its critical and normal depths are those of a
// profile of the same channel, to the float precision the profile computes in.
TEST(Culvert, DepthsAreTheProfileShapesDepths) {
  struct Case {
    CulvertShape shape;
    ChannelType type;
    double width, side, Q;
  };
  for (const Case& c : {Case{CulvertShape::Circular, ChannelType::Circular, 4, 0, 60},
                        Case{CulvertShape::Elongated, ChannelType::Elongated, 3, 1.5, 40},
                        Case{CulvertShape::Elongated, ChannelType::Elongated, 3, 1.5, 50},
                        Case{CulvertShape::Box, ChannelType::Box, 6, 4, 100}}) {
    CulvertInputs in;
    in.shape = c.shape;
    in.diameter = c.width, in.side = c.side, in.span = c.width, in.rise = c.side;
    in.n = 0.013, in.length = 1000, in.inletInvert = 2, in.outletInvert = 0;
    in.designDischarge = c.Q;
    const CulvertRow row = ComputeCulvertRow(in, c.Q);
    ChannelProblem p;
    p.channelType = c.type;
    p.length = 1000;
    p.discharge = static_cast<float>(c.Q);
    p.width = static_cast<float>(c.width);
    p.sideHeight = c.side;
    p.manningN = 0.013f;
    p.invertSlope = 0.002f;
    const ProfileResult depths = ChannelDepths(p);
    ASSERT_GE(depths.labelCount, 3);
    ASSERT_TRUE(row.normalDepth) << c.width << " " << c.Q;
    EXPECT_NEAR(*row.normalDepth, depths.labels[0], 2e-4 * c.width) << c.width << " " << c.Q;
    EXPECT_NEAR(row.criticalDepth, depths.labels[2], 2e-4 * c.width) << c.width << " " << c.Q;
  }
}

TEST(Culvert, RowsAreTheRangeAndTheDesignDischarge) {
  CulvertInputs in = BoxCrossing(6, 4, 0.013, 100, 0.1, 25);
  in.from = 10, in.to = 50, in.steps = 4;
  EXPECT_EQ(CulvertDischarges(in), (std::vector<double>{10, 20, 25, 30, 40, 50}));
  in.designDischarge = 30;
  EXPECT_EQ(CulvertDischarges(in), (std::vector<double>{10, 20, 30, 40, 50}));
  const CulvertResult r = ComputeCulvert(in);
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.rows[r.designRow].totalDischarge, 30);
}

// Each route through a barrel against its hand values.
TEST(Culvert, FullBarrelUnderHighTailwater) {
  const Box box{6, 4, 0.013};
  CulvertInputs in = BoxCrossing(6, 4, 0.013, 200, 0.2, 200);
  in.tailwater = TailwaterKind::Depth;
  in.tailwaterDepth = 5;
  const CulvertRow row = ComputeCulvertRow(in, 200);
  const double S = 0.2 / 200, V = 200 / box.area(4), hv = V * V / (2 * g);
  const double inletHead = 5 + (box.sf(200, 4) - S) * 200;
  ASSERT_TRUE(row.outletControlDepth);
  EXPECT_NEAR(*row.outletControlDepth, inletHead + (1 + 0.4) * hv, 1e-9);
  EXPECT_EQ(row.surface, BarrelSurface::Full);
  EXPECT_EQ(row.flowType, "outlet control, full barrel");
  EXPECT_DOUBLE_EQ(row.outletDepth, 4);
  EXPECT_DOUBLE_EQ(row.outletVelocity, V);
  // The full-flow method: (1 + ke + Kf n^2 L / R^1.33) V^2/2g + max(TW, (dc + D)/2) - L S.
  const double R = box.area(4) / box.perimeter(4);
  const double H = (1 + 0.4 + 29 * 0.013 * 0.013 * 200 / std::pow(R, 1.33)) * hv;
  EXPECT_NEAR(row.fullFlowOutletControlDepth, H + 5 - 0.2, 1e-12);
  EXPECT_FALSE(row.fullFlowOutsideRange);
}

// Part full, part free: under a high tailwater on a barrel steeper than its full friction slope
// the grade line falls to the crown where (TW - D) / (S - Sf) upstream of the outlet; beyond its
// free-surface capacity a mild barrel runs full upstream of where its surface meets the crown.
TEST(Culvert, FullDownstreamAndFullUpstream) {
  const Box box{6, 4, 0.013};
  {
    const double Q = 100, S = 0.02, L = 100;  // short enough that the free surface stays above dc
    CulvertInputs in = BoxCrossing(6, 4, 0.013, L, S * L, Q);
    in.tailwater = TailwaterKind::Depth;
    in.tailwaterDepth = 5;
    const CulvertRow row = ComputeCulvertRow(in, Q);
    ASSERT_EQ(row.surface, BarrelSurface::FullDownstream);
    ASSERT_TRUE(row.surfaceStation);
    EXPECT_NEAR(*row.surfaceStation, L - 1 / (S - box.sf(Q, 4)), 1e-9);
    EXPECT_DOUBLE_EQ(row.outletDepth, 4);
  }
  CulvertInputs in;
  in.diameter = 4, in.n = 0.012, in.length = 200, in.inletInvert = 100, in.outletInvert = 99;
  const double Q = 140;
  const CulvertRow row = ComputeCulvertRow(in, Q);
  ASSERT_EQ(row.surface, BarrelSurface::FullUpstream);
  EXPECT_FALSE(row.normalDepth);
  const double A = 3.14159265358979323846 * 4, P = 3.14159265358979323846 * 4;
  const double sfFull = std::pow(0.012 / 1.486, 2) * Q * Q * std::pow(P, 1.333) / std::pow(A, 3.333);
  const double inletHead = 4 + (sfFull - 1.0 / 200) * *row.surfaceStation;
  EXPECT_NEAR(row.profile.front().head, inletHead, 1e-9);
  ASSERT_TRUE(row.outletControlDepth);
  EXPECT_NEAR(*row.outletControlDepth, inletHead + 1.5 * std::pow(Q / A, 2) / (2 * g), 1e-9);
}

TEST(Culvert, PartlyFullMildBarrelReachesNormalDepth) {
  const Box box{6, 4, 0.013};
  const double Q = 60, S = 0.001;
  const CulvertInputs in = BoxCrossing(6, 4, 0.013, 20000, 20, Q);
  const CulvertRow row = ComputeCulvertRow(in, Q);
  const double dc = box.critical(Q), dn = box.normal(Q, S);
  EXPECT_NEAR(row.criticalDepth, dc, 1e-12);
  ASSERT_TRUE(row.normalDepth);
  EXPECT_NEAR(*row.normalDepth, dn, 1e-12);
  EXPECT_EQ(row.surface, BarrelSurface::PartlyFull);
  EXPECT_NEAR(row.outletDepth, dc, 1e-12);  // free outfall: critical depth at the outlet
  // The M2 curve from critical depth has come to the normal depth 20000 ft upstream.
  const double V = Q / box.area(dn);
  ASSERT_TRUE(row.outletControlDepth);
  EXPECT_NEAR(*row.outletControlDepth, dn + 1.4 * V * V / (2 * g), 1e-6);
  // A trickle settles at its normal depth within inches: the rest of the barrel is level there.
  const CulvertRow trickle = ComputeCulvertRow(in, 0.01);
  const double dnTrickle = box.normal(0.01, S), vTrickle = 0.01 / box.area(dnTrickle);
  EXPECT_NEAR(*trickle.outletControlDepth, dnTrickle + 1.4 * vTrickle * vTrickle / (2 * g), 1e-9);
  // Inlet control, Form 1: Hc = 1.5 dc in a rectangle.
  const double X = Q / (box.area(4) * 2);
  EXPECT_NEAR(row.inletControlDepth, 4 * (1.5 * dc / 4 + 0.026 * X - 0.5 * S), 1e-12);
}

// The backwater route: an M1 curve from the tailwater, against an RK4 integration in x here.
TEST(Culvert, BackwaterMatchesAnIntegration) {
  const Box box{6, 4, 0.013};
  const double Q = 60, S = 0.001, L = 400, tw = 3.2;
  CulvertInputs in = BoxCrossing(6, 4, 0.013, L, S * L, Q);
  in.tailwater = TailwaterKind::Depth;
  in.tailwaterDepth = tw;
  const CulvertRow row = ComputeCulvertRow(in, Q);
  const auto dydxi = [&](double y) {  // going upstream
    const double fr2 = Q * Q * box.B / (g * std::pow(box.area(y), 3));
    return -(S - box.sf(Q, y)) / (1 - fr2);
  };
  double y = tw;
  const int steps = 20000;
  const double h = L / steps;
  for (int i = 0; i < steps; ++i) {
    const double k1 = dydxi(y), k2 = dydxi(y + 0.5 * h * k1), k3 = dydxi(y + 0.5 * h * k2), k4 = dydxi(y + h * k3);
    y += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
  }
  const double V = Q / box.area(y);
  ASSERT_TRUE(row.outletControlDepth);
  EXPECT_NEAR(*row.outletControlDepth, y + 1.4 * V * V / (2 * g), 1e-8);
  EXPECT_NEAR(row.profile.front().head, y, 1e-8);
  EXPECT_DOUBLE_EQ(row.outletDepth, tw);
}

TEST(Culvert, SteepBarrelWithoutAndWithAJump) {
  const Box box{6, 4, 0.013};
  const double Q = 100, S = 0.02, L = 4000;
  CulvertInputs in = BoxCrossing(6, 4, 0.013, L, S * L, Q);
  const double dc = box.critical(Q), dn = box.normal(Q, S);
  ASSERT_LT(dn, dc);
  {
    const CulvertRow row = ComputeCulvertRow(in, Q);
    EXPECT_EQ(row.surface, BarrelSurface::Supercritical);
    EXPECT_FALSE(row.outletControlDepth);
    EXPECT_EQ(row.control, CulvertControl::Inlet);
    EXPECT_EQ(row.flowType, "inlet control, supercritical barrel");
    EXPECT_NEAR(row.outletDepth, dn, 1e-6);  // the S2 curve has come down to normal depth
    EXPECT_NEAR(row.outletVelocity, Q / box.area(row.outletDepth), 1e-12);
  }
  // A tailwater above the sequent depth of the supercritical surface forces a jump into a barrel
  // on a milder steep slope, where that surface is still well above normal depth.
  const double S2 = 0.005, L2 = 300, tw = 3.8, dn2 = box.normal(Q, S2);
  in = BoxCrossing(6, 4, 0.013, L2, S2 * L2, Q);
  in.tailwater = TailwaterKind::Depth;
  in.tailwaterDepth = tw;
  const CulvertRow row = ComputeCulvertRow(in, Q);
  ASSERT_EQ(row.surface, BarrelSurface::Jump);
  ASSERT_TRUE(row.surfaceStation);
  EXPECT_GT(*row.surfaceStation, 0);
  EXPECT_LT(*row.surfaceStation, L2);
  EXPECT_EQ(row.flowType, "inlet control, jump in the barrel at " + std::string(row.flowType.substr(37)));
  // Before and after the jump the momentum is the same.
  double before = 0, after = 0;
  for (std::size_t i = 0; i + 1 < row.profile.size(); ++i)
    if (row.profile[i].station == *row.surfaceStation && row.profile[i + 1].station == *row.surfaceStation)
      before = row.profile[i].head, after = row.profile[i + 1].head;
  ASSERT_GT(before, 0);
  EXPECT_LT(before, dc);
  EXPECT_GT(after, dc);
  EXPECT_NEAR(box.momentum(Q, before), box.momentum(Q, after), 1e-6 * box.momentum(Q, after));
  EXPECT_DOUBLE_EQ(row.outletDepth, tw);
  // Both sides by a quadrature in y here: dx/dy = (1 - Fr^2) / (S - Sf) vanishes at critical
  // depth, so the distance from there to any depth is a regular integral.
  const auto dxdy = [&](double y) {
    return (1 - Q * Q * box.B / (g * std::pow(box.area(y), 3))) / (S2 - box.sf(Q, y));
  };
  const auto simpson = [&](double a, double b) {
    const int n = 4000;
    const double h = (b - a) / n;
    double sum = dxdy(a) + dxdy(b);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * dxdy(a + i * h);
    return sum * h / 3;
  };
  const double x = *row.surfaceStation;
  // The S2 depth at x below the inlet, and the S1 depth at L - x above the outlet.
  double lo = dn2 * 1.0001, hi = dc;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (-simpson(mid, dc) > x ? lo : hi) = mid;
  }
  EXPECT_GT(before, dn2 * 1.01);
  EXPECT_NEAR(before, 0.5 * (lo + hi), 1e-6);
  lo = dc, hi = tw;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    (simpson(mid, tw) > L2 - x ? lo : hi) = mid;
  }
  EXPECT_NEAR(after, 0.5 * (lo + hi), 1e-6);
}

TEST(Culvert, OvertoppedRoadSharesOneHeadwater) {
  CulvertInputs in = BoxCrossing(6, 4, 0.013, 200, 0.4, 600);
  in.roadway = Roadway{106, 40, 3.0};
  const CulvertRow row = ComputeCulvertRow(in, 600);
  ASSERT_GT(row.roadDischarge, 0);
  EXPECT_NEAR(row.culvertDischarge + 3.0 * 40 * std::pow(row.headwaterElevation - 106, 1.5), 600, 1e-9 * 600);
  EXPECT_DOUBLE_EQ(row.culvertDischarge + row.roadDischarge, 600);
  ASSERT_FALSE(row.profile.empty());  // the surface of the share found, for drawing
  EXPECT_DOUBLE_EQ(row.profile.back().station, 200);
  // The culvert alone at its share raises the same headwater.
  CulvertInputs alone = in;
  alone.roadway.reset();
  EXPECT_DOUBLE_EQ(ComputeCulvertRow(alone, row.culvertDischarge).headwaterElevation, row.headwaterElevation);
  // A channel's tailwater that rises above the crest: that row is not computed, the others stand.
  in.tailwater = TailwaterKind::Channel;
  in.channel = {20, 0, 0.04, 0.001};
  in.from = 100, in.to = 600, in.steps = 1;
  const CulvertResult r = ComputeCulvert(in);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_TRUE(r.rows[0].computed());
  EXPECT_FALSE(r.rows[1].computed());
  ASSERT_EQ(r.messages.size(), 1u);
}

TEST(Culvert, DesignTakesTheFewestBarrelsThenTheSmallestSize) {
  CulvertInputs in;
  in.diameter = 0;
  in.n = 0.012, in.length = 200, in.inletInvert = 100, in.outletInvert = 99;
  in.designDischarge = 150;
  in.barrels = 3;
  in.allowableHwOverRise = 1.0;
  in.sizes = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  const CulvertResult r = ComputeCulvert(in);
  ASSERT_TRUE(r.design);
  ASSERT_TRUE(r.design->meetsAllowable);
  const auto hwd = [&](double d, int n) {
    CulvertInputs x = in;
    x.diameter = d, x.barrels = n;
    return ComputeCulvertRow(x, 150).hwOverRise;
  };
  // The first count with a size that meets it, and the smallest such size.
  int n = 1;
  while (hwd(5, n) > 1.0) ++n;
  EXPECT_EQ(r.design->barrels, n);
  double d = 3;
  while (hwd(d, n) > 1.0) ++d;
  EXPECT_EQ(r.design->size.diameter, d);
  EXPECT_LE(r.rows[r.designRow].hwOverRise, 1.0);
  in.allowableHwOverRise = 0.1;  // none does
  const CulvertResult none = ComputeCulvert(in);
  EXPECT_FALSE(none.design->meetsAllowable);
  EXPECT_EQ(none.design->size.diameter, 5);
  EXPECT_EQ(none.design->barrels, 3);
  EXPECT_EQ(none.messages.size(), 1u);
}

TEST(Culvert, ReadingRefusesNamingTheBox) {
  const auto read = [](std::vector<std::pair<std::string, std::string>> given) {
    CulvertTexts t;
    for (auto [k, v] : {std::pair<std::string, std::string>{"diameter", "4"}, {"n", "0.012"}, {"length", "100"},
                        {"discharge", "50"}})
      t.set(k, v);
    for (auto& [k, v] : given) EXPECT_TRUE(t.set(k, v)) << k;
    return ReadCulvertInputs(t);
  };
  EXPECT_TRUE(read({}).ok());
  EXPECT_EQ(EffectiveInlet(read({}).inputs).cliName, "concrete-square-headwall");
  struct Case {
    std::string key, value, words;
  };
  for (const Case& c : std::vector<Case>{{"diameter", "", "Diameter"},
                                         {"diameter", "-2", "Diameter"},
                                         {"n", "0", "Manning's n"},
                                         {"length", "1e3", "Length"},
                                         {"discharge", "abc", "Design Discharge"},
                                         {"barrels", "100", "Barrels"},
                                         {"steps", "0", "Steps"},
                                         {"crest", "105", "Crest Length"},
                                         {"crest-length", "50", "Crest Elevation"}}) {
    const CulvertReading r = read({{c.key, c.value}});
    ASSERT_TRUE(r.refusal) << c.key << "=" << c.value;
    EXPECT_NE(r.refusal->text.find(c.words), std::string::npos) << r.refusal->text;
  }
  for (const Case& c : std::vector<Case>{{"shape", "oval", "shape"},
                                         {"inlet", "box-flare-0", "box"},
                                         {"allowable-elevation", "105", ""}}) {
    auto given = std::vector<std::pair<std::string, std::string>>{{c.key, c.value}};
    if (c.key == "allowable-elevation") given.push_back({"allowable-hw-over-rise", "1"});
    EXPECT_FALSE(read(given).usageError.empty()) << c.key;
  }
  // An adverse barrel and a tailwater below the outlet are computed.
  const CulvertReading adverse = read({{"inlet-invert", "99"}, {"outlet-invert", "100"}, {"tailwater-depth", "-1"}});
  ASSERT_TRUE(adverse.ok());
  const CulvertRow row = ComputeCulvertRow(adverse.inputs, 50);
  EXPECT_EQ(row.control, CulvertControl::Outlet);
  EXPECT_EQ(row.tailwaterDepth, 0);
  EXPECT_FALSE(row.normalDepth);
}

TEST(Culvert, CrossingFileGivesItsTextsBack) {
  CulvertTexts t;
  t.set("shape", "box");
  t.set("span", "6");
  t.set("rise", "4");
  t.set("credit-exit-velocity", "true");
  t.set("sizes", "6x4,8x5");
  const CrossingReading back = ReadCrossingFileText(CrossingFileText(t));
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.texts.entries(), t.entries());
  EXPECT_NE(ReadCrossingFileText(R"({"format":"corvane-crossing","version":2,"crossing":{}})").error, "");
  EXPECT_NE(ReadCrossingFileText(R"({"format":"corvane-crossing","version":1,"crossing":{"pipe":"4"}})").error, "");
  EXPECT_NE(ReadCrossingFileText("not json").error, "");
  const CrossingReading numbers =
      ReadCrossingFileText(R"({"format":"corvane-crossing","version":1,"crossing":{"n":0.012,"x-note":"Elm"}})");
  ASSERT_EQ(numbers.error, "");
  EXPECT_EQ(numbers.texts.get("n"), "0.012");
}

TEST(Culvert, CliAndBatch) {
  std::ostringstream out, err;
  const int status = cli::Run({"culvert", "--shape", "box", "--span", "6", "--rise", "4", "--n", "0.013",
                               "--length", "200", "--inlet-invert", "100", "--outlet-invert", "99.6", "--discharge",
                               "600", "--from", "100", "--to", "500", "--steps", "4", "--crest", "106",
                               "--crest-length", "40", "--credit-exit-velocity", "--tailwater-depth", "2",
                               "--format", "json"},
                              out, err);
  EXPECT_EQ(status, 0) << err.str();
  const nlohmann::json j = nlohmann::json::parse(out.str());
  ASSERT_EQ(j["rows"].size(), 6u);
  for (const char* key :
       {"totalDischarge", "culvertDischarge", "roadDischarge", "headwaterElevation", "headwaterDepth",
        "inletControlDepth", "outletControlDepth", "fullFlowOutletControlDepth", "control", "flowType", "normalDepth",
        "criticalDepth", "outletDepth", "outletVelocity", "tailwaterDepth", "tailwaterVelocity", "hwOverRise",
        "fullFlowOutsideRange"})
    EXPECT_TRUE(j["design"].contains(key)) << key;
  CulvertInputs in = BoxCrossing(6, 4, 0.013, 200, 0.4, 600);
  in.roadway = Roadway{106, 40, 3.0};
  in.tailwater = TailwaterKind::Depth;
  in.tailwaterDepth = 2;
  in.creditExitVelocity = true;
  in.inlet = nullptr;
  EXPECT_EQ(j["design"]["headwaterElevation"].get<double>(), ComputeCulvertRow(in, 600).headwaterElevation);

  std::istringstream lines(
      R"({"command":"culvert","shape":"box","span":6,"rise":4,"n":0.013,"length":200,"inlet-invert":100,)"
      R"("outlet-invert":99.6,"discharge":600,"crest":106,"crest-length":40,"credit-exit-velocity":true,)"
      R"("tailwater-depth":2})"
      "\n"
      R"({"command":"culvert","diameter":"-1"})"
      "\n");
  std::ostringstream records;
  EXPECT_EQ(cli::RunBatch(lines, records, cli::BatchFormat::JsonLines), 1);
  std::istringstream got(records.str());
  std::string first, second;
  std::getline(got, first);
  std::getline(got, second);
  const nlohmann::json r1 = nlohmann::json::parse(first), r2 = nlohmann::json::parse(second);
  EXPECT_EQ(r1["line"], 1);
  EXPECT_EQ(r1["design"]["headwaterElevation"].get<double>(), ComputeCulvertRow(in, 600).headwaterElevation);
  EXPECT_EQ(r2["messages"][0]["title"], "Culvert Input");
}

}  // namespace
}  // namespace corvane
