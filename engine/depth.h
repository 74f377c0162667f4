// SPDX-License-Identifier: GPL-3.0-or-later
// Unit constants, the Froude and friction residuals, and the bisection searches for the critical
// and the normal depth.
#pragma once

#include <cmath>

#include "engine/fp.h"
#include "engine/records.h"

namespace corvane {

// g and K of one run; any unit code other than English is SI.
// The gravitational acceleration of the units, as every driver stores it.
float Gravity(UnitSystem units);
UnitConstants MakeUnitConstants(UnitSystem units, float n, float S0);

// 1 - Fr^2: negative below the critical depth, zero at it, positive above.
float TrapFroudeTerm(float y, float b, float m, float Q, float g);
float CircFroudeTerm(float y, float r, float Q, float pi, float g);
float UFroudeTerm(float y, float r, float Q, float pi, float g);
float ElongFroudeTerm(float y, float r, float Q, float pi, float g, float h);

// 1 - Sf / S0 (the slope is folded into K): negative below the normal depth on a downhill invert.
float TrapFrictionTerm(float y, float b, float m, float Q, float K);
float CircFrictionTerm(float y, float r, float Q, float pi, float K);
float UFrictionTerm(float y, float r, float Q, float pi, float K);
float ElongFrictionTerm(float y, float r, float Q, float pi, float K, float h);

// What a residual of exactly zero does to the search: end it at that depth, or (the trapezoidal
// normal-depth search) count as negative and go on.
enum class ExactZero { Stops, MovesLower };

inline constexpr int kBisectionPasses = 50;

// The passes of Bisect on (lower, upper], starting at y.
template <class Residual>
float BisectFrom(float lower, float upper, float y, Residual&& residual, ExactZero atZero) {
  for (int pass = 0; pass < kBisectionPasses; ++pass) {
    const float r = residual(y);
    if (r == 0 && atZero == ExactZero::Stops) return y;
    if (r > 0)
      upper = y;
    else
      lower = y;
    y = F(0.5 * F(upper + lower));
  }
  return y;
}

// Bisection on (0, ceiling] for the depth where residual(y) changes sign from negative (below) to
// positive (above). The bound 0 is never evaluated, and after the last pass the result is the
// midpoint just formed, without evaluating it.
template <class Residual>
float Bisect(float ceiling, Residual&& residual, ExactZero atZero = ExactZero::Stops) {
  float lower = 0.0f;
  float upper = ceiling;
  float y = F(ceiling / 2.0);
  return BisectFrom(lower, upper, y, residual, atZero);
}

// Bisect, for a section whose walls go on up: when (0, ceiling] holds no root (the residual is
// still negative at the ceiling, where the search has ended), the interval is doubled until it
// holds one and the search runs again above the ceiling. Below the ceiling every depth is Bisect's.
template <class Residual>
float BisectOpen(float ceiling, Residual&& residual, ExactZero atZero = ExactZero::Stops) {
  const float y = Bisect(ceiling, residual, atZero);
  if (y < std::nextafter(ceiling, 0.0f) || !(residual(ceiling) < 0)) return y;
  float lower = ceiling, upper = F(2.0 * ceiling);
  while (residual(upper) < 0) {
    lower = upper;
    upper = F(2.0 * upper);  // beyond the float range this fails, as a run does
  }
  return BisectFrom(lower, upper, F(0.5 * F(upper + lower)), residual, atZero);
}

}  // namespace corvane
