// SPDX-License-Identifier: GPL-3.0-or-later
// The quantities of a round section at one depth, sharing what they have in common.
//
// Area, perimeter, top width, both residuals, the slope, energy and momentum of the round shapes all
// start from one half-angle, its sine and cosine and the area. A depth object computes each of those
// at most once, on first use, and builds every quantity from them with exactly the operations of the
// single-quantity functions (section.h, depth.h, energy.h): each result is bit for bit theirs, and a
// quantity fails exactly when its function would. Values of a run that depend on its parameters alone
// are made once, with the run's parameters.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/fp.h"
#include "engine/section.h"

namespace corvane {

// One run's circular section and flow. Q^2 fails (an infinite Q) where the first residual would.
struct CircParams {
  CircParams(float r_, float pi_, float Q_, float g_, float K_, float S0_)
      : r(r_), pi(pi_), Q(Q_), g(g_), K(K_), S0(S0_) {}

  float r, pi, Q, g, K, S0;
  float twoR = 2 * r;
  double Q2 = Pow(Q, 2);
  double Q2K = Q2 * K;
  double twoG = 2.0 * g;
  double segmentFactor = (0.25 * twoR) * twoR;  // area of a segment over (theta - sin cos)
  double momentFactor = (twoR * twoR) / 6.0;    // first moment of a segment over r sin^3
  double fullArea = pi * Pow(r, 2);             // stored (and checked) where it is used
};

class CircDepth {
 public:
  CircDepth() = default;
  explicit CircDepth(float y) : m_y(y) {}

  float halfAngle(const CircParams& p) {
    if (!(m_have & kHalfAngle)) {
      m_halfAngle = CircHalfAngle(m_y, p.r);
      m_have |= kHalfAngle;
    }
    return m_halfAngle;
  }
  double sine(const CircParams& p) {
    trig(p);
    return m_sin;
  }
  double cosine(const CircParams& p) {
    trig(p);
    return m_cos;
  }

  float area(const CircParams& p) {
    if (!(m_have & kArea)) {
      if (m_y >= p.twoR)
        m_area = F(p.fullArea);
      else if (m_y <= 0)
        m_area = 0.0f;
      else
        m_area = segmentArea(p);
      m_have |= kArea;
    }
    return m_area;
  }
  float perimeter(const CircParams& p) { return F(p.twoR * halfAngle(p)); }
  float topWidth(const CircParams& p) { return F(p.twoR * sine(p)); }

  float froudeTerm(const CircParams& p) {
    if (!(m_have & kFroude)) {
      m_froude = F(1.0 - Div(p.Q2 * topWidth(p), p.g * Pow(area(p), 3)));
      m_have |= kFroude;
    }
    return m_froude;
  }
  float frictionTerm(const CircParams& p) {
    if (!(m_have & kFriction)) {
      m_friction = F(1.0 - Div(p.Q2K, Div(Pow(area(p), 3.333), Pow(perimeter(p), 1.333))));
      m_have |= kFriction;
    }
    return m_friction;
  }
  double dxdy(const CircParams& p) {
    if (!(m_have & kSlope)) {
      m_dxdy = Div(froudeTerm(p), frictionTerm(p) * p.S0);
      m_have |= kSlope;
    }
    return m_dxdy;
  }
  float energy(const CircParams& p) { return F(m_y + Div(p.Q2, p.twoG * Pow(area(p), 2))); }
  double momentum(const CircParams& p) {
    const float A = area(p);
    trig(p);
    return p.r * (p.momentFactor * Pow(m_sin, 3) - A * m_cos) + Div(p.Q * p.Q, p.g * A);
  }

 private:
  enum : unsigned { kHalfAngle = 1, kTrig = 2, kArea = 4, kFroude = 8, kFriction = 16, kSlope = 32 };

  float segmentArea(const CircParams& p) {
    trig(p);
    return F(p.segmentFactor * (m_halfAngle - m_cos * m_sin));
  }

  // The sine and cosine of a finite half-angle are finite, so one never fails without the other.
  void trig(const CircParams& p) {
    if (!(m_have & kTrig)) {
      const float theta = halfAngle(p);
      m_sin = Sin(theta);
      m_cos = Cos(theta);
      m_have |= kTrig;
    }
  }

  float m_y = 0.0f;
  unsigned m_have = 0;
  float m_halfAngle = 0.0f, m_area = 0.0f, m_froude = 0.0f, m_friction = 0.0f;
  double m_sin = 0.0, m_cos = 0.0, m_dxdy = 0.0;
};

// One run's U-shaped section and flow.
struct UParams {
  UParams(float r_, float pi_, float Q_, float g_, float K_, float S0_)
      : r(r_), pi(pi_), Q(Q_), g(g_), K(K_), S0(S0_) {}

