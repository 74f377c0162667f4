// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/culvert.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/depth.h"
#include "engine/format.h"
#include "engine/golden.h"
#include "engine/shape.h"

namespace corvane {
namespace {

// Manning's constant and exponents as the profile's friction terms use them.
constexpr double kManningEnglish = 1.486;
constexpr double kAreaExponent = 3.333, kPerimeterExponent = 1.333;

// Bisection in double on (lower, upper] for the depth where residual changes sign from negative
// (below) to positive (above); to the last bit of the interval.
template <class Residual>
double BisectDouble(double lower, double upper, Residual&& residual) {
  for (int pass = 0; pass < 200; ++pass) {
    const double mid = 0.5 * (lower + upper);
    if (!(mid > lower && mid < upper)) break;
    if (residual(mid) > 0)
      upper = mid;
    else
      lower = mid;
  }
  return 0.5 * (lower + upper);
}

// A barrel's geometry at one depth: the shape module's, in double precision.
using SectionAt = ExactGeometry;

constexpr ChannelType ChannelTypeOf(CulvertShape shape) {
  switch (shape) {
    case CulvertShape::Circular: return ChannelType::Circular;
    case CulvertShape::Elongated: return ChannelType::Elongated;
    case CulvertShape::Box: break;
  }
  return ChannelType::Box;
}

// One barrel's section: its dimensions as the shape table reads them (diameter and wall height, or
// span and rise), its rise and its full geometry.
class BarrelSection {
 public:
  BarrelSection(CulvertShape shape, double diameter, double span, double rise, double side)
      : m_dims{ChannelTypeOf(shape), shape == CulvertShape::Box ? span : diameter,
               shape == CulvertShape::Box ? rise : shape == CulvertShape::Elongated ? side : 0.0},
        m_rise(*Crown(m_dims.type, m_dims.width, m_dims.side)),
        m_full(ExactFullGeometry(m_dims)) {}

  double rise() const { return m_rise; }
  const SectionAt& full() const { return m_full; }

  // Free surface at depth y, 0 < y <= rise.
  SectionAt at(double y) const { return ExactGeometryAt(m_dims, y); }

 private:
  SectionDims m_dims;
  double m_rise;
  SectionAt m_full;
};

// Gravity and Manning's n / k squared of the units.
struct Constants {
  double g = 0, kn = 0;
};

Constants ConstantsOf(UnitSystem units, double n) {
  const double k = units == UnitSystem::English ? kManningEnglish : 1.0;
  return {static_cast<double>(Gravity(units)), (n / k) * (n / k)};
}

double Conveyance(const SectionAt& s) { return std::pow(s.A, kAreaExponent) / std::pow(s.P, kPerimeterExponent); }

// A barrel's flow at one discharge: its friction slope, Froude number, energy and momentum.
struct BarrelFlow {
  const BarrelSection& section;
  Constants c;
  double Q, S;

  double frictionSlope(const SectionAt& s) const { return c.kn * Q * Q / Conveyance(s); }
  double froude2(const SectionAt& s) const { return Q * Q * s.T / (c.g * s.A * s.A * s.A); }
  double velocityHead(double A) const { return Q * Q / (2 * c.g * A * A); }
  double momentum(double y, const SectionAt& s) const { return Q * Q / (c.g * s.A) + s.A * y - s.M0; }
  // Full, with the pressure head p above the invert.
  double fullMomentum(double p) const {
    const SectionAt& f = section.full();
    return Q * Q / (c.g * f.A) + f.A * p - f.M0;
  }
};

double CriticalDepth(const BarrelFlow& flow) {
  const double D = flow.section.rise();
  const auto residual = [&](double y) { return 1.0 - flow.froude2(flow.section.at(y)); };
  if (residual(D) <= 0) return D;
  return BisectDouble(0.0, D, residual);
}

// The depth below the crown where the free-surface conveyance peaks: the barrel's largest
// discharge at normal depth is there.
double PeakConveyanceDepth(const BarrelSection& section) {
  const double D = section.rise();
  const auto k = [&](double y) { return Conveyance(section.at(y)); };
  const GoldenBracket peak = GoldenSectionMax(0.5 * D, D, 80, k);
  const double y = 0.5 * (peak.a + peak.b);
  return k(D) >= k(y) ? D : y;
}

std::optional<double> NormalDepth(const BarrelFlow& flow, double peakDepth) {
  if (!(flow.S > 0)) return std::nullopt;
  const double needed = flow.c.kn * flow.Q * flow.Q / flow.S;
  if (Conveyance(flow.section.at(peakDepth)) < needed) return std::nullopt;
  return BisectDouble(0.0, peakDepth, [&](double y) { return Conveyance(flow.section.at(y)) - needed; });
}

// ---- The free surface, traced by arc length ----------------------------------------------------
//
// Along a direction sigma (+1 downstream, -1 upstream) with u the distance travelled, dy/du =
// sigma (S - Sf) / (1 - Fr^2). Traced on its arc, with (du, dy) proportional to (1 - Fr^2,
// sigma (S - Sf)), the surface has no singular point at critical depth, where it turns vertical,
// nor near normal depth, where it runs level: one integration serves both, dy/dx where the depth
// changes slowly and dx/dy where it changes fast.

struct TracePoint {
  double tau, u, y, du, dy;  // arc parameter, distance, depth, and their derivatives along the arc
};

enum class TraceEnd { Length, Crown, Critical };

struct Trace {
  std::vector<TracePoint> points;
  TraceEnd end = TraceEnd::Length;
};

class SurfaceTracer {
 public:
  // subcritical: the orientation that keeps du >= 0 above critical depth; else below it.
  // A surface near normal depth stays there: within a tolerance of dn the rest is level at dn,
  // where the equation is stiff (a small discharge in a long barrel) and explicit steps would be
  // as short as the distance over which the surface settles.
  SurfaceTracer(const BarrelFlow& flow, double dc, std::optional<double> dn, int sigma, bool subcritical)
      : m_flow(flow), m_dc(dc), m_dn(dn), m_sigma(sigma), m_orient(subcritical ? 1.0 : -1.0), m_sub(subcritical) {}

