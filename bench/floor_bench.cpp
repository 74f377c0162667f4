// SPDX-License-Identifier: GPL-3.0-or-later
// The libm floor of each profile driver, side by side with the driver.
//
// A floor run makes the mathematical-library calls that no exact engine can avoid: each pure
// sub-result (half-angle, its sine and cosine, area, the powers) once per depth, at exactly the depths
// the driver visits and in the driver's dependent order (the bisections really bisect, the steps
// really step), linked by the plain arithmetic the results need and nothing else: no checks, no
// failure handling, no dispatch. Before timing, every floor run is checked to reproduce its driver's
// labels and rows bit for bit, so it cannot be cheaper by skipping work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/profile.h"
#include "engine/records.h"

namespace {

using corvane::ProfileResult;
using corvane::ProfileRow;

// Geometry of one depth.
struct Geo {
  float A = 0;
  double T = 0;  // top width, float-valued except the trapezoid's
  float P = 0;
};

// The half-angle of a round section and its sine and cosine.
struct Arc {
  float theta;
  double s, c;
};

Arc ArcOf(float y, float r) {
  const float x = static_cast<float>(1 - static_cast<double>(y) / r);
  const float theta = static_cast<float>(std::atan(-x / std::sqrt(static_cast<double>(-x * x + 1))) + 1.5708);
  return {theta, std::sin(static_cast<double>(theta)), std::cos(static_cast<double>(theta))};
}

// What every round shape shares: the constants of one run, and the circle below its walls.
struct Round {
  float r, pi, Q, g, K, S0;
  float D = 2 * r;
  double Q2 = std::pow(Q, 2);
  double Q2K = Q2 * K;
  double twoG = 2.0 * g;
  double quarterDD = (0.25 * D) * D;
  double DD6 = (D * D) / 6.0;
  double piR2 = pi * std::pow(r, 2);
  double halfPiR2 = (0.5 * pi) * std::pow(r, 2);

  // Circle at depth y: area, top width and perimeter from one half-angle.
  Geo Circle(float y, Arc& arc) const {
    if (y == D) {
      const double crown = static_cast<float>(3.1416);
      arc = {static_cast<float>(crown), std::sin(crown), std::cos(crown)};
      return {static_cast<float>(piR2), static_cast<float>(D * arc.s), D * arc.theta};
    }
    arc = ArcOf(y, r);
    return {static_cast<float>(quarterDD * (arc.theta - arc.c * arc.s)), static_cast<float>(D * arc.s), D * arc.theta};
  }
  double SegmentMoment(const Arc& arc, float A) const {
    return r * (DD6 * std::pow(arc.s, 3) - A * arc.c);
  }

  float Froude(const Geo& g3) const { return static_cast<float>(1.0 - Q2 * g3.T / (g * std::pow(g3.A, 3))); }
  float Friction(const Geo& g3) const {
    return static_cast<float>(1.0 - Q2K / (std::pow(g3.A, 3.333) / std::pow(g3.P, 1.333)));
  }
  float Energy(float y, const Geo& g3) const { return static_cast<float>(y + Q2 / (twoG * std::pow(g3.A, 2))); }
  double MomentumTerm(float A) const { return (Q * Q) / static_cast<double>(g * A); }
  template <class P>
  float TopWidth(const P& p) const { return static_cast<float>(p.geo.T); }
};

// A depth with what the driver needs of it; Extra holds what the momentum needs beyond the geometry.
template <class Extra>
struct Point {
  float y;
  Geo geo;
  Extra extra;
};

struct CircFloor : Round {
  using Slope = double;
  static constexpr bool kClosed = true, kTrapezoid = false;
  double Ceiling() const { return D; }
  Point<Arc> At(float y) const {
    Point<Arc> p{y, {}, {}};
    p.geo = Circle(y, p.extra);
    return p;
  }
  Slope DxDy(const Point<Arc>& p) const { return Froude(p.geo) / static_cast<double>(Friction(p.geo) * S0); }
  double Momentum(const Point<Arc>& p) const { return SegmentMoment(p.extra, p.geo.A) + MomentumTerm(p.geo.A); }
};

struct UFloor : Round {
  using Slope = float;
  static constexpr bool kClosed = false, kTrapezoid = false;
  double Ceiling() const { return 100; }
  Point<Arc> At(float y) const {
    Point<Arc> p{y, {}, {}};
    if (y >= r) {
      p.geo = {static_cast<float>(halfPiR2 + (D * (y - r))), D, pi * r + 2 * (y - r)};
    } else {
      p.extra = ArcOf(y, r);
      p.geo = {static_cast<float>(quarterDD * (p.extra.theta - p.extra.c * p.extra.s)),
               static_cast<float>(D * p.extra.s), D * p.extra.theta};
    }
    return p;
  }
  Slope DxDy(const Point<Arc>& p) const {
    return static_cast<float>(Froude(p.geo) / static_cast<double>(Friction(p.geo) * S0));
  }
  double Momentum(const Point<Arc>& p) const {
    const float y = p.y;
    if (y < r) return SegmentMoment(p.extra, p.geo.A) + MomentumTerm(p.geo.A);
    if (y == r) return SegmentMoment(ArcOf(y, r), p.geo.A) + MomentumTerm(p.geo.A);
    return r * std::pow(y - r, 2) + halfPiR2 * ((0.4244 * r + y) - r) + MomentumTerm(p.geo.A);
  }
};

struct ElongFloor : Round {
  using Slope = float;
  static constexpr bool kClosed = true, kTrapezoid = false;
  double height;  // D + h in double
  float h;
  float top = r + h;
  double Ceiling() const { return height; }

