// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/jump.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/boxread.h"
#include "engine/shape.h"
#include "engine/format.h"
#include "engine/fp.h"
#include "engine/profile.h"
#include "engine/texts.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

// Integration steps per unit of path, where the path is measured in channel lengths along the
// channel and critical depths across it. Doubled until two runs agree.
constexpr int kFirstSteps = 32;
constexpr int kMostSteps = 16384;
// A surface that rises or falls by more than this many critical depths within the channel is not
// one this analysis can follow (a long adverse channel far above its critical depth).
constexpr double kLongestPath = 64;

// Two runs agree when the station moves by less than this share of itself (or of a thousandth of
// the channel when the jump stands at its very start) and the depths by less than kDepthTolerance.
constexpr double kStationTolerance = 0.002;
constexpr double kDepthTolerance = 0.001;

// One profile of gradually varied flow, traced in the direction dir (+1 downstream, -1 upstream).
// The surface is followed as a path in (x / L, ln(y / Y)): dx/dy = f(y) is the slope function of
// the compute command, and the path's unit tangent (f y / L, 1) / |..| stays finite both where f
// vanishes (at the critical depth, where the surface stands vertical) and where it has no bound
// (towards the normal depth, where the surface turns level). Depth on a log scale keeps the
// steps small beside shallow depths and few over a surface that rises far (an adverse invert).
class Tracer {
 public:
  Tracer(const ChannelShape& s, double L, double Y, double yc) : m_s(s), m_L(L), m_Y(Y), m_yc(yc) {
    if (s.closed()) m_top = TopDepth(s);
  }

  // The greatest depth of a closed section at which its functions can be evaluated: the crown,
  // or just below it where rounding puts the crown outside the arc (an elongated section).
  static float TopDepth(const ChannelShape& s) {
    float y = s.height();
    for (int i = 0; i < 16; ++i, y = std::nextafter(y, 0.0f)) {
      try {
        s.FroudeTerm(y);
        s.FrictionTerm(y);
        s.Momentum(y);
        return y;
      } catch (const ArithmeticError&) {
      }
    }
    throw ArithmeticError{};
  }