  // From depth y0 until u reaches length, the depth the crown, or the regime's critical depth.
  // Into t, whose points' memory is reused.
  void trace(double y0, double length, Trace& t) const {
    t.points.clear();
    t.end = TraceEnd::Length;
    const double D = m_flow.section.rise();
    State s{0, 0, y0};
    Deriv d = deriv(s.y);
    t.points.push_back({0, 0, y0, d.du, d.dy});
    if (length <= 0) return;
    // Leaving the critical depth the wrong way: the regime has no surface here.
    if (m_sub ? d.dy < 0 && y0 <= m_dc : d.dy > 0 && y0 >= m_dc) {
      t.end = TraceEnd::Critical;
      return;
    }
    double h = std::min(0.05 * (length + D), 0.1 * D);
    for (int step = 0; step < 100000; ++step) {
      State next;
      double err = 0;
      rkStep(s, h, next, err);
      if (err > 1 || !std::isfinite(next.y) || !std::isfinite(next.u) || next.y <= 0) {
        h *= std::clamp(0.9 * std::pow(std::isfinite(err) ? err : 1e6, -0.2), 0.1, 0.5);
        if (h < 1e-14 * (length + D)) break;
        continue;
      }
      const auto crossed = [&](const State& st) -> std::optional<TraceEnd> {
        if (st.u >= length) return TraceEnd::Length;
        if (st.y >= D) return TraceEnd::Crown;
        if (m_sub ? st.y <= m_dc : st.y >= m_dc) return TraceEnd::Critical;
        return std::nullopt;
      };
      if (const auto end = crossed(next)) {
        // The event's place on the step: regula falsi (Illinois) on how far past it a step goes.
        const auto past = [&](const State& st) {
          switch (*end) {
            case TraceEnd::Length: return st.u - length;
            case TraceEnd::Crown: return st.y - D;
            case TraceEnd::Critical: break;
          }
          return m_sub ? m_dc - st.y : st.y - m_dc;
        };
        double lo = 0, hi = h, gLo = past(s), gHi = past(next);
        State at = next;
        int side = 0;
        const double tol = 1e-13 * (length + D);
        for (int i = 0; i < 60 && hi - lo > 1e-15 * (length + D) && gHi > tol; ++i) {
          double mid = gHi - gLo > 0 ? hi - gHi * (hi - lo) / (gHi - gLo) : 0.5 * (lo + hi);
          if (!(mid > lo && mid < hi)) mid = 0.5 * (lo + hi);
          State m;
          double e;
          rkStep(s, mid, m, e);
          const double gm = past(m);
          if (gm >= 0) {
            hi = mid, gHi = gm, at = m;
            if (side == 1) gLo *= 0.5;
            side = 1;
          } else {
            lo = mid, gLo = gm;
            if (side == -1) gHi *= 0.5;
            side = -1;
          }
        }
        if (*end == TraceEnd::Length) at.u = length;
        if (*end == TraceEnd::Crown) at.y = D;
        if (*end == TraceEnd::Critical) at.y = m_dc;
        const Deriv ad = deriv(at.y);
        t.points.push_back({at.tau, at.u, at.y, ad.du, ad.dy});
        t.end = *end;
        return;
      }
      s = next;
      d = deriv(s.y);
      t.points.push_back({s.tau, s.u, s.y, d.du, d.dy});
      if (m_dn && std::fabs(s.y - *m_dn) <= 1e-10 * D) {
        t.points.push_back({s.tau + (length - s.u), length, *m_dn, 1, 0});
        t.end = TraceEnd::Length;
        return;
      }
      h *= std::clamp(0.9 * std::pow(std::max(err, 1e-12), -0.2), 0.2, 4.0);
      h = std::min(h, 0.125 * (length + D));
    }
    t.end = TraceEnd::Length;  // no progress: the last point stands for the rest
    return;
  }

 private:
  struct State {
    double tau, u, y;
  };
  struct Deriv {
    double du, dy;
  };

  Deriv deriv(double y) const {
    const SectionAt s = m_flow.section.at(std::min(y, m_flow.section.rise()));
    const double b = 1.0 - m_flow.froude2(s);
    const double a = m_sigma * (m_flow.S - m_flow.frictionSlope(s));
    const double norm = std::sqrt(a * a + b * b);
    if (!(norm > 1e-300)) return {1, 0};  // critical and normal depth at once: level
    return {m_orient * b / norm, m_orient * a / norm};
  }