  Geo Wall(float y) const { return {static_cast<float>(halfPiR2 + (D * (y - r))), D, pi * r + 2 * (y - r)}; }
  Point<Arc> At(float y) const {
    Point<Arc> p{y, {}, {}};
    if (r <= y && y <= top) {
      p.geo = Wall(y);
    } else if (y > top) {
      p.geo = Circle(y - h, p.extra);
      p.geo.A = p.geo.A + D * h;
      p.geo.P = p.geo.P + 2 * h;
    } else {
      p.geo = Circle(y, p.extra);
    }
    return p;
  }
  Slope DxDy(const Point<Arc>& p) const {
    return static_cast<float>(Froude(p.geo) / static_cast<double>(Friction(p.geo) * S0));
  }
  double Momentum(const Point<Arc>& p) const {
    const float y = p.y;
    const float A = p.geo.A;
    if (y < r) return SegmentMoment(p.extra, A) + MomentumTerm(A);
    if (y == r) return SegmentMoment(ArcOf(y, r), A) + MomentumTerm(A);
    if (y <= top) return r * std::pow(y - r, 2) + halfPiR2 * ((0.4244 * r + y) - r) + MomentumTerm(A);
    const float F1 = static_cast<float>((D * h) * (((h / 2.0 + y) - r) - h));
    const float S = static_cast<float>(halfPiR2);
    const float F2 = static_cast<float>(S * (((4 * r) / static_cast<double>(3 * pi) + y) - r));
    // The empty cap under the crown is a depth of its own.
    const float e = (D + h) - y;
    Arc capArc;
    const float cap = r <= e && e <= top ? Wall(e).A : e > top ? Circle(e - h, capArc).A + D * h
                                                     : e <= 0  ? 0.0f
                                                               : Circle(e, capArc).A;
    const float Aup = S - cap;
    const float d = (y - h) - r;
    const float R = d * static_cast<float>(p.geo.T);
    const float C = static_cast<float>((Aup - R) / 2.0);
    const float F3 = static_cast<float>(2 * (C * ((3.0 / 5.0) * d)) + (R * d) / 2.0);
    return ((F1 + F2) + F3) + MomentumTerm(A);
  }
};

struct TrapFloor {
  using Slope = float;
  static constexpr bool kClosed = false, kTrapezoid = true;
  float b, m, Q, g, K, S0;
  double Q2 = std::pow(Q, 2);
  double Q2K = Q2 * K;
  double twoG = 2.0 * g;
  double slant = std::sqrt(static_cast<double>(1 + m * m));
  double Ceiling() const { return 100; }
  Point<char> At(float y) const {
    return {y, {y * (b + m * y), b + (2.0 * m) * y, static_cast<float>(b + (2 * y) * slant)}, 0};
  }
  float Froude(const Geo& g3) const { return static_cast<float>(1.0 - Q2 * g3.T / (g * std::pow(g3.A, 3))); }
  float Friction(const Geo& g3) const {
    return static_cast<float>(1.0 - Q2K / (std::pow(g3.A, 3.333) / std::pow(g3.P, 1.333)));
  }
  float Energy(float y, const Geo& g3) const { return static_cast<float>(y + Q2 / (twoG * std::pow(g3.A, 2))); }
  Slope DxDy(const Point<char>& p) const {
    return static_cast<float>(Froude(p.geo) / static_cast<double>(Friction(p.geo) * S0));
  }
  float TopWidth(const Point<char>& p) const { return b + (2 * m) * p.y; }
  double Momentum(const Point<char>& p) const {
    const float y = p.y;
    const float Fm = static_cast<float>(b * std::pow(y, 2) / 2 + m * std::pow(y, 3) / 3);
    return Fm + (Q * Q) / static_cast<double>(g * p.geo.A);
  }
};

template <class Residual>
float Bisect(float ceiling, Residual&& residual, bool zeroStops) {
  float lower = 0, upper = ceiling;
  float y = static_cast<float>(ceiling / 2.0);
  for (int pass = 0; pass < 50; ++pass) {
    const float r = residual(y);
    if (r == 0 && zeroStops) return y;
    if (r > 0)
      upper = y;
    else
      lower = y;
    y = static_cast<float>(0.5 * (upper + lower));
  }
  return y;
}

template <class Shape, class P>
void AddRow(ProfileResult& out, const Shape& s, float x, const P& p, float E) {
  const float A = p.geo.A;
  out.rows[out.rowCount++] = ProfileRow{x, p.y, E, A, static_cast<float>(s.Q / static_cast<double>(A)),
                                        s.TopWidth(p), static_cast<float>(s.Momentum(p))};
}

// The last few depths with what was found at each, so no sub-result is computed twice for one
// depth: a converged bisection keeps asking about the same depth, the labels ask about the searches'
// last depths, and a pair of steps starts where the one before ended.
template <class Shape>
class Points {
 public:
  using P = decltype(std::declval<Shape>().At(0.0f));
  struct Entry {
    P p;
    float froude = 0, friction = 0;
    typename Shape::Slope slope = 0;
    bool hasFroude = false, hasFriction = false, hasSlope = false;
  };
  explicit Points(const Shape& s) : m_s(s) {}

