// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/channel.h"

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/section.h"

namespace corvane {

// Binds one channel problem to stored float parameters, then answers for a depth y by switching on
// the channel type and passing those values to that shape's own function. The constructor does all
// the setting up; the methods only read the members, so one object can be evaluated at many depths
// in any order. A problem without a channel type is treated as trapezoidal. FroudeNumber has no
// switch of its own: it combines Area and TopWidth.
ChannelShape::ChannelShape(const ChannelProblem& p)
    : m_type(p.channelType.value_or(ChannelType::Trapezoidal)), m_Q(p.discharge), m_S0(p.invertSlope) {
  // Manning's n is used here and not kept, so a change of n, slope or units needs a new object.
  const UnitConstants c = MakeUnitConstants(p.units, p.manningN, p.invertSlope);
  m_g = c.g;
  m_K = c.K;
  m_pi = F(3.141593);
  switch (m_type) {
    case ChannelType::Trapezoidal:
      m_b = p.width;
      m_m = p.sideSlope;
      m_height = 100;
      break;
    case ChannelType::Circular:
      m_r = F(0.5 * p.width);
      m_height = p.width;
      break;
    case ChannelType::UShaped:
      m_r = F(0.5 * p.width);
      m_height = 100;
      break;
    case ChannelType::Elongated:
      m_r = F(0.5 * p.width);
      m_h = F(p.sideHeight);
      // Summed from the problem's own values before narrowing to float, not from m_r and m_h:
      // width 4 and side height 2 give r = 2, h = 2 and a crown at 6.
      m_height = F(p.width + p.sideHeight);
      break;
  }
}

float ChannelShape::Area(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapArea(y, m_b, m_m);
    case ChannelType::Circular: return CircArea(y, m_r, m_pi);
    case ChannelType::UShaped: return UArea(y, m_r, m_pi);
    case ChannelType::Elongated: return ElongArea(y, m_r, m_pi, m_h);
  }
  // Reached only if m_type holds none of the four enumerators; the same goes for the last return
  // of the other switches.
  return 0;
}

double ChannelShape::TopWidth(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapTopWidth(y, m_b, m_m);
    case ChannelType::Circular: return CircTopWidth(y, m_r);
    case ChannelType::UShaped: return UTopWidth(y, m_r);
    case ChannelType::Elongated: return ElongTopWidth(y, m_r, m_h);
  }
  return 0;
}

float ChannelShape::Energy(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapEnergy(y, m_b, m_m, m_Q, m_g);
    case ChannelType::Circular: return CircEnergy(y, m_r, m_Q, m_pi, m_g);
    case ChannelType::UShaped: return UEnergy(y, m_r, m_Q, m_pi, m_g);
    case ChannelType::Elongated: return ElongEnergy(y, m_r, m_Q, m_pi, m_g, m_h);
  }
  return 0;
}

float ChannelShape::FroudeTerm(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapFroudeTerm(y, m_b, m_m, m_Q, m_g);
    case ChannelType::Circular: return CircFroudeTerm(y, m_r, m_Q, m_pi, m_g);
    case ChannelType::UShaped: return UFroudeTerm(y, m_r, m_Q, m_pi, m_g);
    case ChannelType::Elongated: return ElongFroudeTerm(y, m_r, m_Q, m_pi, m_g, m_h);
  }
  return 0;
}

float ChannelShape::FrictionTerm(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapFrictionTerm(y, m_b, m_m, m_Q, m_K);
    case ChannelType::Circular: return CircFrictionTerm(y, m_r, m_Q, m_pi, m_K);
    case ChannelType::UShaped: return UFrictionTerm(y, m_r, m_Q, m_pi, m_K);
    case ChannelType::Elongated: return ElongFrictionTerm(y, m_r, m_Q, m_pi, m_K, m_h);
  }
  return 0;
}

double ChannelShape::DxDy(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapDxDy(y, m_b, m_m, m_Q, m_g, m_K, m_S0);
    case ChannelType::Circular: return CircDxDy(y, m_r, m_Q, m_pi, m_g, m_K, m_S0);
    case ChannelType::UShaped: return UDxDy(y, m_r, m_Q, m_pi, m_g, m_K, m_S0);
    case ChannelType::Elongated: return ElongDxDy(y, m_r, m_Q, m_pi, m_g, m_K, m_S0, m_h);
  }
  return 0;
}

double ChannelShape::Momentum(float y) const {
  switch (m_type) {
    case ChannelType::Trapezoidal: return TrapMomentum(y, m_b, m_m, m_Q, m_g);
    // Pi comes before Q here, the reverse of the energy and friction calls; both are floats, so a
    // swap would still compile.
    case ChannelType::Circular: return CircMomentum(y, m_r, m_pi, m_Q, m_g);
    case ChannelType::UShaped: return UMomentum(y, m_r, m_pi, m_Q, m_g);
    case ChannelType::Elongated: return ElongMomentum(y, m_r, m_pi, m_Q, m_g, m_h);
  }
  return 0;
}

double ChannelShape::FroudeNumber(float y) const {
  const double A = Area(y);
  const double T = TopWidth(y);
  // Q is widened before it is squared, so the product is formed in double, and squaring drops its
  // sign. With Q = 20, T = 5, A = 10 and g = 10: 2000 / 10000 = 0.2, whose root is about 0.45.
  return Sqrt(Div(double(m_Q) * m_Q * T, m_g * A * A * A));
}

}  // namespace corvane