  // One Dormand-Prince 5(4) step of the arc parameter; err relative to the tolerance.
  void rkStep(const State& s, double h, State& out, double& err) const {
    static constexpr double a21 = 1.0 / 5, a31 = 3.0 / 40, a32 = 9.0 / 40, a41 = 44.0 / 45, a42 = -56.0 / 15,
                            a43 = 32.0 / 9, a51 = 19372.0 / 6561, a52 = -25360.0 / 2187, a53 = 64448.0 / 6561,
                            a54 = -212.0 / 729, a61 = 9017.0 / 3168, a62 = -355.0 / 33, a63 = 46732.0 / 5247,
                            a64 = 49.0 / 176, a65 = -5103.0 / 18656, b1 = 35.0 / 384, b3 = 500.0 / 1113,
                            b4 = 125.0 / 192, b5 = -2187.0 / 6784, b6 = 11.0 / 84, e1 = 71.0 / 57600,
                            e3 = -71.0 / 16695, e4 = 71.0 / 1920, e5 = -17253.0 / 339200, e6 = 22.0 / 525,
                            e7 = -1.0 / 40;
    const auto f = [&](double y) { return deriv(std::max(y, 1e-12 * m_flow.section.rise())); };
    const Deriv k1 = f(s.y);
    const Deriv k2 = f(s.y + h * (a21 * k1.dy));
    const Deriv k3 = f(s.y + h * (a31 * k1.dy + a32 * k2.dy));
    const Deriv k4 = f(s.y + h * (a41 * k1.dy + a42 * k2.dy + a43 * k3.dy));
    const Deriv k5 = f(s.y + h * (a51 * k1.dy + a52 * k2.dy + a53 * k3.dy + a54 * k4.dy));
    const Deriv k6 = f(s.y + h * (a61 * k1.dy + a62 * k2.dy + a63 * k3.dy + a64 * k4.dy + a65 * k5.dy));
    out.tau = s.tau + h;
    out.y = s.y + h * (b1 * k1.dy + b3 * k3.dy + b4 * k4.dy + b5 * k5.dy + b6 * k6.dy);
    out.u = s.u + h * (b1 * k1.du + b3 * k3.du + b4 * k4.du + b5 * k5.du + b6 * k6.du);
    const Deriv k7 = f(out.y);
    const double ey = h * (e1 * k1.dy + e3 * k3.dy + e4 * k4.dy + e5 * k5.dy + e6 * k6.dy + e7 * k7.dy);
    const double eu = h * (e1 * k1.du + e3 * k3.du + e4 * k4.du + e5 * k5.du + e6 * k6.du + e7 * k7.du);
    const double tol = 1e-10 * m_flow.section.rise();
    err = std::max(std::fabs(ey), std::fabs(eu)) / tol;
  }

  const BarrelFlow& m_flow;
  double m_dc;
  std::optional<double> m_dn;
  int m_sigma;
  double m_orient;
  bool m_sub;
};

// The depth of a trace at distance u (within its span), by cubic Hermite interpolation on the arc.
double DepthAt(const Trace& t, double u) {
  const auto& p = t.points;
  if (p.size() == 1 || u <= p.front().u) return p.front().y;
  if (u >= p.back().u) return p.back().y;
  const auto it = std::lower_bound(p.begin(), p.end(), u, [](const TracePoint& a, double v) { return a.u < v; });
  const TracePoint& b = *it;
  const TracePoint& a = *(it - 1);
  const double h = b.tau - a.tau;
  const auto hermite = [h](double s, double f0, double d0, double f1, double d1) {
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * f0 + (s3 - 2 * s2 + s) * h * d0 + (-2 * s3 + 3 * s2) * f1 + (s3 - s2) * h * d1;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (hermite(mid, a.u, a.du, b.u, b.du) < u) lo = mid;
    else hi = mid;
  }
  const double s = 0.5 * (lo + hi);
  return hermite(s, a.y, a.dy, b.y, b.dy);
}

// ---- One barrel at one discharge ----------------------------------------------------------------

// The tailwater side of the barrel, traced upstream from the outlet: full from the outlet up to
// fullUpTo (distance from the outlet; 0 when the outlet is free), then free along `free`, then
// full again from fullFrom (the free surface met the crown).
struct OutletSide {
  double outletHead = 0;  // the pressure head (full) or depth at the outlet
  bool outletFull = false;
  double fullUpTo = 0;
  double fullSlope = 0;  // Sf_full - S: the full part's pressure head gained per unit going upstream
  const Trace* free = nullptr;
  std::optional<double> fullFrom;  // where the free surface reached the crown
  bool reachesInlet = false;       // above critical depth, free or full
  double length = 0;

  // Whether the distance from the outlet is under the full part.
  bool fullAt(double xi) const { return (outletFull && xi <= fullUpTo) || (fullFrom && xi >= *fullFrom); }
  // Pressure head or depth above the invert at distance xi from the outlet (where the side exists).
  double headAt(double xi, double D) const {
    if (outletFull && xi <= fullUpTo) return outletHead + fullSlope * xi;
    if (fullFrom && xi >= *fullFrom) return D + fullSlope * (xi - *fullFrom);
    return free ? DepthAt(*free, xi - (outletFull ? fullUpTo : 0)) : outletHead;
  }
  // The nearest distance from the outlet that the side reaches.
  double upstreamEnd() const {
    if (reachesInlet) return length;
    if (free && !free->points.empty()) return (outletFull ? fullUpTo : 0) + free->points.back().u;
    return outletFull ? fullUpTo : 0;
  }
};

// The two surfaces of a barrel, kept from one computation to the next on each thread: a batch's
// threads share two heaps, and fresh points for every surface would have them queue for its lock.
thread_local Trace t_outletTrace, t_inletTrace;

struct BarrelOutcome {
  double dc = 0;
  std::optional<double> dn;
  bool supercritical = false;
  std::optional<double> outletControl;  // HWo
  BarrelSurface surface = BarrelSurface::PartlyFull;
  std::optional<double> station;
  double outletDepth = 0, outletVelocity = 0;
  std::vector<BarrelPoint> profile;
};

class BarrelComputation {
 public:
  BarrelComputation(const BarrelSection& section, Constants c, double Q, double S, double L, double ke,
                    double peakDepth, bool profiles)
      : m_flow{section, c, Q, S}, m_L(L), m_ke(ke), m_peak(peakDepth), m_profiles(profiles) {}

