// SPDX-License-Identifier: GPL-3.0-or-later
// Area, wetted perimeter and top width of the four cross-section shapes, as functions of depth y.
// r is the radius (half the diameter), pi the run's stored 3.141593, h the elongated wall height.
#pragma once

namespace corvane {

// Half of the central angle subtended by the wetted arc; exact at the invert and the crown, fails
// (square root of a negative number) outside 0 <= y <= 2r.
float CircHalfAngle(float y, float r);
// The same angle without the guards; only called with 0 < y <= r.
float UHalfAngle(float y, float r);

float TrapArea(float y, float b, float m);
float TrapPerimeter(float y, float b, float m);
double TrapTopWidth(float y, float b, float m);  // passed on unrounded

float CircArea(float y, float r, float pi);
float CircPerimeter(float y, float r);
float CircTopWidth(float y, float r);

float UArea(float y, float r, float pi);
float UPerimeter(float y, float r, float pi);
float UTopWidth(float y, float r);

float ElongArea(float y, float r, float pi, float h);
float ElongPerimeter(float y, float r, float pi, float h);
float ElongTopWidth(float y, float r, float h);

}  // namespace corvane
