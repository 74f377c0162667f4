// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/profile.h"

#include <algorithm>

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/profiletrace.h"
#include "engine/section.h"
#include "engine/sectiondepth.h"
#include "messages/catalogue.h"

namespace corvane {

namespace {

// Each shape is a set of section functions bound to one run's parameters, plus its search ceiling
// and whether the depth is capped at the top of a closed section.

struct TrapSection {
  static constexpr GeometryFailure kFailure = GeometryFailure::Short;
  static constexpr bool kClosed = false;
  static constexpr ExactZero kNormalAtZero = ExactZero::MovesLower;
  float b, m, Q, g, K, S0;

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
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  float D;
  DepthCache<CircDepth> depths;

  CircSection(float D_, float r_, float pi_, float Q_, float g_, float K_, float S0_)
      : CircParams(r_, pi_, Q_, g_, K_, S0_), D(D_) {}
  double Ceiling() const { return D; }
  float Froude(float y) { return depths.at(y).froudeTerm(*this); }
  float Friction(float y) { return depths.at(y).frictionTerm(*this); }
  double DxDy(float y) { return depths.at(y).dxdy(*this); }
  float Energy(float y) { return depths.at(y).energy(*this); }
  float Area(float y) { return depths.at(y).area(*this); }
  float TopWidth(float y) { return depths.at(y).topWidth(*this); }
  double Momentum(float y) { return depths.at(y).momentum(*this); }
};

struct USection : UParams {
  static constexpr GeometryFailure kFailure = GeometryFailure::Short;
  static constexpr bool kClosed = false;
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
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  double height;  // D + h with the wall height in double, as the problem holds it
  DepthCache<ElongDepth> depths;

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

constexpr double kPi = 3.141593;

}  // namespace

ProfileResult TrapProfile(UnitSystem units, float length, float b, float n, float S0, float Q,
                          float& controlDepth, float m) {
  return RunProfile<TrapSection>(units, length, n, S0, controlDepth, [&](UnitConstants c) {
    return TrapSection{b, m, Q, c.g, c.K, S0};
  });
}

ProfileResult CircProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                          float& controlDepth) {
  return RunProfile<CircSection>(units, length, n, S0, controlDepth, [&](UnitConstants c) {
    return CircSection{D, F(0.5 * D), F(kPi), Q, c.g, c.K, S0};
  });
}

ProfileResult UProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                       float& controlDepth) {
  return RunProfile<USection>(units, length, n, S0, controlDepth, [&](UnitConstants c) {
    return USection{F(0.5 * D), F(kPi), Q, c.g, c.K, S0};
  });
}

ProfileResult ElongProfile(UnitSystem units, float length, float D, float n, float S0, float Q,
                           float& controlDepth, double h) {
  return RunProfile<ElongSection>(units, length, n, S0, controlDepth, [&](UnitConstants c) {
    // The section functions take the wall height as a float; an out-of-range height fails here.
    return ElongSection{D + h, F(0.5 * D), F(kPi), F(h), Q, c.g, c.K, S0};
  });
}

ProfileResult ChannelProfile(ChannelProblem& p) {
  switch (p.channelType.value_or(ChannelType::Trapezoidal)) {
    case ChannelType::Trapezoidal:
      return TrapProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge, p.controlDepth,
                         p.sideSlope);
    case ChannelType::Circular:
      return CircProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge, p.controlDepth);
    case ChannelType::UShaped:
      return UProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge, p.controlDepth);
    case ChannelType::Elongated:
      return ElongProfile(p.units, p.length, p.width, p.manningN, p.invertSlope, p.discharge, p.controlDepth,
                          p.sideHeight);
  }
  return {};
}

ComputedProfile ProfileOfRun(const ChannelProblem& problem, const ProfileResult& run) {
  ComputedProfile profile;
  profile.problem = problem;
  for (int i = 0; i < run.labelCount && i < 4; ++i)
    if (run.hasNormalDepth || i >= 2) profile.depths[i] = run.labels[i];
  profile.control = run.control;
  profile.rows.assign(run.rows.begin(), run.rows.begin() + std::min(run.rowCount, kMaxProfileRows));
  profile.failure = run.failure;
  if (run.failure == GeometryFailure::Short) profile.messages.push_back(CatalogueMessage(MessageId::GeometryShort));
  if (run.failure == GeometryFailure::Long) profile.messages.push_back(CatalogueMessage(MessageId::GeometryLong));
  return profile;
}

ProfileResult ChannelDepths(const ChannelProblem& p) {
  const float n = p.manningN, S0 = p.invertSlope, Q = p.discharge, D = p.width;
  switch (p.channelType.value_or(ChannelType::Trapezoidal)) {
    case ChannelType::Trapezoidal:
      return RunDepths<TrapSection>(p.units, n, S0, [&](UnitConstants c) {
        return TrapSection{D, p.sideSlope, Q, c.g, c.K, S0};
      });
    case ChannelType::Circular:
      return RunDepths<CircSection>(p.units, n, S0, [&](UnitConstants c) {
        return CircSection{D, F(0.5 * D), F(kPi), Q, c.g, c.K, S0};
      });
    case ChannelType::UShaped:
      return RunDepths<USection>(p.units, n, S0, [&](UnitConstants c) {
        return USection{F(0.5 * D), F(kPi), Q, c.g, c.K, S0};
      });
    case ChannelType::Elongated:
      return RunDepths<ElongSection>(p.units, n, S0, [&](UnitConstants c) {
        return ElongSection{D + p.sideHeight, F(0.5 * D), F(kPi), F(p.sideHeight), Q, c.g, c.K, S0};
      });
  }
  return {};
}

}  // namespace corvane
