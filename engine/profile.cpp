// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/profile.h"

#include <algorithm>

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/format.h"
#include "engine/fp.h"
#include "engine/profiletrace.h"
#include "engine/section.h"
#include "engine/sectiondepth.h"
#include "engine/shape.h"
#include "messages/catalogue.h"

namespace corvane {

namespace {

// Each shape is a set of section functions bound to one run's parameters, plus its search ceiling
// and whether the depth is capped at the top of a closed section.

struct TrapSection {
  static constexpr GeometryFailure kFailure = FailureOf(ChannelType::Trapezoidal);
  static constexpr bool kClosed = IsClosed(ChannelType::Trapezoidal);
  static constexpr ExactZero kNormalAtZero = ExactZero::MovesLower;
  // Bind fills these by position, and since all six are floats a swapped pair would still compile.
  // Keep this order in step with the braces in DriverSection<Trapezoid>.
  float b, m, Q, g, K, S0;

  // An open section has no crown to bound the depth search, so the ceiling is a fixed number in
  // the problem's own length unit, the same 100 for feet and metres.
  double Ceiling() const { return 100; }
  float Froude(float y) const { return TrapFroudeTerm(y, b, m, Q, g); }
  float Friction(float y) const { return TrapFrictionTerm(y, b, m, Q, K); }
  float DxDy(float y) const { return TrapDxDy(y, b, m, Q, g, K, S0); }
  float Energy(float y) const { return TrapEnergy(y, b, m, Q, g); }
  float Area(float y) const { return TrapArea(y, b, m); }
  double TopWidth(float y) const { return TrapTopWidth(y, b, m); }
  float Momentum(float y) const { return TrapMomentum(y, b, m, Q, g); }
};

// The round shapes keep their last few depths: each depth's half-angle, sine, cosine and area are
// computed once and shared by every quantity asked of it.

struct CircSection : CircParams {
  static constexpr GeometryFailure kFailure = FailureOf(ChannelType::Circular);
  static constexpr bool kClosed = IsClosed(ChannelType::Circular);
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  float D;
  // Entries are looked up by depth alone, so the parameters in CircParams must stay as they were
  // bound. Changing r or pi afterwards would leave cached areas that belong to another section.
  DepthCache<CircDepth> depths;

  CircSection(float D_, float r_, float pi_, float Q_, float g_, float K_, float S0_)
      : CircParams(r_, pi_, Q_, g_, K_, S0_), D(D_) {}
  double Ceiling() const { return D; }
  // Not const, unlike the trapezoid's methods, because a lookup may change the cache. Code that
  // evaluates a round section therefore needs a mutable object, and two threads must not share
  // one.
  float Froude(float y) { return depths.at(y).froudeTerm(*this); }
  float Friction(float y) { return depths.at(y).frictionTerm(*this); }
  // Returned in double, as CircDxDy is, while the other three shapes round dx/dy to float.
  // Narrowing the return type here would alter the integrated stations.
  double DxDy(float y) { return depths.at(y).dxdy(*this); }
  float Energy(float y) { return depths.at(y).energy(*this); }
  float Area(float y) { return depths.at(y).area(*this); }
  float TopWidth(float y) { return depths.at(y).topWidth(*this); }
  double Momentum(float y) { return depths.at(y).momentum(*this); }
};

// The semicircle's radius comes in through UParams. The full width is not kept, because the
// ceiling of this open shape does not depend on it.
struct USection : UParams {
  static constexpr GeometryFailure kFailure = FailureOf(ChannelType::UShaped);
  static constexpr bool kClosed = IsClosed(ChannelType::UShaped);
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  DepthCache<UDepth> depths;

  using UParams::UParams;
  double Ceiling() const { return 100; }
  float Froude(float y) { return depths.at(y).froudeTerm(*this); }
  float Friction(float y) { return depths.at(y).frictionTerm(*this); }
  float DxDy(float y) { return depths.at(y).dxdy(*this); }
  float Energy(float y) { return depths.at(y).energy(*this); }
  float Area(float y) { return depths.at(y).area(*this); }
  float TopWidth(float y) { return depths.at(y).topWidth(*this); }
  double Momentum(float y) { return depths.at(y).momentum(*this); }
};

struct ElongSection : ElongParams {
  static constexpr GeometryFailure kFailure = FailureOf(ChannelType::Elongated);
  static constexpr bool kClosed = IsClosed(ChannelType::Elongated);
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  double height;  // D + h with the wall height in double, as the problem holds it
  DepthCache<ElongDepth> depths;

