// SPDX-License-Identifier: GPL-3.0-or-later
// The stepping of one profile run, shared by the four drivers.
//
// A Section is one shape bound to one run's parameters: its search ceiling (Ceiling), whether the
// depth is capped at the top of a closed section (kClosed), what an exact zero does to the normal
// depth search (kNormalAtZero), the wording of its failure (kFailure), Q and S0, and the residuals,
// slope, energy, area, top width and momentum as functions of depth.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/depth.h"
#include "engine/fp.h"
#include "engine/records.h"

namespace corvane {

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
void AddProfileRow(ProfileResult& result, Section& s, float x, float y, float E) {
  const float A = s.Area(y);
  const ProfileRow row{x, y, E, A, F(Div(s.Q, A)), F(s.TopWidth(y)), F(s.Momentum(y))};
  result.rows[result.rowCount++] = row;
}

// A closed section's searches end at its crown; an open one's go on above the ceiling when the
// depth lies there.
template <class Section, class Residual>
float SearchDepth(float H, Residual&& residual, ExactZero atZero = ExactZero::Stops) {
  if constexpr (Section::kClosed) return Bisect(H, residual, atZero);
  else return BisectOpen(H, residual, atZero);
}

// The first stage of every run: the two searches, the control-depth default between them, and the
// four depth labels. A rating curve runs this stage alone, so its depths are a compute's depths.
template <class Section>
void SolveDepths(ProfileResult& result, Section& s, float& controlDepth, float& yc, float& yn) {
  const float H = F(s.Ceiling());
  yc = SearchDepth<Section>(H, [&s](float y) { return s.Froude(y); });

  if (controlDepth == 0) controlDepth = yc;

  if (s.S0 <= 0) {
    // Not a depth of the channel: it only places the normal depth far above the critical one.
    yn = F(3.0 * yc);
    result.hasNormalDepth = false;
    result.labelCount = 2;
  } else {
    yn = SearchDepth<Section>(H, [&s](float y) { return s.Friction(y); }, Section::kNormalAtZero);
    result.labels[result.labelCount++] = yn;
    result.labels[result.labelCount++] = s.Area(yn);
  }
  result.labels[result.labelCount++] = yc;
  result.labels[result.labelCount++] = s.Area(yc);
}

struct StepPair {
  float y2;  // the depth two steps on
  float dx;  // the distance they cover
};

// Pass i of a run (i = 1, 3, 5, ...) from depth y. Depths are always taken from the control depth;
// the step is never accumulated.
template <class Section>
StepPair TakeStepPair(Section& s, float yCtl, float d, float dy, float y, int i) {
  const float y2 = CapAtHeight(s, F(yCtl + (d * dy) * (i + 1)));
  const float ym = F(yCtl + (d * i) * dy);
  // Simpson's rule over the pair of steps. dy rather than d * dy multiplies the sum, so dx is
  // positive whenever the depths move the way the flow requires. The bracket is float for the
  // float-valued slopes and double for the circular one.
  const auto fy = s.DxDy(y);
  const auto fy2 = s.DxDy(y2);
  const auto fym = s.DxDy(ym);
  return {y2, F(Div(dy * ((fy + fy2) + 4 * fym), 3))};
}

// The distance over which the surface of an adverse channel, traced upstream from its downstream
// control, goes from depth a to depth b (d = -1: depths rising upstream): dx/dy integrated by
// Simpson's rule on 2, 4, 8 ... panels until the distance changes less than 1e-6 of itself. Its
// depth changes fastest where a single Simpson step is too coarse.
inline constexpr int kMaxPanelDoublings = 16;
inline constexpr double kDistanceTolerance = 1e-6;

template <class Section>
double ConvergedDistance(Section& s, float d, double a, double b) {
  const auto f = [&s](double y) { return static_cast<double>(s.DxDy(F(y))); };
  const double ends = f(a) + f(b);
  double h = 0.5 * (b - a);
  double inner = 0;            // the points of the coarser rules, each weighed 2
  double odd = f(a + h);       // the new points of this rule, each weighed 4
  double sum = h / 3 * (ends + 4 * odd);
  for (int level = 0, n = 2; level < kMaxPanelDoublings; ++level) {
    inner += odd;
    n *= 2;
    h *= 0.5;
    odd = 0;
    for (int k = 1; k < n; k += 2) odd += f(a + k * h);
    const double finer = h / 3 * (ends + 2 * inner + 4 * odd);
    const bool converged = std::fabs(finer - sum) <= kDistanceTolerance * std::fabs(finer);
    sum = finer;
    if (converged) break;
  }
  return d * sum;
}

// A pair of steps of such a run: the same depths as TakeStepPair, the distance converged. The
// slope at the middle depth is still taken first, so that a pair leaving a conduit's section fails
// exactly where TakeStepPair does.
template <class Section>
StepPair ConvergedStepPair(Section& s, float yCtl, float d, float dy, float y, int i) {
  const float y2 = CapAtHeight(s, F(yCtl + (d * dy) * (i + 1)));
  const float ym = F(yCtl + (d * i) * dy);
  s.DxDy(y);
  s.DxDy(y2);
  s.DxDy(ym);
  return {y2, F(ConvergedDistance(s, d, y, y2))};
}

// The depth between y and y2 at which the converged distance from y is `remaining`: bisection on
// the depth until neighbouring floats.
template <class Section>
float ConvergedDepthAt(Section& s, float d, float y, float y2, double remaining) {
  float lo = y, hi = y2;
  for (int pass = 0; pass < kBisectionPasses; ++pass) {
    const float mid = F(0.5 * (static_cast<double>(lo) + hi));
    if (mid == lo || mid == hi) break;
    (ConvergedDistance(s, d, y, mid) < remaining ? lo : hi) = mid;
  }
  return hi;
}

// The distances the last two of the N / 2 passes from the control end at, as the run itself
// would step them.
struct LastPasses {
  float before, last;
};

template <class Section>
LastPasses RunDistances(Section& s, float yCtl, float d, float dy, int N) {
  LastPasses out{0, 0};
  float y = yCtl;
  for (int i = 1; i <= N; i += 2) {
    const StepPair pair = ConvergedStepPair(s, yCtl, d, dy, y, i);
    out.before = out.last;
    out.last = F(out.last + pair.dx);
    y = pair.y2;
  }
  return out;
}

// The step of an adverse channel traced upstream from a downstream control (d = -1). Going
// upstream its surface rises without bound, so no depth stands in for a normal one: the step is
// one with which the run's own passes reach the channel length in the last pass. A conduit that
// would fill first is stepped to its crown two steps before the last, so that the next step
// leaves the section and ends the run there.
template <class Section>
float AdverseDownstreamStep(Section& s, float yCtl, float yc, float S0, float XL) {
  const auto step = [](double rise) { return F(Div(-rise, kSteps)); };
  const auto passes = [&](double rise) { return RunDistances(s, yCtl, -1.0f, step(rise), kSteps); };
  // Over a rise R the surface covers less than R / |S0|, and little more once it is deep.
  double lo = 0, hi = std::max(static_cast<double>(yc), -2.0 * S0 * XL);
  if constexpr (Section::kClosed) {
    const double room = F(s.Ceiling()) - static_cast<double>(yCtl);
    if (!(room > 0)) return step(yc);  // the first row is already at or above the crown
    bool reachesBelowCrown = false;
    try {
      reachesBelowCrown = passes(room).last > XL;
    } catch (const ArithmeticError&) {
      // The crown itself is outside an elongated section's arithmetic: it fills there.
    }
    if (!reachesBelowCrown) return F(Div(-room, kSteps - 2));
    hi = room;
  } else {
    while (!(passes(hi).last > XL)) {
      lo = hi;
      hi = 2 * hi;  // beyond the float range this fails, as the run would
    }
  }
  // Bisection until the length falls in the last quarter of the last pass (the rows then lie
  // about evenly along it), or the steps are neighbouring floats.
  for (;;) {
    const double mid = 0.5 * (lo + hi);
    const float dyMid = step(mid);
    if (dyMid == step(lo) || dyMid == step(hi)) break;
    const LastPasses x = passes(mid);
    if (!(x.last > XL)) {
      lo = mid;
    } else {
      hi = mid;
      if (!(x.last - XL > 0.25 * (x.last - x.before))) break;
    }
  }
  return step(hi);
}

template <class Section>
void TraceProfile(ProfileResult& result, Section& s, float XL, float& controlDepth) {
  float yc, yn;
  SolveDepths(result, s, controlDepth, yc, yn);
  const float yCtl = controlDepth;

  // Towards the critical depth, or to 99.8 per cent of the way to the normal depth, which the
  // surface only reaches at an infinite distance; on an adverse slope with a downstream control, as
  // far as the channel length.
  float d;
  int N = kSteps;
  float dy;
  if (yn >= yc) {
    if (yCtl < yc) {
      result.control = ControlLocation::Upstream;
      d = 1;
      dy = F(Div(yc - yCtl, kSteps));
    } else if (!result.hasNormalDepth) {
      result.control = ControlLocation::Downstream;
      d = -1;
      dy = 0;  // chosen once the first row stands, so that a failure in choosing it keeps the row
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
  AddProfileRow(result, s, x, y, E);
  if (!result.hasNormalDepth && d < 0) dy = AdverseDownstreamStep(s, yCtl, yc, s.S0, XL);

  // The adverse channel traced upstream: each row's distance converged, and the last row's depth
  // the one at the channel length.
  const bool adverseUpstream = !result.hasNormalDepth && d < 0;
  for (int i = 1; i <= N; i += 2) {
    const StepPair pair =
        adverseUpstream ? ConvergedStepPair(s, yCtl, d, dy, y, i) : TakeStepPair(s, yCtl, d, dy, y, i);
    const float y2 = pair.y2, dx = pair.dx;
    const float before = x;
    x = F(x + dx);
    if (x > XL) {
      // Back along the last pair of steps to exactly the channel length.
      if (adverseUpstream)
        y = ConvergedDepthAt(s, d, y, y2, static_cast<double>(XL) - before);
      else
        y = CapAtHeight(s, F(y2 - Div(((d * 2) * dy) * (x - XL), dx)));
      E = s.Energy(y);
      AddProfileRow(result, s, XL, y, E);
      return;
    }
    y = y2;
    E = s.Energy(y);
    if (i == N - 1 && x < 0) x = XL;
    AddProfileRow(result, s, x, y, E);
  }
}

template <class Section, class MakeSection>
ProfileResult RunProfile(UnitSystem units, float XL, float n, float S0, float& controlDepth,
                         MakeSection make) {
  ProfileResult result;
  try {
    Section s = make(MakeUnitConstants(units, n, S0));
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
    Section s = make(MakeUnitConstants(units, n, S0));
    SolveDepths(result, s, controlDepth, yc, yn);
  } catch (const ArithmeticError&) {
    result.failure = Section::kFailure;
  }
  return result;
}

}  // namespace corvane