  float r, pi, Q, g, K, S0;
  float twoR = 2 * r;
  float piR = pi * r;
  double Q2 = Pow(Q, 2);
  double Q2K = Q2 * K;
  double twoG = 2.0 * g;
  double segmentFactor = (0.25 * twoR) * twoR;
  double momentFactor = (twoR * twoR) / 6.0;
  double halfCircle = (0.5 * pi) * Pow(r, 2);
};

class UDepth {
 public:
  UDepth() = default;
  explicit UDepth(float y) : m_y(y) {}

  float area(const UParams& p) {
    if (!(m_have & kArea)) {
      if (m_y >= p.r)
        m_area = F(p.halfCircle + p.twoR * (m_y - p.r));
      else if (m_y <= 0)
        m_area = 0.0f;
      else
        m_area = segmentArea(p);
      m_have |= kArea;
    }
    return m_area;
  }
  float perimeter(const UParams& p) {
    if (m_y >= p.r) return F(p.piR + 2 * (m_y - p.r));
    if (m_y > 0) return F(p.twoR * halfAngle(p));
    return 0.0f;
  }
  float topWidth(const UParams& p) {
    if (m_y >= p.r) return F(p.twoR);
    if (!(m_y > 0)) return 0.0f;
    trig(p);
    return F(p.twoR * m_sin);
  }

  float froudeTerm(const UParams& p) {
    if (!(m_have & kFroude)) {
      m_froude = F(1.0 - Div(p.Q2 * topWidth(p), p.g * Pow(area(p), 3)));
      m_have |= kFroude;
    }
    return m_froude;
  }
  float frictionTerm(const UParams& p) {
    if (!(m_have & kFriction)) {
      m_friction = F(1.0 - Div(p.Q2K, Div(Pow(area(p), 3.333), Pow(perimeter(p), 1.333))));
      m_have |= kFriction;
    }
    return m_friction;
  }
  float dxdy(const UParams& p) {
    if (!(m_have & kSlope)) {
      m_dxdy = F(Div(froudeTerm(p), frictionTerm(p) * p.S0));
      m_have |= kSlope;
    }
    return m_dxdy;
  }
  float energy(const UParams& p) { return F(m_y + Div(p.Q2, p.twoG * Pow(area(p), 2))); }
  double momentum(const UParams& p) {
    if (m_y <= 0) return 0.0;
    const float A = area(p);
    if (m_y <= p.r) {
      trig(p);
      return p.r * (p.momentFactor * Pow(m_sin, 3) - A * m_cos) + Div(p.Q * p.Q, p.g * A);
    }
    const double Fm = p.r * Pow(m_y - p.r, 2) + p.halfCircle * ((0.4244 * p.r + m_y) - p.r);
    return Fm + Div(p.Q * p.Q, p.g * A);
  }

 private:
  enum : unsigned { kHalfAngle = 1, kTrig = 2, kArea = 4, kFroude = 8, kFriction = 16, kSlope = 32 };

  float halfAngle(const UParams& p) {
    if (!(m_have & kHalfAngle)) {
      m_halfAngle = UHalfAngle(m_y, p.r);
      m_have |= kHalfAngle;
    }
    return m_halfAngle;
  }
  float segmentArea(const UParams& p) {
    trig(p);
    return F(p.segmentFactor * (m_halfAngle - m_cos * m_sin));
  }
  void trig(const UParams& p) {
    if (!(m_have & kTrig)) {
      const float theta = halfAngle(p);
      m_sin = Sin(theta);
      m_cos = Cos(theta);
      m_have |= kTrig;
    }
  }

  float m_y = 0.0f;
  unsigned m_have = 0;
  float m_halfAngle = 0.0f, m_area = 0.0f, m_froude = 0.0f, m_friction = 0.0f, m_dxdy = 0.0f;
  double m_sin = 0.0, m_cos = 0.0;
};

// One run's elongated section and flow. The top of the walls fails (r + h beyond the float range)
// where the first residual would.
struct ElongParams {
  ElongParams(float r_, float pi_, float h_, float Q_, float g_, float K_, float S0_)
      : circle(r_, pi_, Q_, g_, K_, S0_), r(r_), pi(pi_), h(h_), Q(Q_), g(g_), K(K_), S0(S0_) {}

  CircParams circle;  // the whole circle, below the walls or shifted up by h above them
  float r, pi, h, Q, g, K, S0;
  float top = F(r + h);
  float twoR = 2 * r;
  float piR = pi * r;
  float twoH = 2 * h;
  float wallArea = twoR * h;
  float fullHeight = twoR + h;
  double Q2 = circle.Q2;
  double Q2K = circle.Q2K;
  double twoG = circle.twoG;
  double momentFactor = circle.momentFactor;
  double halfCircle = (0.5 * pi) * Pow(r, 2);
};

class ElongDepth {
 public:
  ElongDepth() = default;
  explicit ElongDepth(float y) : m_y(y) {}