  // height_ goes only to the ceiling, while the base receives the wall height as a float. With
  // width 4 and side height 0.1 the ceiling is the double sum 4.1, but the section functions work
  // with 0.1 rounded to float.
  ElongSection(double height_, float r_, float pi_, float h_, float Q_, float g_, float K_, float S0_)
      : ElongParams(r_, pi_, h_, Q_, g_, K_, S0_), height(height_) {}
  double Ceiling() const { return height; }
  float Froude(float y) { return depths.at(y).froudeTerm(*this); }
  float Friction(float y) { return depths.at(y).frictionTerm(*this); }
  float DxDy(float y) { return depths.at(y).dxdy(*this); }
  float Energy(float y) { return depths.at(y).energy(*this); }
  float Area(float y) { return depths.at(y).area(*this); }
  float TopWidth(float y) { return depths.at(y).topWidth(*this); }
  double Momentum(float y) { return depths.at(y).momentum(*this); }
};

// The box's functions are its section type's own; its searches end at the crown, as a pipe's do.
struct BoxSection {
  static constexpr GeometryFailure kFailure = FailureOf(ChannelType::Box);
  static constexpr bool kClosed = IsClosed(ChannelType::Box);
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  BoxConduit box;
  SectionFlow flow;
  float Q, S0;

  double Ceiling() const { return box.D; }
  float Froude(float y) const { return box.FroudeTerm(y, flow); }
  float Friction(float y) const { return box.FrictionTerm(y, flow); }
  float DxDy(float y) const { return F(box.DxDy(y, flow)); }
  float Energy(float y) const { return box.Energy(y, flow); }
  float Area(float y) const { return box.Area(y, flow); }
  double TopWidth(float y) const { return box.TopWidth(y, flow); }
  double Momentum(float y) const { return box.Momentum(y, flow); }
};

// Stored through F this becomes 3.14159298, one float step above the float nearest to pi
// (3.14159274). A more exact constant would shift the last digits of every round section's
// results.
constexpr double kPi = 3.141593;

// Each shape's section as the drivers evaluate it, bound to one run's parameters.
template <class Shape>
struct DriverSection;
// The primary template is only declared, so a shape without its own Bind fails to compile in
// ChannelProfile and ChannelDepths instead of running with the wrong section.
template <>
struct DriverSection<Trapezoid> {
  static TrapSection Bind(const ChannelProblem& p, UnitConstants c) {
    return TrapSection{p.width, p.sideSlope, p.discharge, c.g, c.K, p.invertSlope};
  }
};
template <>
struct DriverSection<Circle> {
  // For the round shapes the problem's width is the diameter: width 4 binds r = 2. The halving is
  // done in double, and F throws if the result is not a finite float.
  static CircSection Bind(const ChannelProblem& p, UnitConstants c) {
    return CircSection{p.width, F(0.5 * p.width), F(kPi), p.discharge, c.g, c.K, p.invertSlope};
  }
};
template <>
struct DriverSection<UShape> {
  static USection Bind(const ChannelProblem& p, UnitConstants c) {
    return USection{F(0.5 * p.width), F(kPi), p.discharge, c.g, c.K, p.invertSlope};
  }
};
template <>
struct DriverSection<ElongatedCircle> {
  // The section functions take the wall height as a float; an out-of-range height fails here.
  static ElongSection Bind(const ChannelProblem& p, UnitConstants c) {
    return ElongSection{p.width + p.sideHeight, F(0.5 * p.width), F(kPi), F(p.sideHeight), p.discharge, c.g, c.K,
                        p.invertSlope};
  }
};

template <>
struct DriverSection<BoxConduit> {
  static BoxSection Bind(const ChannelProblem& p, UnitConstants c) {
    return BoxSection{BoxConduit::Of(p), {F(kPi), p.discharge, c.g, c.K, p.invertSlope}, p.discharge, p.invertSlope};
  }
};

ChannelProblem DriverProblem(ChannelType type, UnitSystem units, float length, float D, float n, float S0, float Q,
                             float controlDepth) {
  // sideSlope and sideHeight keep their defaults here. The trapezoidal and elongated wrappers set
  // the one they need before the run starts.
  ChannelProblem p;
  p.units = units;
  p.channelType = type;
  p.length = length;
  p.discharge = Q;
  p.width = D;
  p.manningN = n;
  p.invertSlope = S0;
  p.controlDepth = controlDepth;
  return p;
}

ProfileResult RunDriver(ChannelProblem& p, float& controlDepth) {
  ProfileResult result = ChannelProfile(p);
  // The run works on the local problem's control depth, so it is copied back for the caller. If
  // ChannelProfile throws, the caller's value stays as it was.
  controlDepth = p.controlDepth;
  return result;
}

}  // namespace

ProfileResult TrapProfile(UnitSystem units, float length, float b, float n, float S0, float Q,
                          float& controlDepth, float m) {
  ChannelProblem p = DriverProblem(ChannelType::Trapezoidal, units, length, b, n, S0, Q, controlDepth);
  p.sideSlope = m;
  return RunDriver(p, controlDepth);
}

ProfileResult CircProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                          float& controlDepth) {
  ChannelProblem p = DriverProblem(ChannelType::Circular, units, length, D, n, S0, Q, controlDepth);
  return RunDriver(p, controlDepth);
}