  TracedProfile Trace(double x0, double y0, int dir, int stepsPerUnit) {
    m_dir = dir;
    const Slope start = SlopeAt(y0);
    m_frictionNegative = start.friction < 0;
    m_froudeNegative = start.froude < 0;
    m_uniformStart = start.uniform;
    const double f0 = start.uniform ? 1 : start.f;
    m_sy = dir * (f0 < 0 ? -1 : 1);

    TracedProfile out;
    out.points.push_back({x0, y0});
    const double h = 1.0 / stepsPerUnit;
    const double xEnd = dir > 0 ? m_L : 0;
    double X = x0 / m_L, Yv = std::log(y0 / m_Y);
    const long most = static_cast<long>(kLongestPath * stepsPerUnit) + 4L * stepsPerUnit;
    for (long step = 0; step < most; ++step) {
      const Vec k1 = Field(Yv);
      const Vec k2 = Field(Yv + 0.5 * h * k1.y);
      const Vec k3 = Field(Yv + 0.5 * h * k2.y);
      const Vec k4 = Field(Yv + h * k3.y);
      const double Xn = X + h / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x);
      const double Yn = Yv + h / 6 * (k1.y + 2 * k2.y + 2 * k3.y + k4.y);
      const double x = X * m_L, y = m_Y * std::exp(Yv), xn = Xn * m_L, yn = m_Y * std::exp(Yn);

      // Whatever the step reaches first ends the profile there.
      double t = 2;
      ProfileEnd end = ProfileEnd::ChannelEnd;
      auto reach = [&](double tt, ProfileEnd e) {
        if (tt >= 0 && tt <= 1 && tt < t) {
          t = tt;
          end = e;
        }
      };
      if ((xn - xEnd) * dir >= 0 && xn != x) reach((xEnd - x) / (xn - x), ProfileEnd::ChannelEnd);
      if ((yn - m_yc) * (y0 - m_yc) <= 0 && yn != y) reach((m_yc - y) / (yn - y), ProfileEnd::CriticalDepth);
      if (m_s.closed() && yn > m_top && yn != y) reach((m_top - y) / (yn - y), ProfileEnd::Crown);
      if (t <= 1) {
        const double depth = end == ProfileEnd::Crown ? m_top : y + t * (yn - y);
        out.points.push_back({end == ProfileEnd::ChannelEnd ? xEnd : x + t * (xn - x), depth});
        out.end = end;
        if (dir < 0) std::reverse(out.points.begin(), out.points.end());
        return out;
      }
      out.points.push_back({xn, yn});
      X = Xn;
      Yv = Yn;
    }
    throw ArithmeticError{};
  }

 private:
  struct Vec {
    double x, y;
  };
  struct Slope {
    float froude, friction;
    double f;
    bool uniform;  // at the normal depth
  };

  Slope SlopeAt(double y) const {
    // Substeps may look just past the crown, where the section functions are not defined.
    float yf = static_cast<float>(y);
    if (m_s.closed() && yf > m_top) yf = m_top;
    Slope s{m_s.FroudeTerm(yf), m_s.FrictionTerm(yf), 0, false};
    // As in the compute command's dx/dy: the friction term times S0 is a float product.
    const float fs = s.friction * m_s.slope();
    if (fs == 0) {
      s.uniform = true;
      return s;
    }
    s.f = s.froude / static_cast<double>(fs);
    if (m_s.roundsDxDy()) s.f = static_cast<float>(s.f);
    if (!std::isfinite(s.f)) s.uniform = true;
    return s;
  }

  Vec Field(double Yv) const {
    const double y = m_Y * std::exp(Yv);
    const Slope s = SlopeAt(y);
    // On the normal depth, or numerically across it: the surface runs level. Past the critical
    // depth the step only carries the path across it, where the profile ends.
    if (s.uniform || m_uniformStart || (s.friction < 0) != m_frictionNegative) return {double(m_dir), 0};
    if ((s.froude < 0) != m_froudeNegative) return {0, double(m_sy)};
    const double g = s.f * y / m_L;
    const double n = std::sqrt(1 + g * g);
    return {m_sy * g / n, m_sy / n};
  }

  const ChannelShape& m_s;
  double m_L, m_Y, m_yc;
  float m_top = 0;
  int m_dir = 1, m_sy = 1;
  bool m_frictionNegative = false, m_froudeNegative = false, m_uniformStart = false;
};

double DepthAt(const TracedProfile& p, double x) {
  const auto& pts = p.points;
  if (x <= pts.front().station) return pts.front().depth;
  if (x >= pts.back().station) return pts.back().depth;
  auto it = std::upper_bound(pts.begin(), pts.end(), x,
                             [](double v, const SurfacePoint& q) { return v < q.station; });
  const SurfacePoint& b = *it;
  const SurfacePoint& a = *(it - 1);
  if (b.station == a.station) return b.depth;
  return a.depth + (x - a.station) / (b.station - a.station) * (b.depth - a.depth);
}

struct Solution {
  TracedProfile super, sub;
  JumpOutcome outcome = JumpOutcome::Jump;
  std::optional<HydraulicJump> jump;
};