  Entry& At(float y) {
    for (Entry& e : m_entries)
      if (std::memcmp(&e.p.y, &y, sizeof y) == 0) return e;
    m_next = (m_next + 1) % 4;
    return m_entries[m_next] = Entry{m_s.At(y)};
  }
  float Froude(float y) {
    Entry& e = At(y);
    if (!e.hasFroude) e.froude = m_s.Froude(e.p.geo), e.hasFroude = true;
    return e.froude;
  }
  float Friction(float y) {
    Entry& e = At(y);
    if (!e.hasFriction) e.friction = m_s.Friction(e.p.geo), e.hasFriction = true;
    return e.friction;
  }
  typename Shape::Slope Slope(Entry& e) {
    if (!e.hasSlope) e.slope = m_s.DxDy(e.p), e.hasSlope = true;
    return e.slope;
  }

 private:
  const Shape& m_s;
  // NaN: no depth yet.
  Entry m_entries[4] = {Entry{P{NAN, {}, {}}}, Entry{P{NAN, {}, {}}}, Entry{P{NAN, {}, {}}}, Entry{P{NAN, {}, {}}}};
  int m_next = 0;
};

// The driver's stepping, each depth's point and slope computed once.
template <class Shape>
void Trace(ProfileResult& out, const Shape& s, float XL, float yCtl) {
  Points<Shape> points(s);
  const float H = static_cast<float>(s.Ceiling());
  const auto cap = [&](float y) {
    return Shape::kClosed && y > s.Ceiling() ? static_cast<float>(s.Ceiling()) : y;
  };
  const float yc = Bisect(H, [&](float y) { return points.Froude(y); }, true);
  if (yCtl == 0) yCtl = yc;
  const float yn = Bisect(H, [&](float y) { return points.Friction(y); }, !Shape::kTrapezoid);
  const float An = points.At(yn).p.geo.A;
  out.labels = {yn, An, yc, points.At(yc).p.geo.A};
  out.labelCount = 4;
  float d = 1, dy;
  int N = 30;
  if (yn >= yc) {
    if (yCtl < yc) {
      dy = static_cast<float>((yc - yCtl) / 30.0);
    } else {
      d = -1;
      dy = static_cast<float>(((yCtl - yn) * 0.998) / 30.0);
    }
  } else if (yCtl > yc) {
    d = -1;
    dy = static_cast<float>((yCtl - yc) / 30.0);
  } else {
    N = 60;
    dy = static_cast<float>(((yn - yCtl) * 0.998) / 60.0);
  }
  out.controlDepthUsed = yCtl;

  float x = 0;
  {
    const auto& p = points.At(yCtl).p;
    AddRow(out, s, x, p, s.Energy(p.y, p.geo));
  }
  for (int i = 1; i <= N; i += 2) {
    const float y = i == 1 ? yCtl : cap(yCtl + (d * dy) * (i - 1));
    const auto fy = points.Slope(points.At(y));
    auto& e2 = points.At(cap(yCtl + (d * dy) * (i + 1)));
    const auto fy2 = points.Slope(e2);
    const auto fym = points.Slope(points.At(yCtl + (d * i) * dy));
    const float dx = static_cast<float>((dy * ((fy + fy2) + 4 * fym)) / 3.0);
    x = x + dx;
    const auto& p2 = points.At(e2.p.y).p;
    if (x > XL) {
      const auto& pe = points.At(cap(p2.y - (((d * 2) * dy) * (x - XL)) / static_cast<double>(dx))).p;
      AddRow(out, s, XL, pe, s.Energy(pe.y, pe.geo));
      return;
    }
    if (i == N - 1 && x < 0) x = XL;
    AddRow(out, s, x, p2, s.Energy(p2.y, p2.geo));
  }
}

// The benchmark cases: pipes of 3 ft carrying 20 cfs (1 ft walls for the elongated one), and the
// worked trapezoid; English units, n = 0.013, S0 = 0.001, 500 ft, the critical depth as control.
constexpr float kN = 0.013f, kS0 = 0.001f, kLength = 500;
const float kK = static_cast<float>(std::pow(kN / 1.486, 2) / kS0);
const float kG = static_cast<float>(32.2);
const float kPi = static_cast<float>(3.141593);

ProfileResult CircDriver() {
  float control = 0;
  return corvane::CircProfile(corvane::UnitSystem::English, kLength, 3, kN, kS0, 20, control);
}
ProfileResult UDriver() {
  float control = 0;
  return corvane::UProfile(corvane::UnitSystem::English, kLength, 3, kN, kS0, 20, control);
}
ProfileResult ElongDriver() {
  float control = 0;
  return corvane::ElongProfile(corvane::UnitSystem::English, kLength, 3, kN, kS0, 20, control, 1.0);
}
ProfileResult TrapDriver() {
  float control = 0;
  return corvane::TrapProfile(corvane::UnitSystem::English, kLength, 10, kN, kS0, 500, control, 2);
}

template <class Shape>
ProfileResult RunFloor(const Shape& s) {
  ProfileResult out;
  Trace(out, s, kLength, 0);
  return out;
}
ProfileResult CircFloorRun() { return RunFloor(CircFloor{{1.5f, kPi, 20, kG, kK, kS0}}); }
ProfileResult UFloorRun() { return RunFloor(UFloor{{1.5f, kPi, 20, kG, kK, kS0}}); }
ProfileResult ElongFloorRun() { return RunFloor(ElongFloor{{1.5f, kPi, 20, kG, kK, kS0}, 3.0 + 1.0, 1.0f}); }
ProfileResult TrapFloorRun() { return RunFloor(TrapFloor{10, 2, 500, kG, kK, kS0}); }

bool SameRun(const ProfileResult& a, const ProfileResult& b) {
  return a.labelCount == b.labelCount && a.labels == b.labels && a.rowCount == b.rowCount &&
         std::memcmp(a.rows.data(), b.rows.data(), sizeof(ProfileRow) * a.rowCount) == 0 &&
         a.controlDepthUsed == b.controlDepthUsed && a.failure == b.failure;
}

template <ProfileResult (*Run)(), ProfileResult (*Check)()>
void BM_Run(benchmark::State& state) {
  if (!SameRun(Run(), Check())) {
    state.SkipWithError("the floor does not reproduce the driver's run");
    return;
  }
  for (auto _ : state) {
    auto r = Run();
    benchmark::DoNotOptimize(r);
  }
}

BENCHMARK(BM_Run<TrapDriver, TrapFloorRun>)->Name("Trapezoid/driver");
BENCHMARK(BM_Run<TrapFloorRun, TrapDriver>)->Name("Trapezoid/floor");
BENCHMARK(BM_Run<CircDriver, CircFloorRun>)->Name("Circular/driver");
BENCHMARK(BM_Run<CircFloorRun, CircDriver>)->Name("Circular/floor");
BENCHMARK(BM_Run<UDriver, UFloorRun>)->Name("UShaped/driver");
BENCHMARK(BM_Run<UFloorRun, UDriver>)->Name("UShaped/floor");
BENCHMARK(BM_Run<ElongDriver, ElongFloorRun>)->Name("Elongated/driver");
BENCHMARK(BM_Run<ElongFloorRun, ElongDriver>)->Name("Elongated/floor");

}  // namespace

BENCHMARK_MAIN();
