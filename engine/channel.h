// SPDX-License-Identifier: GPL-3.0-or-later
// One channel's section, energy, slope and momentum functions bound to its parameters, for the
// analyses that evaluate them at depths of their own (rating curve, hydraulic jump). Each call
// goes to the same function a profile driver calls, with the same stored arguments.
#pragma once

#include "engine/records.h"

namespace corvane {

class ChannelShape {
 public:
  // g, K, r and pi as a driver fixes them at the start of a run; discharge and slope from the
  // problem. Throws ArithmeticError where a driver's start would fail.
  explicit ChannelShape(const ChannelProblem& problem);

  ChannelType type() const { return m_type; }
  bool closed() const { return m_type == ChannelType::Circular || m_type == ChannelType::Elongated; }
  // Crown of a closed section (D, or D + h); the search ceiling 100 of the open ones.
  float height() const { return m_height; }
  float discharge() const { return m_Q; }
  float slope() const { return m_S0; }
  float gravity() const { return m_g; }

  float Area(float y) const;
  double TopWidth(float y) const;
  float Energy(float y) const;
  float FroudeTerm(float y) const;    // 1 - Fr^2
  float FrictionTerm(float y) const;  // 1 - Sf / S0
  double DxDy(float y) const;
  double Momentum(float y) const;     // F+M
  // Fr = sqrt(Q^2 T / (g A^3)) in double, from the stored area and top width.
  double FroudeNumber(float y) const;

 private:
  ChannelType m_type;
  float m_b = 0, m_m = 0, m_r = 0, m_pi = 0, m_h = 0;
  float m_height = 0;
  float m_Q, m_g = 0, m_K = 0, m_S0;
};

}  // namespace corvane