  BarrelOutcome run(double tw) {
    BarrelOutcome out;
    const double D = m_flow.section.rise();
    out.dc = CriticalDepth(m_flow);
    out.dn = NormalDepth(m_flow, m_peak);
    const OutletSide side = outletSide(tw, out.dc, out.dn);
    const bool steep = m_flow.frictionSlope(m_flow.section.at(out.dc)) <= m_flow.S;
    const SectionAt& full = m_flow.section.full();
    if (!(steep && !side.reachesInlet)) {
      // Outlet control: the energy at the inlet with the entrance loss.
      const double head = side.headAt(m_L, D);
      const bool inletFull = side.fullAt(m_L) || head >= D;
      const double A = inletFull ? full.A : m_flow.section.at(head).A;
      out.outletControl = head + (1 + m_ke) * m_flow.velocityHead(A);
      if (side.outletFull && side.fullAt(m_L)) out.surface = BarrelSurface::Full;
      else if (side.outletFull) out.surface = BarrelSurface::FullDownstream, out.station = m_L - side.fullUpTo;
      else if (side.fullFrom) out.surface = BarrelSurface::FullUpstream, out.station = m_L - *side.fullFrom;
      else out.surface = BarrelSurface::PartlyFull;
      setOutlet(out, side, D);
      if (m_profiles) {
        appendSide(out.profile, side, 0, m_L, D);
        std::reverse(out.profile.begin(), out.profile.end());
      }
      return out;
    }
    // Supercritical from the inlet: S2 from critical depth, and a jump where the tailwater side's
    // momentum overtakes the sequent's.
    out.supercritical = true;
    Trace& s2 = t_inletTrace;
    SurfaceTracer(m_flow, out.dc, out.dn, +1, false).trace(out.dc, m_L, s2);
    const double reach = side.upstreamEnd();  // distance from the outlet
    const double xStart = m_L - reach;        // the station where the tailwater side begins
    const auto superMomentum = [&](double x) {
      const double y = DepthAt(s2, x);
      return m_flow.momentum(y, m_flow.section.at(y));
    };
    const auto sideMomentum = [&](double x) {
      const double xi = m_L - x;
      const double h = side.headAt(xi, D);
      if (side.fullAt(xi) || h >= D) return m_flow.fullMomentum(std::max(h, D));
      return m_flow.momentum(h, m_flow.section.at(h));
    };
    const auto gap = [&](double x) { return sideMomentum(x) - superMomentum(x); };
    std::optional<double> jumpAt;
    if (gap(m_L) > 0) {
      // The first station going downstream where the tailwater side's momentum exceeds it.
      double lo = xStart, hi = m_L;
      const int samples = 64;
      for (int i = 1; i <= samples; ++i) {
        const double x = xStart + (m_L - xStart) * i / samples;
        if (gap(x) > 0) {
          hi = x;
          break;
        }
        lo = x;
      }
      for (int i = 0; i < 100 && hi - lo > 1e-12 * (m_L + D); ++i) {
        const double mid = 0.5 * (lo + hi);
        if (gap(mid) > 0) hi = mid;
        else lo = mid;
      }
      jumpAt = 0.5 * (lo + hi);
    }
    for (const TracePoint& p : s2.points) {
      if (!m_profiles || (jumpAt && p.u > *jumpAt)) break;
      const double A = m_flow.section.at(p.y).A;
      out.profile.push_back({p.u, p.y, p.y + m_flow.velocityHead(A), false});
    }
    if (jumpAt) {
      out.surface = BarrelSurface::Jump;
      out.station = *jumpAt;
      const double ySuper = DepthAt(s2, *jumpAt);
      const double A = m_flow.section.at(ySuper).A;
      if (m_profiles) {
        if (out.profile.empty() || out.profile.back().station < *jumpAt)
          out.profile.push_back({*jumpAt, ySuper, ySuper + m_flow.velocityHead(A), false});
        std::vector<BarrelPoint> after;
        appendSide(after, side, 0, m_L - *jumpAt, D);
        std::reverse(after.begin(), after.end());
        if (!after.empty()) after.front().station = *jumpAt;  // the same station on both sides, exactly
        out.profile.insert(out.profile.end(), after.begin(), after.end());
      }
      setOutlet(out, side, D);
    } else {
      out.surface = BarrelSurface::Supercritical;
      out.outletDepth = s2.points.back().y;
      out.outletVelocity = m_flow.Q / m_flow.section.at(out.outletDepth).A;
    }
    return out;
  }

