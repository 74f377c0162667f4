// SPDX-License-Identifier: GPL-3.0-or-later
// Specific energy, the profile slope dx/dy and the momentum function F+M of the four shapes.
#pragma once

namespace corvane {

// E = y + Q^2 / (2 g A^2)
float TrapEnergy(float y, float b, float m, float Q, float g);
float CircEnergy(float y, float r, float Q, float pi, float g);
float UEnergy(float y, float r, float Q, float pi, float g);
float ElongEnergy(float y, float r, float Q, float pi, float g, float h);

// dx/dy = Froude term / (friction term * S0), the reciprocal of the gradually-varied-flow equation.
float TrapDxDy(float y, float b, float m, float Q, float g, float K, float S0);
double CircDxDy(float y, float r, float Q, float pi, float g, float K, float S0);  // unrounded
float UDxDy(float y, float r, float Q, float pi, float g, float K, float S0);
float ElongDxDy(float y, float r, float Q, float pi, float g, float K, float S0, float h);

// F + Q^2 / (g A), F the first moment of the flow area about the surface. pi comes before Q here.
float TrapMomentum(float y, float b, float m, float Q, float g);
double CircMomentum(float y, float r, float pi, float Q, float g);              // unrounded
double UMomentum(float y, float r, float pi, float Q, float g);                 // unrounded
double ElongMomentum(float y, float r, float pi, float Q, float g, float h);    // unrounded

}  // namespace corvane