Solution Solve(const ChannelShape& s, double L, double yc, float y1, float y2, int steps) {
  const double Y = yc;
  Solution sol;
  sol.super = Tracer(s, L, Y, yc).Trace(0, y1, +1, steps);
  sol.sub = Tracer(s, L, Y, yc).Trace(L, y2, -1, steps);

  // Supercritical momentum less tailwater momentum.
  auto delta = [&](double x) {
    return s.Momentum(static_cast<float>(DepthAt(sol.super, x))) -
           s.Momentum(static_cast<float>(DepthAt(sol.sub, x)));
  };
  auto jumpAt = [&](double x) {
    HydraulicJump j;
    j.station = x;
    j.depthBefore = DepthAt(sol.super, x);
    j.depthAfter = DepthAt(sol.sub, x);
    const float yb = static_cast<float>(j.depthBefore), ya = static_cast<float>(j.depthAfter);
    j.froudeBefore = s.FroudeNumber(yb);
    j.energyLoss = double(s.Energy(yb)) - double(s.Energy(ya));
    j.length = 6.1 * j.depthAfter;
    sol.outcome = JumpOutcome::Jump;
    sol.jump = j;
    return sol;
  };

  // Where both profiles exist. The tailwater profile may stop at the critical depth (no jump
  // stands above that point) or at the crown; the supercritical one may stop at the critical
  // depth (the jump stands before that point).
  const double a = sol.sub.points.front().station, b = sol.super.points.back().station;
  const bool tailwaterReachesGate = sol.sub.end != ProfileEnd::CriticalDepth;
  if (a > b) {
    sol.outcome = JumpOutcome::Drowned;
    return sol;
  }
  double prevX = a, prevD = delta(a);
  if (prevD < 0) {
    if (tailwaterReachesGate) {
      sol.outcome = JumpOutcome::Drowned;
      return sol;
    }
    return jumpAt(a);
  }
  if (prevD == 0) return jumpAt(a);

  std::vector<double> xs;
  xs.reserve(sol.super.points.size() + sol.sub.points.size() + 1);
  for (const auto* p : {&sol.super, &sol.sub})
    for (const SurfacePoint& q : p->points)
      if (q.station > a && q.station < b) xs.push_back(q.station);
  xs.push_back(b);
  std::sort(xs.begin(), xs.end());
  for (double x : xs) {
    const double d = delta(x);
    if (d <= 0) {
      // Both depths are straight between neighbouring stations: bisect for the crossing.
      double lo = prevX, hi = x;
      for (int i = 0; i < 60 && hi - lo > 1e-12 * L; ++i) {
        const double mid = 0.5 * (lo + hi);
        (delta(mid) > 0 ? lo : hi) = mid;
      }
      return jumpAt(0.5 * (lo + hi));
    }
    prevX = x;
  }
  if (sol.super.end == ProfileEnd::ChannelEnd) {
    sol.outcome = JumpOutcome::SweptOut;
    return sol;
  }
  return jumpAt(b);
}

bool Agree(const Solution& a, const Solution& b, double L) {
  if (a.outcome != b.outcome) return false;
  if (!a.jump || !b.jump) return true;
  const HydraulicJump &p = *a.jump, &q = *b.jump;
  return std::fabs(p.station - q.station) <= kStationTolerance * std::max(q.station, 0.001 * L) &&
         std::fabs(p.depthBefore - q.depthBefore) <= kDepthTolerance &&
         std::fabs(p.depthAfter - q.depthAfter) <= kDepthTolerance;
}

Message WithDepths(MessageId id, UnitSystem units, std::string_view first, float a, std::string_view second,
                   float b) {
  const std::string unit = " " + std::string(LengthUnit(units));
  Message m = CatalogueMessage(id);
  m.text += std::string(first) + " = " + FormatFixed2(a) + unit + "\r" + std::string(second) + " = " +
            FormatFixed2(b) + unit;
  return m;
}