 private:
  OutletSide outletSide(double tw, double dc, std::optional<double> dn) const {
    OutletSide side;
    side.length = m_L;
    const double D = m_flow.section.rise();
    const SectionAt& full = m_flow.section.full();
    side.fullSlope = m_flow.frictionSlope(full) - m_flow.S;
    double freeStart = 0, y0 = std::max(dc, tw);
    if (tw >= D || y0 >= D) {
      side.outletFull = true;
      side.outletHead = std::max(tw, D);
      // Going upstream the grade line falls to the crown where the barrel is steeper than its
      // friction slope; upstream of there the surface is free.
      if (side.fullSlope >= 0 || side.outletHead + side.fullSlope * m_L >= D) {
        side.fullUpTo = m_L;
        side.reachesInlet = true;
        return side;
      }
      side.fullUpTo = (side.outletHead - D) / -side.fullSlope;
      freeStart = side.fullUpTo;
      y0 = D;
    } else {
      side.outletHead = y0;
    }
    SurfaceTracer(m_flow, dc, dn, -1, true).trace(y0, m_L - freeStart, t_outletTrace);
    side.free = &t_outletTrace;
    // A surface that starts at the crown falling away upstream is free from there.
    if (side.free->end == TraceEnd::Crown && side.free->points.size() > 1) {
      side.fullFrom = freeStart + side.free->points.back().u;
      side.reachesInlet = true;
      if (side.fullSlope < 0) {
        // Full again upstream on a barrel steeper than its friction slope cannot last: the grade
        // line is held at the crown to the inlet.
        side.fullSlope = 0;
      }
    } else if (side.free->end == TraceEnd::Crown) {
      side.fullFrom = freeStart;
      side.reachesInlet = true;
      side.fullSlope = std::max(side.fullSlope, 0.0);
    } else {
      side.reachesInlet = side.free->end == TraceEnd::Length;
    }
    return side;
  }

  void setOutlet(BarrelOutcome& out, const OutletSide& side, double D) const {
    if (side.outletFull) {
      out.outletDepth = D;
      out.outletVelocity = m_flow.Q / m_flow.section.full().A;
    } else {
      out.outletDepth = side.outletHead;
      out.outletVelocity = m_flow.Q / m_flow.section.at(side.outletHead).A;
    }
  }

  // The tailwater side's points from distance `from` to `to` upstream of the outlet, outlet first.
  void appendSide(std::vector<BarrelPoint>& pts, const OutletSide& side, double from, double to, double D) const {
    const SectionAt& full = m_flow.section.full();
    const double fullHead = m_flow.velocityHead(full.A);
    const auto addFull = [&](double xi) {
      if (xi < from || xi > to) return;
      const double p = side.headAt(xi, D);
      pts.push_back({m_L - xi, p, p + fullHead, true});
    };
    if (side.outletFull) {
      addFull(0);
      addFull(std::min(side.fullUpTo, to));
    }
    if (side.free) {
      const double start = side.outletFull ? side.fullUpTo : 0;
      for (const TracePoint& p : side.free->points) {
        const double xi = start + p.u;
        if (xi < from || xi > to) continue;
        const double A = m_flow.section.at(p.y).A;
        pts.push_back({m_L - xi, p.y, p.y + m_flow.velocityHead(A), p.y >= D});
      }
    }
    if (side.fullFrom) {
      addFull(std::max(*side.fullFrom, from));
      addFull(to);
    }
    if (pts.empty() || pts.back().station > m_L - to) {
      const double h = side.headAt(to, D);
      const bool isFull = side.fullAt(to) || h >= D;
      const double A = isFull ? full.A : m_flow.section.at(h).A;
      pts.push_back({m_L - to, h, h + m_flow.velocityHead(A), isFull});
    }
  }

  BarrelFlow m_flow;
  double m_L, m_ke, m_peak;
  bool m_profiles;
};

std::string SurfaceText(BarrelSurface s, std::optional<double> station) {
  const std::string x = station ? FormatFixed2(*station) : std::string();
  switch (s) {
    case BarrelSurface::Supercritical: return "supercritical barrel";
    case BarrelSurface::Jump: return "jump in the barrel at " + x;
    case BarrelSurface::PartlyFull: return "partly full";
    case BarrelSurface::Full: return "full barrel";
    case BarrelSurface::FullUpstream: return "full upstream of " + x;
    case BarrelSurface::FullDownstream: return "full downstream of " + x;
  }
  return {};
}

double TrapNormalDepth(const TailwaterChannel& ch, Constants c, double Q) {
  const auto area = [&](double y) { return y * (ch.bottomWidth + ch.sideSlope * y); };
  const auto perimeter = [&](double y) { return ch.bottomWidth + 2 * y * std::sqrt(1 + ch.sideSlope * ch.sideSlope); };
  const double needed = c.kn * Q * Q / ch.slope;
  const auto residual = [&](double y) { return Conveyance({area(y), perimeter(y), 0, 0}) - needed; };
  double hi = 1;
  for (int i = 0; i < 2000 && residual(hi) <= 0; ++i) hi *= 2;
  return BisectDouble(0.0, hi, residual);
}

// Everything of one arrangement that does not depend on the discharge.
class Crossing {
 public:
  explicit Crossing(const CulvertInputs& in)
      : m_in(in),
        m_section(in.shape, in.diameter, in.span, in.rise, in.side),
        m_c(ConstantsOf(in.units, in.n)),
        m_S((in.inletInvert - in.outletInvert) / in.length),
        m_ke(EffectiveKe(in)),
        m_inlet(EffectiveInlet(in)),
        m_peak(PeakConveyanceDepth(m_section)) {}

