// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/section.h"

#include "engine/fp.h"

namespace corvane {

namespace {

// The arccosine of x = 1 - y / r through the arctangent, with its stored right angle 1.5708.
float ArcHalfAngle(float y, float r) {
  const float x = F(1 - Div(y, r));
  return F(Atan(Div(-x, Sqrt(-x * x + 1))) + 1.5708);
}

// Area of a circular segment of diameter 2r whose half-angle is theta.
float SegmentArea(float r, float theta) {
  const float D = 2 * r;
  return F(((0.25 * D) * D) * (theta - Cos(theta) * Sin(theta)));
}

}  // namespace

float CircHalfAngle(float y, float r) {
  if (y == 2 * r) return F(3.1416);
  if (y == 0) return 0.0f;
  return ArcHalfAngle(y, r);
}

float UHalfAngle(float y, float r) { return ArcHalfAngle(y, r); }

float TrapArea(float y, float b, float m) { return F(y * (b + m * y)); }

float TrapPerimeter(float y, float b, float m) {
  return F(b + static_cast<double>(2 * y) * Sqrt(1 + m * m));
}

double TrapTopWidth(float y, float b, float m) { return F(b + (2 * m) * y); }

float CircArea(float y, float r, float pi) {
  if (y >= 2 * r) return F(pi * Pow(r, 2));
  if (y <= 0) return 0.0f;
  return SegmentArea(r, CircHalfAngle(y, r));
}

float CircPerimeter(float y, float r) { return F((2 * r) * CircHalfAngle(y, r)); }

float CircTopWidth(float y, float r) { return F((2 * r) * Sin(CircHalfAngle(y, r))); }

float UArea(float y, float r, float pi) {
  if (y >= r) return F((0.5 * pi) * Pow(r, 2) + (2 * r) * (y - r));
  if (y <= 0) return 0.0f;
  return SegmentArea(r, UHalfAngle(y, r));
}

float UPerimeter(float y, float r, float pi) {
  if (y >= r) return F(pi * r + 2 * (y - r));
  if (y > 0) return F((2 * r) * UHalfAngle(y, r));
  return 0.0f;
}

float UTopWidth(float y, float r) {
  if (y >= r) return F(2 * r);
  if (y > 0) return F((2 * r) * Sin(UHalfAngle(y, r)));
  return 0.0f;
}

// Up to the top of the walls the section is U-shaped; above them it is a whole circle shifted up
// by h plus the rectangle between the walls.
float ElongArea(float y, float r, float pi, float h) {
  const float top = F(r + h);
  if (r <= y && y <= top) return F((0.5 * pi) * Pow(r, 2) + (2 * r) * (y - r));
  if (y > top) return F(CircArea(F(y - h), r, pi) + (2 * r) * h);
  if (y <= 0) return 0.0f;
  return CircArea(y, r, pi);
}

float ElongPerimeter(float y, float r, float pi, float h) {
  const float top = F(r + h);
  if (r <= y && y <= top) return F(pi * r + 2 * (y - r));
  if (y > top) return F((2 * r) * CircHalfAngle(F(y - h), r) + 2 * h);
  return F((2 * r) * CircHalfAngle(y, r));
}

float ElongTopWidth(float y, float r, float h) {
  const float top = F(r + h);
  if (r <= y && y <= top) return F(2 * r);
  if (y > top) return F((2 * r) * Sin(CircHalfAngle(F(y - h), r)));
  return F((2 * r) * Sin(CircHalfAngle(y, r)));
}

}  // namespace corvane
