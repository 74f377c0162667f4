// SPDX-License-Identifier: GPL-3.0-or-later
// The round shapes' shared per-depth path against the single-quantity functions, and the drivers
// built on it against drivers built on those functions: the same bits everywhere, and a failure
// exactly where the functions fail.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/profile.h"
#include "engine/profiletrace.h"
#include "engine/section.h"
#include "engine/sectiondepth.h"

namespace corvane {
namespace {

// Both sides of each comparison are given this same value. A pi rounded differently on one side
// alone would show up as differing bits.
const float kPi = F(3.141593);

// A result by its bits, or the failure.
struct Outcome {
  // When set, bits stays 0, so two failures compare equal.
  bool failed = false;
  // The result widened to double, held as an integer so that comparison sees its exact
  // representation.
  std::uint64_t bits = 0;
  // Comparing integers instead of doubles makes a NaN equal to itself and keeps 0.0 apart from
  // -0.0, which == on doubles would not do.
  bool operator==(const Outcome&) const = default;
};

// Used by the failure messages. The stream's default precision is six digits, so two outcomes that
// differ in their last bits can print alike.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (o.failed) return os << "failure";
  return os << std::bit_cast<double>(o.bits);
}

// Runs fn once and records what came of it. Widening a float to double is exact, so distinct
// floats keep distinct bits and functions returning either type go through the same path. An
// exception other than ArithmeticError is not caught here and ends the test.
template <class Fn>
Outcome Try(Fn&& fn) {
  try {
    return {false, std::bit_cast<std::uint64_t>(static_cast<double>(fn()))};
  } catch (const ArithmeticError&) {
    return {true, 0};
  }
}

// A dense sweep from below the invert to above the top, and every branch edge with its neighbours.
std::vector<float> Depths(float r, float h) {
  // Can be zero or negative: r = 0.25 with h = -0.5 gives 0, and r = 1.5 with h = -4 gives -1.
  const float height = 2 * r + h;
  // The absolute value and the 0.1 margins keep lo below hi for such heights too. For r = 1.5 and
  // h = 0 the height is 3, so the sweep runs from -0.6 to 3.7; for a height of 0 it runs from -0.1
  // to 0.1.
  const float lo = std::fmin(-0.2f * std::fabs(height), -0.1f), hi = 1.2f * std::fabs(height) + 0.1f;
  std::vector<float> ys;
  // Both ends are included, which makes 601 depths; over -0.6 to 3.7 they lie about 0.007 apart.
  for (int i = 0; i <= 600; ++i) ys.push_back(lo + (hi - lo) * static_cast<float>(i) / 600);
  // The full height appears twice, summed in float and summed in double before F, because a branch
  // may compare against either. Some edges coincide when h is 0, which only repeats a depth.
  for (float edge : {0.0f, r, 2 * r, r + h, height, F(double(2 * r) + h), height - h}) {
    ys.push_back(edge);
    // The adjacent float on each side of an edge tells < from <=, which a sweep with coarse steps
    // would be unlikely to do.
    ys.push_back(std::nextafter(edge, -INFINITY));
    ys.push_back(std::nextafter(edge, INFINITY));
  }
  // Compares equal to 0.0 and so takes the same branches, but its sign can survive into a result,
  // where the bit comparison sees it.
  ys.push_back(-0.0f);
  return ys;
}

template <class Depth, class Params>
struct Quantity {
  // Names the quantity in failure messages.
  const char* name;
  // Takes the depth alone. The tests' lambdas capture the other arguments by reference, so a
  // Quantity must not outlive the loop body that built it.
  std::function<double(float y)> reference;
  // The depth object is passed as non-const because a call may store intermediate values in it for
  // later calls.
  std::function<double(Depth&, const Params&)> shared;
};

// Each quantity on a fresh depth, then all of them on one depth in both orders, so every quantity is
// also checked when another one has already filled in what they share.
template <class Depth, class Params>
void ExpectSameAsReference(const Params& p, const std::vector<Quantity<Depth, Params>>& quantities,
                           const std::vector<float>& depths) {
  // Counted over the whole sweep of one call, so a systematic error prints ten messages and not
  // thousands.
  int mismatches = 0;
  const auto check = [&](const Quantity<Depth, Params>& q, float y, const Outcome& want, Depth& d,
                         const char* how) {
    // A failure inside the shared path becomes an Outcome as well, so failing on one side alone is
    // a mismatch like any other.
    const Outcome got = Try([&] { return q.shared(d, p); });
    // The && advances the counter for real mismatches only. ADD_FAILURE does not return, so the
    // sweep goes on after a report.
    if (got != want && ++mismatches <= 10)
      ADD_FAILURE() << q.name << " at y = " << y << " (" << how << "): " << got << ", want " << want;
  };
  for (float y : depths) {
    // The reference is evaluated once per depth and reused by all three passes; want[i] belongs to
    // quantities[i].
    std::vector<Outcome> want;
    for (const auto& q : quantities) want.push_back(Try([&] { return q.reference(y); }));
    for (std::size_t i = 0; i < quantities.size(); ++i) {
      // A new object for each quantity, so nothing an earlier quantity stored can help or spoil
      // this one.
      Depth fresh(y);
      check(quantities[i], y, want[i], fresh, "alone");
    }
    // These two keep their state through a whole pass. If one quantity fails, the next is asked of
    // the same object, so what a failure leaves behind is checked too.
    Depth forward(y), backward(y);
    for (std::size_t i = 0; i < quantities.size(); ++i) check(quantities[i], y, want[i], forward, "after the ones before");
    // The index is unsigned, so it is tested before it is decremented: nine quantities give 8 down
    // to 0, and an empty list gives no pass.
    for (std::size_t i = quantities.size(); i-- > 0;) check(quantities[i], y, want[i], backward, "after the ones after");
  }
}

struct Flow {
  // In the first two entries K is a squared quotient over the slope and takes the slope's sign:
  // (0.013 / 1.486)^2 / 0.001 is about 0.077, and 0.02^2 / -0.002 is -0.2. In the third, Q squared
  // is 9e38, above the largest float of about 3.4e38.
  float Q, K, S0;
};

// Ordinary pipes, an adverse slope, and a discharge whose square overflows a float.
const Flow kFlows[] = {{20, F(Div(Pow(Div(0.013f, 1.486), 2), 0.001f)), 0.001f},
                       {0.5f, F(Div(Pow(0.02f, 2), -0.002f)), -0.002f},
                       {3e19f, 1.0f, 0.001f}};
// The negative radius makes the full height negative. Both sides must then fail alike or return
// the same number.
const float kRadii[] = {0.25f, 1.5f, 3.65f, 50, -1.5f};
const float kG = F(32.2);

// Three flows and five radii make fifteen parameter sets, each swept over the full list of depths.
TEST(SharedDepth, CircularMatchesTheSingleQuantityFunctions) {
  for (const Flow& f : kFlows) {
    for (float r : kRadii) {
      SCOPED_TRACE("r = " + std::to_string(r) + ", Q = " + std::to_string(f.Q));
      const float Q = f.Q, K = f.K, S0 = f.S0, g = kG;
      // One const parameter object serves the whole sweep; what changes from depth to depth lives
      // in CircDepth.
      const CircParams p(r, kPi, Q, g, K, S0);
      // The argument order differs between functions: CircMomentum takes pi before Q, CircEnergy
      // takes Q before pi. These arguments are all floats, so a swapped pair would compile and
      // show up only as mismatches.
      const std::vector<Quantity<CircDepth, CircParams>> quantities = {
          {"half-angle", [&](float y) { return CircHalfAngle(y, r); },
           [](CircDepth& d, const CircParams& p) { return d.halfAngle(p); }},
          {"area", [&](float y) { return CircArea(y, r, kPi); },
           [](CircDepth& d, const CircParams& p) { return d.area(p); }},
          {"perimeter", [&](float y) { return CircPerimeter(y, r); },
           [](CircDepth& d, const CircParams& p) { return d.perimeter(p); }},
          {"top width", [&](float y) { return CircTopWidth(y, r); },
           [](CircDepth& d, const CircParams& p) { return d.topWidth(p); }},
          {"Froude term", [&](float y) { return CircFroudeTerm(y, r, Q, kPi, g); },
           [](CircDepth& d, const CircParams& p) { return d.froudeTerm(p); }},
          {"friction term", [&](float y) { return CircFrictionTerm(y, r, Q, kPi, K); },
           [](CircDepth& d, const CircParams& p) { return d.frictionTerm(p); }},
          {"slope", [&](float y) { return CircDxDy(y, r, Q, kPi, g, K, S0); },
           [](CircDepth& d, const CircParams& p) { return d.dxdy(p); }},
          {"energy", [&](float y) { return CircEnergy(y, r, Q, kPi, g); },
           [](CircDepth& d, const CircParams& p) { return d.energy(p); }},
          {"momentum", [&](float y) { return CircMomentum(y, r, kPi, Q, g); },
           [](CircDepth& d, const CircParams& p) { return d.momentum(p); }},
      };
      // With h = 0 the edges r + h and height fall on r and 2r, the middle and top of the circle.
      ExpectSameAsReference(p, quantities, Depths(r, 0));
    }
  }
}

// Same scheme as the circular test, without the half-angle. UPerimeter takes pi, which
// CircPerimeter does not.
TEST(SharedDepth, UShapeMatchesTheSingleQuantityFunctions) {
  for (const Flow& f : kFlows) {
    for (float r : kRadii) {
      SCOPED_TRACE("r = " + std::to_string(r) + ", Q = " + std::to_string(f.Q));
      const float Q = f.Q, K = f.K, S0 = f.S0, g = kG;
      const UParams p(r, kPi, Q, g, K, S0);
      const std::vector<Quantity<UDepth, UParams>> quantities = {
          {"area", [&](float y) { return UArea(y, r, kPi); }, [](UDepth& d, const UParams& p) { return d.area(p); }},
          {"perimeter", [&](float y) { return UPerimeter(y, r, kPi); },
           [](UDepth& d, const UParams& p) { return d.perimeter(p); }},
          {"top width", [&](float y) { return UTopWidth(y, r); },
           [](UDepth& d, const UParams& p) { return d.topWidth(p); }},
          {"Froude term", [&](float y) { return UFroudeTerm(y, r, Q, kPi, g); },
           [](UDepth& d, const UParams& p) { return d.froudeTerm(p); }},
          {"friction term", [&](float y) { return UFrictionTerm(y, r, Q, kPi, K); },
           [](UDepth& d, const UParams& p) { return d.frictionTerm(p); }},
          {"slope", [&](float y) { return UDxDy(y, r, Q, kPi, g, K, S0); },
           [](UDepth& d, const UParams& p) { return d.dxdy(p); }},
          {"energy", [&](float y) { return UEnergy(y, r, Q, kPi, g); },
           [](UDepth& d, const UParams& p) { return d.energy(p); }},
          {"momentum", [&](float y) { return UMomentum(y, r, kPi, Q, g); },
           [](UDepth& d, const UParams& p) { return d.momentum(p); }},
      };
      // The shape is open at the top, yet the circle's depths serve here: they cover the edge at r
      // and run on past 2r, to 120.1 for r = 50.
      ExpectSameAsReference(p, quantities, Depths(r, 0));
    }
  }
}

// Adds six values of h to the flows and radii, which makes 90 parameter sets. h = 0 reduces the
// height to 2r, and the negative ones shorten it, down to zero or below for the smaller radii.
TEST(SharedDepth, ElongatedMatchesTheSingleQuantityFunctions) {
  for (const Flow& f : kFlows) {
    for (float r : kRadii) {
      for (float h : {0.0f, 0.5f, 1.0f, 3.1f, -0.5f, -4.0f}) {
        SCOPED_TRACE("r = " + std::to_string(r) + ", h = " + std::to_string(h) + ", Q = " + std::to_string(f.Q));
        const float Q = f.Q, K = f.K, S0 = f.S0, g = kG;
        const ElongParams p(r, kPi, h, Q, g, K, S0);
        const std::vector<Quantity<ElongDepth, ElongParams>> quantities = {
            {"area", [&](float y) { return ElongArea(y, r, kPi, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.area(p); }},
            {"perimeter", [&](float y) { return ElongPerimeter(y, r, kPi, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.perimeter(p); }},
            {"top width", [&](float y) { return ElongTopWidth(y, r, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.topWidth(p); }},
            {"Froude term", [&](float y) { return ElongFroudeTerm(y, r, Q, kPi, g, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.froudeTerm(p); }},
            {"friction term", [&](float y) { return ElongFrictionTerm(y, r, Q, kPi, K, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.frictionTerm(p); }},
            {"slope", [&](float y) { return ElongDxDy(y, r, Q, kPi, g, K, S0, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.dxdy(p); }},
            {"energy", [&](float y) { return ElongEnergy(y, r, Q, kPi, g, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.energy(p); }},
            {"momentum", [&](float y) { return ElongMomentum(y, r, kPi, Q, g, h); },
             [](ElongDepth& d, const ElongParams& p) { return d.momentum(p); }},
        };
        // h shifts the edges: r = 1.5 and h = 1 puts them at 0, 1.5, 2.5, 3 and 4.
        ExpectSameAsReference(p, quantities, Depths(r, h));
      }
    }
  }
}

// The shared sine and cosine come from one call where the compiler fuses the two; the single-quantity
// functions call them apart. Every float a half-angle can take, sampled.
TEST(SharedDepth, FusedSineAndCosineAreTheSeparateOnes) {
  // The bit patterns of non-negative floats, read as integers, rise in the same order as the
  // floats. Counting from one pattern to the other therefore walks from 0 to just above pi.
  const auto first = std::bit_cast<std::uint32_t>(0.0f), last = std::bit_cast<std::uint32_t>(3.1416f);
  int mismatches = 0;
  // About 11 million samples. The stride is odd, so the lowest bits of the mantissa vary from
  // sample to sample.
  for (std::uint32_t bits = first; bits <= last; bits += 97) {
    // Each use of a volatile is a separate read, so the compiler can neither compute the results
    // in advance nor merge the std::sin and std::cos below into one call, which would leave
    // nothing to compare.
    volatile double theta = std::bit_cast<float>(bits);
    double s, c;
    ::sincos(theta, &s, &c);
    // An exact comparison without tolerance: one differing last bit counts as a mismatch.
    if ((s != std::sin(theta) || c != std::cos(theta)) && ++mismatches <= 10)
      ADD_FAILURE() << "theta = " << theta;
  }
}

// ---------------------------------------------------------------------------------------------
// Whole runs: the drivers against the same stepping over the single-quantity functions

struct RefCirc {
  // These constants must agree with what CircProfile uses, or the two runs could differ for
  // reasons that have nothing to do with the section functions.
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  // The test fills this aggregate by position, so the order of the members is part of its use;
  // they are all floats, and a swap would go unnoticed by the compiler.
  float D, r, pi, Q, g, K, S0;
  double Ceiling() const { return D; }
  float Froude(float y) const { return CircFroudeTerm(y, r, Q, pi, g); }
  float Friction(float y) const { return CircFrictionTerm(y, r, Q, pi, K); }
  // Returns double, whereas RefU and RefElong return float. The return type decides whether the
  // slope is rounded before the stepping uses it, so changing it can change the rows.
  double DxDy(float y) const { return CircDxDy(y, r, Q, pi, g, K, S0); }
  float Energy(float y) const { return CircEnergy(y, r, Q, pi, g); }
  float Area(float y) const { return CircArea(y, r, pi); }
  float TopWidth(float y) const { return CircTopWidth(y, r); }
  double Momentum(float y) const { return CircMomentum(y, r, pi, Q, g); }
};

struct RefU {
  static constexpr GeometryFailure kFailure = GeometryFailure::Short;
  static constexpr bool kClosed = false;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  float r, pi, Q, g, K, S0;
  // An open section has no crown to limit the depth, so the limit is a fixed number, the same in
  // both unit systems.
  double Ceiling() const { return 100; }
  float Froude(float y) const { return UFroudeTerm(y, r, Q, pi, g); }
  float Friction(float y) const { return UFrictionTerm(y, r, Q, pi, K); }
  float DxDy(float y) const { return UDxDy(y, r, Q, pi, g, K, S0); }
  float Energy(float y) const { return UEnergy(y, r, Q, pi, g); }
  float Area(float y) const { return UArea(y, r, pi); }
  float TopWidth(float y) const { return UTopWidth(y, r); }
  double Momentum(float y) const { return UMomentum(y, r, pi, Q, g); }
};

struct RefElong {
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  // Kept in double: the test sets it to D + h with h a double, while the h below is the value
  // after F.
  double height;
  float r, pi, h, Q, g, K, S0;
  double Ceiling() const { return height; }
  float Froude(float y) const { return ElongFroudeTerm(y, r, Q, pi, g, h); }
  float Friction(float y) const { return ElongFrictionTerm(y, r, Q, pi, K, h); }
  float DxDy(float y) const { return ElongDxDy(y, r, Q, pi, g, K, S0, h); }
  float Energy(float y) const { return ElongEnergy(y, r, Q, pi, g, h); }
  float Area(float y) const { return ElongArea(y, r, pi, h); }
  float TopWidth(float y) const { return ElongTopWidth(y, r, h); }
  double Momentum(float y) const { return ElongMomentum(y, r, pi, Q, g, h); }
};

// Plain == would accept 0.0 for -0.0 and reject two identical NaNs.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The ASSERT lines return from this helper alone, so the callers ask HasFailure() afterwards to
// stop their own loops.
void ExpectSameRun(const ProfileResult& got, const ProfileResult& want) {
  EXPECT_EQ(got.failure, want.failure);
  EXPECT_EQ(got.hasNormalDepth, want.hasNormalDepth);
  // Must hold before the loop, which indexes both label arrays by got's count.
  ASSERT_EQ(got.labelCount, want.labelCount);
  for (int i = 0; i < got.labelCount; ++i) {
    EXPECT_TRUE(SameBits(got.labels[i], want.labels[i])) << "label " << i;
  }
  EXPECT_EQ(got.control, want.control);
  // Guards the dereference of want's optional below.
  ASSERT_EQ(got.controlDepthUsed.has_value(), want.controlDepthUsed.has_value());
  if (got.controlDepthUsed) {
    EXPECT_TRUE(SameBits(*got.controlDepthUsed, *want.controlDepthUsed));
  }
  ASSERT_EQ(got.rowCount, want.rowCount);
  // Compares the bytes of the used rows, so signed zeros and NaNs count too. The length comes from
  // got, which is why the row counts are asserted first.
  EXPECT_EQ(std::memcmp(got.rows.data(), want.rows.data(), sizeof(ProfileRow) * got.rowCount), 0);
}

struct RunCase {
  UnitSystem units;
  // D is the full diameter; the reference runs halve it to get r.
  float length, D, S0, Q, controlDepth;
};

// Mild, steep, horizontal and adverse slopes; small to pipe-filling discharges; every kind of control
// depth including one above the top; a length that ends inside the first pair of steps.
std::vector<RunCase> RunCases() {
  // The loops below give 2 * 3 * 4 * 5 * 5 * 5 = 3000 runs. The control depth scales with D: 1.3
  // at D = 3 gives 3.9, and at D = -3 it gives -3.9.
  std::vector<RunCase> runs;
  for (UnitSystem units : {UnitSystem::English, UnitSystem::SI})
    for (float length : {500.0f, 3.0f, 1e5f})
      for (float D : {0.5f, 3.0f, 6.5f, -3.0f})
        for (float S0 : {0.0001f, 0.001f, 0.05f, 0.0f, -0.001f})
          for (float Q : {0.2f, 5.0f, 20.0f, 60.0f, 300.0f})
            for (float control : {0.0f, 0.1f, 0.45f, 0.8f, 1.3f}) runs.push_back({units, length, D, S0, Q, control * D});
  return runs;
}

std::string Describe(const RunCase& c) {
  return "units " + std::to_string(static_cast<int>(c.units)) + ", length " + std::to_string(c.length) + ", D " +
         std::to_string(c.D) + ", S0 " + std::to_string(c.S0) + ", Q " + std::to_string(c.Q) + ", control " +
         std::to_string(c.controlDepth);
}

constexpr float kN = 0.013f;

TEST(SharedDepthDrivers, CircularRunsAreTheSingleQuantityRuns) {
  for (const RunCase& c : RunCases()) {
    SCOPED_TRACE(Describe(c));
    // Each run gets its own copy, because a driver may change the control depth it is handed; the
    // values left behind are compared too.
    float cdGot = c.controlDepth, cdWant = c.controlDepth;
    const ProfileResult got = CircProfile(c.units, c.length, c.D, kN, c.S0, c.Q, cdGot);
    // The lambda receives the constants of the chosen unit system, so g and K reach the reference
    // the same way for English and SI runs.
    const ProfileResult want = RunProfile<RefCirc>(c.units, c.length, kN, c.S0, cdWant, [&](UnitConstants u) {
      return RefCirc{c.D, F(0.5 * c.D), kPi, c.Q, u.g, u.K, c.S0};
    });
    ExpectSameRun(got, want);
    EXPECT_TRUE(SameBits(cdGot, cdWant));
    // Ends at the first run that differs; the scoped trace names it. Thousands of further reports
    // would hide it.
    if (HasFailure()) return;
  }
}

TEST(SharedDepthDrivers, UShapedRunsAreTheSingleQuantityRuns) {
  for (const RunCase& c : RunCases()) {
    SCOPED_TRACE(Describe(c));
    float cdGot = c.controlDepth, cdWant = c.controlDepth;
    const ProfileResult got = UProfile(c.units, c.length, c.D, kN, c.S0, c.Q, cdGot);
    // RefU has no D member, so its list starts with the radius; otherwise the set-up is that of
    // the circular test.
    const ProfileResult want = RunProfile<RefU>(c.units, c.length, kN, c.S0, cdWant, [&](UnitConstants u) {
      return RefU{F(0.5 * c.D), kPi, c.Q, u.g, u.K, c.S0};
    });
    ExpectSameRun(got, want);
    EXPECT_TRUE(SameBits(cdGot, cdWant));
    if (HasFailure()) return;
  }
}

// Four values of h over 3000 cases make 12000 runs. D = 0.5 with h = -0.5 gives a section of
// height zero.
TEST(SharedDepthDrivers, ElongatedRunsAreTheSingleQuantityRuns) {
  for (double h : {0.0, 1.0, 2.5, -0.5}) {
    for (const RunCase& c : RunCases()) {
      SCOPED_TRACE(Describe(c) + ", h " + std::to_string(h));
      float cdGot = c.controlDepth, cdWant = c.controlDepth;
      const ProfileResult got = ElongProfile(c.units, c.length, c.D, kN, c.S0, c.Q, cdGot, h);
      const ProfileResult want = RunProfile<RefElong>(c.units, c.length, kN, c.S0, cdWant, [&](UnitConstants u) {
        // c.D + h is a double sum. Rounding it to float first could move the ceiling and with it
        // the last steps.
        return RefElong{c.D + h, F(0.5 * c.D), kPi, F(h), c.Q, u.g, u.K, c.S0};
      });
      ExpectSameRun(got, want);
      EXPECT_TRUE(SameBits(cdGot, cdWant));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace corvane