// A depth as the jump takes it: positive and within the float range.
std::optional<float> ReadDepth(double v) {
  if (!(v > 0) || v > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

JumpDepths DefaultJumpDepths(float yc, std::optional<float> yn, double control) {
  // Compared as shown: a depth whose text equals the critical depth's would be refused.
  const auto above = [yc](double y) { return FormatFixed2(y) != FormatFixed2(yc) && y > yc; };
  const double downstream = above(control) ? control : yn && above(*yn) ? static_cast<double>(*yn) : 1.5 * yc;
  return {FormatFixed2(0.5 * yc), FormatFixed2(downstream)};
}

JumpResult LocateJump(const ChannelProblem& channel, float y1, float y2) {
  JumpResult r;
  r.channel = channel;
  r.upstreamDepth = y1;
  r.downstreamDepth = y2;
  const Message& geometry = GeometryMessage(channel.channelType.value_or(ChannelType::Trapezoidal));
  if (!(channel.length > 0)) {
    r.refusal = CatalogueMessage(MessageId::JumpInsufficientInput);
    return r;
  }
  if (!(y1 > 0) || !(y2 > 0)) {
    r.refusal = CatalogueMessage(MessageId::JumpDepthsMissing);
    return r;
  }
  const ProfileResult depths = ChannelDepths(channel);
  if (depths.failure != GeometryFailure::None || depths.labelCount < 4) {
    r.refusal = geometry;
    return r;
  }
  r.criticalDepth = depths.labels[2];
  if (depths.hasNormalDepth) r.normalDepth = depths.labels[0];
  if (!(y1 < r.criticalDepth)) {
    r.refusal = WithDepths(MessageId::JumpUpstreamDepth, channel.units, "Upstream depth", y1, "Critical depth", r.criticalDepth);
    return r;
  }
  if (!(y2 > r.criticalDepth)) {
    r.refusal =
        WithDepths(MessageId::JumpDownstreamDepth, channel.units, "Downstream depth", y2, "Critical depth", r.criticalDepth);
    return r;
  }
  try {
    const ChannelShape s(channel);
    if (s.closed()) {
      r.crown = s.height();
      if (y2 > s.height()) {
        r.refusal = WithDepths(MessageId::JumpAboveCrown, channel.units, "Downstream depth", y2, "Height", s.height());
        return r;
      }
    }
    const double L = channel.length;
    Solution prev = Solve(s, L, r.criticalDepth, y1, y2, kFirstSteps);
    int steps = kFirstSteps;
    while (steps < kMostSteps) {
      Solution next = Solve(s, L, r.criticalDepth, y1, y2, steps * 2);
      steps *= 2;
      const bool agree = Agree(prev, next, L);
      prev = std::move(next);
      if (agree) break;
    }
    r.supercritical = std::move(prev.super);
    r.subcritical = std::move(prev.sub);
    r.outcome = prev.outcome;
    r.jump = prev.jump;
    r.steps = steps;
  } catch (const ArithmeticError&) {
    r.refusal = geometry;
  }
  return r;
}

JumpResult LocateJump(const ChannelProblem& channel, std::string_view upstreamDepth,
                      std::string_view downstreamDepth) {
  const std::optional<double> t1 = ReadBoxNumber(upstreamDepth), t2 = ReadBoxNumber(downstreamDepth);
  std::optional<float> y1, y2;
  // A number beyond the float range gets its box's own message, as in the main window.
  if (t1 && t2 && !(std::fabs(*t1) <= FLT_MAX && std::fabs(*t2) <= FLT_MAX)) {
    JumpResult r;
    r.channel = channel;
    r.refusal = CatalogueMessage(std::fabs(*t1) <= FLT_MAX ? MessageId::JumpDownstreamTooLarge
                                                           : MessageId::JumpUpstreamTooLarge);
    return r;
  }
  if (t1 && t2) y1 = ReadDepth(*t1), y2 = ReadDepth(*t2);
  if (!y1 || !y2) {
    JumpResult r;
    r.channel = channel;
    r.refusal = CatalogueMessage(t1 && t2 ? MessageId::JumpDepthsMissing : MessageId::InputError);
    return r;
  }
  return LocateJump(channel, *y1, *y2);
}

std::vector<std::string> JumpReportLines(const JumpResult& r, bool measured) {
  if (r.refusal) return {};
  const std::string unit = r.channel.units == UnitSystem::English ? " ft" : " m";
  const auto FormatFixed2 = [&](double v) { return measured ? FormatMeasure(v, r.channel.units) : corvane::FormatFixed2(v); };
  std::vector<std::string> lines{"Outcome: " + std::string(JumpOutcomeWord(r.outcome))};
  switch (r.outcome) {
    case JumpOutcome::Jump: {
      const HydraulicJump& j = *r.jump;
      lines.push_back("Station = " + FormatFixed2(j.station) + unit + " from the upstream end");
      lines.push_back("Depth before = " + FormatFixed2(j.depthBefore) + unit + ", depth after = " +
                      FormatFixed2(j.depthAfter) + unit);
      lines.push_back("Froude number before = " + corvane::FormatFixed2(j.froudeBefore));
      lines.push_back("Energy loss E1 - E2 = " + FormatFixed2(j.energyLoss) + unit);
      lines.push_back("Length of the jump = " + FormatFixed2(j.length) + unit + " (approximate: 6.1 x depth after)");
      const double beyond = j.station + j.length - r.channel.length;
      if (beyond > 0)
        lines.push_back("The jump runs " + FormatFixed2(beyond) + unit + " past the downstream end of the channel.");
      break;
    }
    case JumpOutcome::SweptOut:
      lines.push_back("The supercritical flow reaches the downstream end: no jump stands in the channel.");
      break;
    case JumpOutcome::Drowned:
      lines.push_back(r.subcritical.end == ProfileEnd::Crown
                          ? "The tailwater fills the section and submerges the gate."
                          : "The tailwater submerges the gate: the subcritical profile reaches the upstream end.");
      break;
  }
  return lines;
}

}  // namespace corvane