  const BarrelSection& section() const { return m_section; }

  struct Tailwater {
    double depth = 0, velocity = 0;
  };
  Tailwater tailwater(double total) const {
    Tailwater tw;
    switch (m_in.tailwater) {
      case TailwaterKind::FreeOutfall: break;
      case TailwaterKind::Depth: tw.depth = m_in.tailwaterDepth, tw.velocity = m_in.tailwaterVelocity.value_or(0); break;
      case TailwaterKind::Elevation:
        tw.depth = m_in.tailwaterElevation - m_in.outletInvert;
        tw.velocity = m_in.tailwaterVelocity.value_or(0);
        break;
      case TailwaterKind::Channel: {
        const Constants cc = ConstantsOf(m_in.units, m_in.channel.n);
        tw.depth = TrapNormalDepth(m_in.channel, cc, total);
        tw.velocity = total / (tw.depth * (m_in.channel.bottomWidth + m_in.channel.sideSlope * tw.depth));
        break;
      }
    }
    if (!(tw.depth > 0)) tw.depth = 0;
    return tw;
  }

  // The headwater depth and everything else of the culvert's discharge Qc (all barrels).
  CulvertRow culvert(double Qc, const Tailwater& tw, bool keepProfile = true) const {
    CulvertRow row;
    const double Q = Qc / m_in.barrels;
    const double D = m_section.rise();
    const SectionAt& full = m_section.full();
    BarrelComputation barrel(m_section, m_c, Q, m_S, m_in.length, m_ke, m_peak, m_in.profiles && keepProfile);
    BarrelOutcome b = barrel.run(tw.depth);
    row.culvertDischarge = Qc;
    row.criticalDepth = b.dc;
    row.normalDepth = b.dn;
    row.inletControlDepth = D * inletRatio(Q, b.dc);
    row.outletControlDepth = b.outletControl;
    // The manual's full-flow method.
    const double V = Q / full.A;
    const double R = full.A / full.P;
    const double kf = m_in.units == UnitSystem::English ? 29.0 : 19.63;
    double exitTerm = 1.0;
    if (m_in.creditExitVelocity) exitTerm = V > 0 ? std::max(0.0, (V * V - tw.velocity * tw.velocity) / (V * V)) : 0;
    const double H = (exitTerm + m_ke + kf * m_in.n * m_in.n * m_in.length / std::pow(R, 1.33)) * V * V / (2 * m_c.g);
    const double ho = std::max(tw.depth, 0.5 * (b.dc + D));
    row.fullFlowOutletControlDepth = H + ho - m_in.length * m_S;
    row.fullFlowOutsideRange = row.fullFlowOutletControlDepth < 0.75 * D;
    row.control = b.outletControl && *b.outletControl > row.inletControlDepth ? CulvertControl::Outlet
                                                                             : CulvertControl::Inlet;
    row.headwaterDepth = row.control == CulvertControl::Outlet ? *b.outletControl : row.inletControlDepth;
    row.headwaterElevation = m_in.inletInvert + row.headwaterDepth;
    row.hwOverRise = row.headwaterDepth / D;
    row.surface = b.surface;
    row.surfaceStation = b.station;
    row.flowType = std::string(CulvertControlWord(row.control)) + " control, " + SurfaceText(b.surface, b.station);
    row.outletDepth = b.outletDepth;
    row.outletVelocity = b.outletVelocity;
    row.tailwaterDepth = tw.depth;
    row.tailwaterVelocity = tw.velocity;
    if (m_in.profiles) row.profile = std::move(b.profile);
    return row;
  }

  // The row of a total discharge, shared with the road at one headwater.
  CulvertRow row(double total) const {
    const Tailwater tw = tailwater(total);
    if (m_in.roadway && m_in.outletInvert + tw.depth > m_in.roadway->crest) {
      CulvertRow row;
      row.totalDischarge = total;
      row.message = Message{MessageIcon::Exclamation, "Tailwater Above Crest",
                            "The tailwater stands above the road's crest: the weir would be submerged, and the row of "
                            "that discharge is not computed."};
      return row;
    }
    CulvertRow all = culvert(total, tw);
    all.totalDischarge = total;
    if (!m_in.roadway || !(all.headwaterElevation > m_in.roadway->crest)) return all;
    // The smallest culvert discharge whose headwater carries the rest over the road.
    const Roadway& road = *m_in.roadway;
    const auto over = [&](double hwElevation) {
      const double h = hwElevation - road.crest;
      return h > 0 ? road.weirCoefficient * road.length * std::pow(h, 1.5) : 0.0;
    };
    // Regula falsi (Illinois) on the gap between the culvert's headwater and the one at which
    // the road carries the rest, nearly linear in the culvert's discharge; a bisection where it
    // keeps to one side, as where the culvert's headwater jumps.
    const auto roadHeadwater = [&](double q) { return road.crest + std::pow(std::max(q, 0.0) / (road.weirCoefficient * road.length), 2.0 / 3.0); };
    double lo = 0, hi = total;
    CulvertRow atHi = std::move(all);
    double gLo = m_in.inletInvert - roadHeadwater(total), gHi = atHi.headwaterElevation - road.crest;
    double fHi = atHi.culvertDischarge + over(atHi.headwaterElevation) - total;
    int side = 0, sameSide = 0;
    for (int i = 0; i < 200 && hi - lo > 1e-9 * total && fHi > 1e-9 * total; ++i) {
      double q = gHi - gLo > 0 ? hi - gHi * (hi - lo) / (gHi - gLo) : 0.5 * (lo + hi);
      if (!(q > lo && q < hi) || sameSide >= 4) q = 0.5 * (lo + hi), sameSide = 0;
      CulvertRow r = culvert(q, tw, false);
      const double g = r.headwaterElevation - roadHeadwater(total - q);
      const int now = g >= 0 ? 1 : -1;
      sameSide = now == side ? sameSide + 1 : 0;
      if (g >= 0) {
        hi = q, gHi = g, fHi = q + over(r.headwaterElevation) - total, atHi = std::move(r);
        if (side == 1) gLo *= 0.5;
      } else {
        lo = q, gLo = g;
        if (side == -1) gHi *= 0.5;
      }
      side = now;
    }
    // The surface of the discharge found, for drawing; the search's trials keep none.
    if (m_in.profiles && atHi.profile.empty()) atHi.profile = culvert(atHi.culvertDischarge, tw).profile;
    atHi.totalDischarge = total;
    atHi.roadDischarge = total - atHi.culvertDischarge;
    return atHi;
  }

