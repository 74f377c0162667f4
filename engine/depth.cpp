// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/depth.h"

#include "engine/section.h"

namespace corvane {

namespace {

float FroudeTerm(double T, float A, float Q, float g) {
  return F(1.0 - Div(Pow(Q, 2) * T, g * Pow(A, 3)));
}

// Manning's exponents are the stored 3.333 and 1.333, not 10/3 and 4/3.
float FrictionTerm(float A, float P, float Q, float K) {
  return F(1.0 - Div(Pow(Q, 2) * K, Div(Pow(A, 3.333), Pow(P, 1.333))));
}

}  // namespace

float Gravity(UnitSystem units) { return units == UnitSystem::English ? F(32.2) : F(9.806001); }

// K carries roughness and slope together: in SI, n = 0.02 and S0 = 0.001 give 0.0004 / 0.001 =
// 0.4. A negative S0 makes K negative, so the friction term no longer drops below 1 and has no
// change of sign to search for.
UnitConstants MakeUnitConstants(UnitSystem units, float n, float S0) {
  UnitConstants c;
  c.g = Gravity(units);
  if (units == UnitSystem::English) {
    c.K = F(Div(Pow(Div(n, 1.486), 2), S0));
  } else {
    c.K = F(Div(Pow(n, 2), S0));
  }
  return c;
}

float TrapFroudeTerm(float y, float b, float m, float Q, float g) {
  // Worked out in double and narrowed to float once, when passed on.
  const double T = b + (2.0 * m) * y;
  return FroudeTerm(T, TrapArea(y, b, m), Q, g);
}

float CircFroudeTerm(float y, float r, float Q, float pi, float g) {
  return FroudeTerm(CircTopWidth(y, r), CircArea(y, r, pi), Q, g);
}

float UFroudeTerm(float y, float r, float Q, float pi, float g) {
  return FroudeTerm(UTopWidth(y, r), UArea(y, r, pi), Q, g);
}

float ElongFroudeTerm(float y, float r, float Q, float pi, float g, float h) {
  return FroudeTerm(ElongTopWidth(y, r, h), ElongArea(y, r, pi, h), Q, g);
}

float TrapFrictionTerm(float y, float b, float m, float Q, float K) {
  return FrictionTerm(TrapArea(y, b, m), TrapPerimeter(y, b, m), Q, K);
}

float CircFrictionTerm(float y, float r, float Q, float pi, float K) {
  return FrictionTerm(CircArea(y, r, pi), CircPerimeter(y, r), Q, K);
}

float UFrictionTerm(float y, float r, float Q, float pi, float K) {
  return FrictionTerm(UArea(y, r, pi), UPerimeter(y, r, pi), Q, K);
}

// These parameters are all floats, so a swapped order still compiles: h comes after K here, but
// right after pi in the section functions.
float ElongFrictionTerm(float y, float r, float Q, float pi, float K, float h) {
  return FrictionTerm(ElongArea(y, r, pi, h), ElongPerimeter(y, r, pi, h), Q, K);
}

}  // namespace corvane