  float area(const ElongParams& p) {
    if (!(m_have & kArea)) {
      if (betweenWalls(p))
        m_area = F(p.halfCircle + p.twoR * (m_y - p.r));
      else if (m_y > p.top)
        m_area = F(circle(p).area(p.circle) + p.wallArea);
      else if (m_y <= 0)
        m_area = 0.0f;
      else
        m_area = circle(p).area(p.circle);
      m_have |= kArea;
    }
    return m_area;
  }
  float perimeter(const ElongParams& p) {
    if (betweenWalls(p)) return F(p.piR + 2 * (m_y - p.r));
    if (m_y > p.top) return F(p.twoR * circle(p).halfAngle(p.circle) + p.twoH);
    return circle(p).perimeter(p.circle);
  }
  float topWidth(const ElongParams& p) {
    if (betweenWalls(p)) return F(p.twoR);
    return circle(p).topWidth(p.circle);
  }

  float froudeTerm(const ElongParams& p) {
    if (!(m_have & kFroude)) {
      m_froude = F(1.0 - Div(p.Q2 * topWidth(p), p.g * Pow(area(p), 3)));
      m_have |= kFroude;
    }
    return m_froude;
  }
  float frictionTerm(const ElongParams& p) {
    if (!(m_have & kFriction)) {
      m_friction = F(1.0 - Div(p.Q2K, Div(Pow(area(p), 3.333), Pow(perimeter(p), 1.333))));
      m_have |= kFriction;
    }
    return m_friction;
  }
  float dxdy(const ElongParams& p) {
    if (!(m_have & kSlope)) {
      m_dxdy = F(Div(froudeTerm(p), frictionTerm(p) * p.S0));
      m_have |= kSlope;
    }
    return m_dxdy;
  }
  float energy(const ElongParams& p) { return F(m_y + Div(p.Q2, p.twoG * Pow(area(p), 2))); }

  // Up to the top of the walls the U-shaped momentum: its area is this one there, and below the
  // centre its half-angle is the circle's (the circle's guards lie outside 0 < y <= r).
  double momentum(const ElongParams& p) {
    const float y = m_y, r = p.r, h = p.h;
    if (y <= 0) return 0.0;
    if (y <= p.top) {
      const float A = area(p);
      if (y <= r) {
        CircDepth& c = circle(p);
        return r * (p.momentFactor * Pow(c.sine(p.circle), 3) - A * c.cosine(p.circle)) +
               Div(p.Q * p.Q, p.g * A);
      }
      const double Fm = r * Pow(y - r, 2) + p.halfCircle * ((0.4244 * r + y) - r);
      return Fm + Div(p.Q * p.Q, p.g * A);
    }
    const float F1 = F(p.wallArea * (((h / 2.0 + y) - r) - h));
    const float S = F(p.halfCircle);
    const float F2 = F(S * ((Div(4 * r, 3 * p.pi) + y) - r));
    // The empty cap under the crown is a depth of its own.
    const float e = F(p.fullHeight - y);
    const float Aup = F(S - ElongArea(e, r, p.pi, h));
    const float T = topWidth(p);
    const float d = F((y - h) - r);
    const float R = F(d * T);
    const float C = F(Div(Aup - R, 2));
    const float F3 = F(2 * (C * ((3.0 / 5.0) * d)) + Div(R * d, 2));
    return ((F1 + F2) + F3) + Div(p.Q * p.Q, p.g * area(p));
  }

 private:
  enum : unsigned { kCircle = 1, kArea = 2, kFroude = 4, kFriction = 8, kSlope = 16 };

  bool betweenWalls(const ElongParams& p) const { return p.r <= m_y && m_y <= p.top; }

  // The circle's depth: y below the walls, y - h above them.
  CircDepth& circle(const ElongParams& p) {
    if (!(m_have & kCircle)) {
      m_circle = CircDepth(m_y > p.top ? F(m_y - p.h) : m_y);
      m_have |= kCircle;
    }
    return m_circle;
  }

  float m_y = 0.0f;
  unsigned m_have = 0;
  float m_area = 0.0f, m_froude = 0.0f, m_friction = 0.0f, m_dxdy = 0.0f;
  CircDepth m_circle;
};

// The last few depths a driver asked about with what it computed at each: the slope at the start of
// a pair of steps is the one at the end of the pair before, and a row's values reuse the slope's.
// Depths are told apart by their bits, so a hit is the same argument as the earlier call.
template <class Depth, int N = 4>
class DepthCache {
 public:
  Depth& at(float y) {
    const auto key = std::bit_cast<std::uint32_t>(y);
    for (int i = 0; i < N; ++i)
      if (m_keys[i] == key) return m_slots[i];
    m_next = (m_next + 1) % N;
    m_keys[m_next] = key;
    m_slots[m_next] = Depth(y);
    return m_slots[m_next];
  }

 private:
  // Every slot starts as the depth +0 with nothing computed, which is what a lookup of +0 needs.
  std::array<std::uint32_t, N> m_keys{};
  std::array<Depth, N> m_slots{};
  int m_next = 0;
};

}  // namespace corvane