ProfileResult UProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                       float& controlDepth) {
  ChannelProblem p = DriverProblem(ChannelType::UShaped, units, length, D, n, S0, Q, controlDepth);
  return RunDriver(p, controlDepth);
}

ProfileResult ElongProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                           float& controlDepth, double h) {
  ChannelProblem p = DriverProblem(ChannelType::Elongated, units, length, D, n, S0, Q, controlDepth);
  // The height stays in double up to this point, since Bind needs the unrounded value for the
  // ceiling.
  p.sideHeight = h;
  return RunDriver(p, controlDepth);
}

ProfileResult ChannelProfile(ChannelProblem& p) {
  // A problem without a channel type is run as a trapezoid. The visitor passes the shape only as a
  // type tag, which selects the matching DriverSection.
  return VisitShape(p.channelType.value_or(ChannelType::Trapezoidal), [&]<class Shape>(std::type_identity<Shape>) {
    using Driver = DriverSection<Shape>;
    // decltype names the section type without calling Bind. The real call waits in the lambda
    // until RunProfile supplies g and K, so an ArithmeticError from F in Bind arises inside
    // RunProfile.
    return RunProfile<decltype(Driver::Bind(p, {}))>(p.units, p.length, p.manningN, p.invertSlope, p.controlDepth,
                                                     [&](UnitConstants c) { return Driver::Bind(p, c); });
  });
}

ComputedProfile ProfileOfRun(const ChannelProblem& problem, const ProfileResult& run) {
  ComputedProfile profile;
  profile.problem = problem;
  // Without a normal depth, entries 0 and 1 stay unset. With labelCount 4, only the critical depth
  // and area at 2 and 3 are then copied.
  for (int i = 0; i < run.labelCount && i < 4; ++i)
    if (run.hasNormalDepth || i >= 2) profile.depths[i] = run.labels[i];
  profile.control = run.control;
  // Rows are copied whatever the failure, so a run that stopped early keeps those it had finished.
  // No more than kMaxProfileRows are taken, even if rowCount is larger.
  profile.rows.assign(run.rows.begin(), run.rows.begin() + std::min(run.rowCount, kMaxProfileRows));
  profile.failure = run.failure;
  if (run.failure == GeometryFailure::Short) profile.messages.push_back(CatalogueMessage(MessageId::GeometryShort));
  if (run.failure == GeometryFailure::Long) profile.messages.push_back(CatalogueMessage(MessageId::GeometryLong));
  return profile;
}

// Needs neither length nor control depth and leaves the problem unchanged. LocateJump reads the
// critical depth from labels[2] and refuses the channel if fewer than four labels were set.
ProfileResult ChannelDepths(const ChannelProblem& p) {
  return VisitShape(p.channelType.value_or(ChannelType::Trapezoidal), [&]<class Shape>(std::type_identity<Shape>) {
    using Driver = DriverSection<Shape>;
    return RunDepths<decltype(Driver::Bind(p, {}))>(p.units, p.manningN, p.invertSlope,
                                                    [&](UnitConstants c) { return Driver::Bind(p, c); });
  });
}

std::string DepthLabelText(const ProfileResult& result, int i) {
  // The range test comes first, so a label the run never reached is empty even when there is no
  // normal depth. With labelCount 0, label 0 gives "" and not "----".
  if (i < 0 || i >= result.labelCount || i >= 4) return {};
  const bool absent = !result.hasNormalDepth && i < 2;
  return absent ? "----" : FormatFixed2(result.labels[i]);
}

}  // namespace corvane
