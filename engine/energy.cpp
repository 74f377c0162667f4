// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/energy.h"

#include "engine/depth.h"
#include "engine/fp.h"
#include "engine/section.h"

namespace corvane {

namespace {

float Energy(float y, float A, float Q, float g) {
  return F(y + Div(Pow(Q, 2), (2.0 * g) * Pow(A, 2)));
}

double MomentumTerm(float A, float Q, float g) { return Div(Q * Q, g * A); }

// First moment of a circular segment of diameter 2r about the water surface.
double SegmentMoment(float r, float theta, float A) {
  const float D = 2 * r;
  return r * (((D * D) / 6.0) * Pow(Sin(theta), 3) - A * Cos(theta));
}

}  // namespace

float TrapEnergy(float y, float b, float m, float Q, float g) {
  return Energy(y, TrapArea(y, b, m), Q, g);
}

float CircEnergy(float y, float r, float Q, float pi, float g) {
  return Energy(y, CircArea(y, r, pi), Q, g);
}

float UEnergy(float y, float r, float Q, float pi, float g) {
  return Energy(y, UArea(y, r, pi), Q, g);
}

float ElongEnergy(float y, float r, float Q, float pi, float g, float h) {
  return Energy(y, ElongArea(y, r, pi, h), Q, g);
}

float TrapDxDy(float y, float b, float m, float Q, float g, float K, float S0) {
  return F(Div(TrapFroudeTerm(y, b, m, Q, g), TrapFrictionTerm(y, b, m, Q, K) * S0));
}

double CircDxDy(float y, float r, float Q, float pi, float g, float K, float S0) {
  return Div(CircFroudeTerm(y, r, Q, pi, g), CircFrictionTerm(y, r, Q, pi, K) * S0);
}

float UDxDy(float y, float r, float Q, float pi, float g, float K, float S0) {
  return F(Div(UFroudeTerm(y, r, Q, pi, g), UFrictionTerm(y, r, Q, pi, K) * S0));
}

float ElongDxDy(float y, float r, float Q, float pi, float g, float K, float S0, float h) {
  return F(Div(ElongFroudeTerm(y, r, Q, pi, g, h), ElongFrictionTerm(y, r, Q, pi, K, h) * S0));
}

float TrapMomentum(float y, float b, float m, float Q, float g) {
  const float Fm = F(Div(b * Pow(y, 2), 2) + Div(m * Pow(y, 3), 3));
  return F(Fm + MomentumTerm(TrapArea(y, b, m), Q, g));
}

double CircMomentum(float y, float r, float pi, float Q, float g) {
  const float theta = CircHalfAngle(y, r);
  const float A = CircArea(y, r, pi);
  return SegmentMoment(r, theta, A) + MomentumTerm(A, Q, g);
}

// Tests y <= 0 before y <= r, so a negative r still gives 0 at or below the invert.
double UMomentum(float y, float r, float pi, float Q, float g) {
  if (y <= 0) return 0.0;
  const float A = UArea(y, r, pi);
  if (y <= r) return SegmentMoment(r, UHalfAngle(y, r), A) + MomentumTerm(A, Q, g);
  // Rectangle above the semicircle plus the semicircle, its centroid the stored 0.4244 r below.
  const double Fm = r * Pow(y - r, 2) + ((0.5 * pi) * Pow(r, 2)) * ((0.4244 * r + y) - r);
  return Fm + MomentumTerm(A, Q, g);
}

double ElongMomentum(float y, float r, float pi, float Q, float g, float h) {
  if (y <= 0) return 0.0;
  if (y <= F(r + h)) return UMomentum(y, r, pi, Q, g);
  const float D = 2 * r;
  // The wall rectangle, centroid at r + h / 2.
  const float F1 = F((D * h) * (((h / 2.0 + y) - r) - h));
  // The lower semicircle, centroid 4r / (3 pi) below its diameter.
  const float S = F((0.5 * pi) * Pow(r, 2));
  const float F2 = F(S * ((Div(4 * r, 3 * pi) + y) - r));
  // Water inside the upper semicircle: its half minus the empty cap of depth e under the crown.
  const float e = F((D + h) - y);
  const float Aup = F(S - ElongArea(e, r, pi, h));
  // Central rectangle of the upper part, and the two side pieces between it and the arc.
  const float T = ElongTopWidth(y, r, h);
  const float d = F((y - h) - r);
  const float R = F(d * T);
  const float C = F(Div(Aup - R, 2));
  const float F3 = F(2 * (C * ((3.0 / 5.0) * d)) + Div(R * d, 2));
  return ((F1 + F2) + F3) + MomentumTerm(ElongArea(y, r, pi, h), Q, g);
}

}  // namespace corvane
