#include "engine/profile.h"

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/section.h"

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

struct CircSection {
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  float D, r, pi, Q, g, K, S0;

  double Ceiling() const { return D; }
  float Froude(float y) const { return CircFroudeTerm(y, r, Q, pi, g); }
  float Friction(float y) const { return CircFrictionTerm(y, r, Q, pi, K); }
  double DxDy(float y) const { return CircDxDy(y, r, Q, pi, g, K, S0); }
  float Energy(float y) const { return CircEnergy(y, r, Q, pi, g); }
  float Area(float y) const { return CircArea(y, r, pi); }
  float TopWidth(float y) const { return CircTopWidth(y, r); }
  double Momentum(float y) const { return CircMomentum(y, r, pi, Q, g); }
};

struct USection {
  static constexpr GeometryFailure kFailure = GeometryFailure::Short;
  static constexpr bool kClosed = false;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  float r, pi, Q, g, K, S0;

  double Ceiling() const { return 100; }
  float Froude(float y) const { return UFroudeTerm(y, r, Q, pi, g); }
  float Friction(float y) const { return UFrictionTerm(y, r, Q, pi, K); }
  float DxDy(float y) const { return UDxDy(y, r, Q, pi, g, K, S0); }
  float Energy(float y) const { return UEnergy(y, r, Q, pi, g); }
  float Area(float y) const { return UArea(y, r, pi); }
  float TopWidth(float y) const { return UTopWidth(y, r); }
  double Momentum(float y) const { return UMomentum(y, r, pi, Q, g); }
};

struct ElongSection {
  static constexpr GeometryFailure kFailure = GeometryFailure::Long;
  static constexpr bool kClosed = true;
  static constexpr ExactZero kNormalAtZero = ExactZero::Stops;
  double height;  // D + h with the wall height in double, as the problem holds it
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

constexpr double kPi = 3.141593;

// Depth steps per run; the steep channel with an upstream control takes twice as many.
constexpr int kSteps = 30;
constexpr int kSteepSteps = 60;

template <class Section>
float CapAtHeight(const Section& s, float y) {
  if constexpr (Section::kClosed) {
    if (y > s.Ceiling()) return F(s.Ceiling());
  }
  return y;
}

// All seven values are computed before the row is written, so a failure inside a row leaves none
// of it behind.
template <class Section>
void AddRow(ProfileResult& result, const Section& s, float x, float y, float E) {
  const float A = s.Area(y);
  const ProfileRow row{x, y, E, A, F(Div(s.Q, A)), F(s.TopWidth(y)), F(s.Momentum(y))};
  result.rows[result.rowCount++] = row;
}

// The first stage of every run: the two searches, the control-depth default between them, and the
// four depth labels. A rating curve runs this stage alone, so its depths are a compute's depths.
template <class Section>
void SolveDepths(ProfileResult& result, const Section& s, float& controlDepth, float& yc, float& yn) {
  const float H = F(s.Ceiling());
  yc = Bisect(H, [&s](float y) { return s.Froude(y); });

  if (controlDepth == 0) controlDepth = yc;

  if (s.S0 <= 0) {
    // Not a depth of the channel: it only places the normal depth far above the critical one.
    yn = F(3.0 * yc);
    result.hasNormalDepth = false;
    result.labelCount = 2;
  } else {
    yn = Bisect(H, [&s](float y) { return s.Friction(y); }, Section::kNormalAtZero);
    result.labels[result.labelCount++] = yn;
    result.labels[result.labelCount++] = s.Area(yn);
  }
  result.labels[result.labelCount++] = yc;
  result.labels[result.labelCount++] = s.Area(yc);
}

template <class Section>
void TraceProfile(ProfileResult& result, const Section& s, float XL, float& controlDepth) {
  float yc, yn;
  SolveDepths(result, s, controlDepth, yc, yn);
  const float yCtl = controlDepth;

  // Towards the critical depth, or to 99.8 per cent of the way to the normal depth, which the
  // surface only reaches at an infinite distance.
  float d;
  int N = kSteps;
  float dy;
  if (yn >= yc) {
    if (yCtl < yc) {
      result.control = ControlLocation::Upstream;
      d = 1;
      dy = F(Div(yc - yCtl, kSteps));
    } else {
      result.control = ControlLocation::Downstream;
      d = -1;
      dy = F(Div((yCtl - yn) * 0.998, kSteps));
    }
  } else if (yCtl > yc) {
    result.control = ControlLocation::Downstream;
    d = -1;
    dy = F(Div(yCtl - yc, kSteps));
  } else {
    result.control = ControlLocation::Upstream;
    d = 1;
    N = kSteepSteps;
    dy = F(Div((yn - yCtl) * 0.998, kSteepSteps));
  }
  result.controlDepthUsed = yCtl;

  float x = 0;
  float y = yCtl;
  float E = s.Energy(y);
  AddRow(result, s, x, y, E);

  for (int i = 1; i <= N; i += 2) {
    // Depths are always taken from the control depth; the step is never accumulated.
    const float y2 = CapAtHeight(s, F(yCtl + (d * dy) * (i + 1)));
    const float ym = F(yCtl + (d * i) * dy);
    // Simpson's rule over the pair of steps. dy rather than d * dy multiplies the sum, so dx is
    // positive whenever the depths move the way the flow requires. The bracket is float for the
    // float-valued slopes and double for the circular one.
    const auto fy = s.DxDy(y);
    const auto fy2 = s.DxDy(y2);
    const auto fym = s.DxDy(ym);
    const float dx = F(Div(dy * ((fy + fy2) + 4 * fym), 3));
    x = F(x + dx);
    if (x > XL) {
      // Back along the last pair of steps to exactly the channel length.
      y = CapAtHeight(s, F(y2 - Div(((d * 2) * dy) * (x - XL), dx)));
      E = s.Energy(y);
      AddRow(result, s, XL, y, E);
      return;
    }
    y = y2;
    E = s.Energy(y);
    if (i == N - 1 && x < 0) x = XL;
    AddRow(result, s, x, y, E);
  }
}

template <class Section, class MakeSection>
ProfileResult RunProfile(UnitSystem units, float XL, float n, float S0, float& controlDepth,
                         MakeSection make) {
  ProfileResult result;
  try {
    const Section s = make(MakeUnitConstants(units, n, S0));
    TraceProfile(result, s, XL, controlDepth);
  } catch (const ArithmeticError&) {
    result.failure = Section::kFailure;
  }
  return result;
}

template <class Section, class MakeSection>
ProfileResult RunDepths(UnitSystem units, float n, float S0, MakeSection make) {
  ProfileResult result;
  float controlDepth = 0, yc, yn;
  try {
    const Section s = make(MakeUnitConstants(units, n, S0));
    SolveDepths(result, s, controlDepth, yc, yn);
  } catch (const ArithmeticError&) {
    result.failure = Section::kFailure;
  }
  return result;
}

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