 private:
  double inletRatio(double Q, double dc) const {
    const double D = m_section.rise();
    const double A = m_section.full().A;
    const double ku = m_in.units == UnitSystem::English ? 1.0 : 1.811;
    const double X = ku * Q / (A * std::sqrt(D));
    const auto hcOverD = [&](double q, double yc) {
      const double Ac = m_section.at(yc).A;
      return (yc + q * q / (2 * m_c.g * Ac * Ac)) / D;
    };
    if (X <= 3.5) return UnsubmergedRatio(m_inlet, X, m_inlet.form == 1 ? hcOverD(Q, dc) : 0, m_S);
    if (X >= 4.0) return SubmergedRatio(m_inlet, X, m_S);
    double hc35 = 0;
    if (m_inlet.form == 1) {
      const double q35 = 3.5 * A * std::sqrt(D) / ku;
      const BarrelFlow flow{m_section, m_c, q35, m_S};
      hc35 = hcOverD(q35, CriticalDepth(flow));
    }
    return InletControlRatio(m_inlet, X, hc35, m_S);
  }

  const CulvertInputs& m_in;
  BarrelSection m_section;
  Constants m_c;
  double m_S, m_ke;
  const InletType& m_inlet;
  double m_peak;
};

bool Meets(const CulvertInputs& in, const CulvertRow& row) {
  if (!row.computed()) return false;
  if (in.allowableElevation) return row.headwaterElevation <= *in.allowableElevation;
  return row.hwOverRise <= in.allowableHwOverRise.value_or(0);
}

}  // namespace

const InletType* InletTypeByName(std::string_view cliName) {
  for (const InletType& t : kInletTypes)
    if (t.cliName == cliName) return &t;
  return nullptr;
}

const InletType& DefaultInletType(CulvertShape shape) {
  for (const InletType& t : kInletTypes)
    if (t.shape == shape) return t;
  return kInletTypes[0];
}

const InletType& EffectiveInlet(const CulvertInputs& in) {
  return in.inlet ? *in.inlet : DefaultInletType(in.shape);
}

double EffectiveKe(const CulvertInputs& in) { return in.ke.value_or(EffectiveInlet(in).ke); }

double BarrelRise(const CulvertInputs& in) {
  switch (in.shape) {
    case CulvertShape::Circular: return in.diameter;
    case CulvertShape::Box: return in.rise;
    case CulvertShape::Elongated: return in.diameter + in.side;
  }
  return 0;
}

double UnsubmergedRatio(const InletType& inlet, double X, double hcOverRise, double slope) {
  const double k = inlet.K * std::pow(X, inlet.M);
  return inlet.form == 1 ? hcOverRise + k + inlet.Ks * slope : k;
}

double SubmergedRatio(const InletType& inlet, double X, double slope) {
  return inlet.c * X * X + inlet.Y + inlet.Ks * slope;
}

double InletControlRatio(const InletType& inlet, double X, double hcOverRise, double slope) {
  if (X <= 3.5) return UnsubmergedRatio(inlet, X, hcOverRise, slope);
  if (X >= 4.0) return SubmergedRatio(inlet, X, slope);
  const double u = UnsubmergedRatio(inlet, 3.5, hcOverRise, slope);
  const double s = SubmergedRatio(inlet, 4.0, slope);
  return u + (s - u) * (X - 3.5) / 0.5;
}

std::vector<double> CulvertDischarges(const CulvertInputs& in) {
  std::vector<double> q;
  if (in.from && in.to)
    for (int i = 0; i <= in.steps; ++i) q.push_back(*in.from + i * (*in.to - *in.from) / in.steps);
  q.push_back(in.designDischarge);
  std::sort(q.begin(), q.end());
  q.erase(std::unique(q.begin(), q.end()), q.end());
  return q;
}

CulvertRow ComputeCulvertRow(const CulvertInputs& inputs, double totalDischarge) {
  return Crossing(inputs).row(totalDischarge);
}

std::vector<BarrelSize> StandardBarrelSizes(CulvertShape shape, UnitSystem units) {
  std::vector<BarrelSize> sizes;
  const bool english = units == UnitSystem::English;
  if (shape == CulvertShape::Box) {
    // Spans 3 to 12 and rises 2 to the span in steps of 1 ft or 0.3 m, counted in whole steps
    // so that no size drifts.
    const double unit = english ? 1.0 : 0.3;
    for (int s = 3; s <= 12; ++s)
      for (int r = 2; r <= s; ++r) sizes.push_back({0, s * unit, r * unit});
    std::stable_sort(sizes.begin(), sizes.end(), [](const BarrelSize& a, const BarrelSize& b) {
      const double aa = a.span * a.rise, ab = b.span * b.rise;
      return aa != ab ? aa < ab : a.rise < b.rise;
    });
    return sizes;
  }
  // Pipes 1.0 to 12.0 ft by 0.5, or 0.30 to 3.60 m by 0.15; already ordered by area and rise.
  for (int i = 2; i <= 24; ++i) sizes.push_back({i * (english ? 0.5 : 0.15), 0, 0});
  return sizes;
}

CulvertResult ComputeCulvert(const CulvertInputs& inputs) {
  CulvertResult result;
  result.inputs = inputs;
  const bool designMode = inputs.allowableElevation || inputs.allowableHwOverRise;
  if (designMode) {
    const std::vector<BarrelSize> sizes =
        inputs.sizes.empty() ? StandardBarrelSizes(inputs.shape, inputs.units) : inputs.sizes;
    const auto withSize = [&](const BarrelSize& size, int n) {
      CulvertInputs in = inputs;
      in.barrels = n;
      if (inputs.shape == CulvertShape::Box) in.span = size.span, in.rise = size.rise;
      else in.diameter = size.diameter;
      return in;
    };
    CulvertDesign design;
    bool found = false;
    for (int n = 1; n <= inputs.barrels && !found; ++n)
      for (const BarrelSize& size : sizes) {
        const CulvertInputs in = withSize(size, n);
        if (Meets(in, Crossing(in).row(in.designDischarge))) {
          design = {size, n, true};
          found = true;
          break;
        }
      }
    if (!found) {
      design = {sizes.back(), inputs.barrels, false};
      result.messages.push_back({MessageIcon::Exclamation, "No Size Meets the Allowable",
                                 "No size of the list meets the allowable headwater at the design discharge with " +
                                     std::to_string(inputs.barrels) +
                                     (inputs.barrels == 1 ? " barrel" : " barrels") +
                                     ": the table is for the largest size at the most barrels."});
    }
    result.design = design;
    result.inputs = withSize(design.size, design.barrels);
  }
  const Crossing crossing(result.inputs);
  result.fullArea = crossing.section().full().A;
  result.rise = crossing.section().rise();
  for (double q : CulvertDischarges(result.inputs)) {
    result.rows.push_back(crossing.row(q));
    if (q == result.inputs.designDischarge) result.designRow = result.rows.size() - 1;
    if (result.rows.back().message &&
        std::find(result.messages.begin(), result.messages.end(), *result.rows.back().message) ==
            result.messages.end())
      result.messages.push_back(*result.rows.back().message);
  }
  return result;
}

std::vector<std::string> CulvertHeadings(UnitSystem units) {
  const std::string q(DischargeUnit(units)), y(LengthUnit(units)), v(VelocityUnit(units));
  return {"Total Discharge, " + q,  "Culvert Discharge, " + q, "Road Discharge, " + q, "HW Elevation, " + y,
          "HW Depth, " + y,         "Inlet Control HW, " + y,  "Outlet Control HW, " + y,
          "Full-Flow Method HW, " + y, "Control",              "Flow Type",
          "Normal Depth, " + y,     "Critical Depth, " + y,    "Outlet Depth, " + y,  "Outlet Velocity, " + v,
          "Tailwater Depth, " + y,  "Tailwater Velocity, " + v, "HW/D",               "Message"};
}

std::vector<std::string> CulvertCells(const CulvertRow& row) {
  const std::string none = "----";
  const auto n = [&](std::optional<double> v) { return v ? FormatFixed2(*v) : none; };
  if (!row.computed()) {
    std::vector<std::string> cells(18, none);
    cells[0] = FormatFixed2(row.totalDischarge);
    cells[8] = cells[9] = "";
    cells[17] = row.message->title;
    return cells;
  }
  return {FormatFixed2(row.totalDischarge),     FormatFixed2(row.culvertDischarge),
          FormatFixed2(row.roadDischarge),      FormatFixed2(row.headwaterElevation),
          FormatFixed2(row.headwaterDepth),     FormatFixed2(row.inletControlDepth),
          n(row.outletControlDepth),            FormatFixed2(row.fullFlowOutletControlDepth),
          std::string(CulvertControlWord(row.control)), row.flowType,
          n(row.normalDepth),                   FormatFixed2(row.criticalDepth),
          FormatFixed2(row.outletDepth),        FormatFixed2(row.outletVelocity),
          FormatFixed2(row.tailwaterDepth),     FormatFixed2(row.tailwaterVelocity),
          FormatFixed2(row.hwOverRise),         ""};
}

std::string CulvertTable(const CulvertResult& result, char sep, std::string_view eol, bool quote) {
  std::string out;
  const auto headings = CulvertHeadings(result.inputs.units);
  AppendTableRow(out, headings, sep, eol, quote);
  for (const CulvertRow& row : result.rows) AppendTableRow(out, CulvertCells(row), sep, eol, quote);
  return out;
}

}  // namespace corvane
