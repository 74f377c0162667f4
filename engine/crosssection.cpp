// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/crosssection.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <type_traits>

namespace corvane {
namespace {

constexpr int kArcSteps = 48;  // per half circle: smooth at any size the window draws

struct Dims {
  double b = 0.0, m = 0.0;  // trapezoid
  double r = 0.0, h = 0.0;  // round shapes
  double rise = 0.0;        // box
};

Dims Sizes(const SectionDims& s) {
  Dims d;
  const double width = std::isfinite(s.width) ? std::fabs(s.width) : 0.0;
  const double side = std::isfinite(s.side) ? std::fabs(s.side) : 0.0;
  const ShapeFacts& facts = FactsOf(s.type);
  if (facts.width == WidthMeaning::BottomWidth) d.b = width;
  else d.r = 0.5 * width;
  if (facts.side == SideMeaning::SideSlope) d.m = side;
  if (facts.side == SideMeaning::SideHeight) d.h = side;
  if (facts.side == SideMeaning::Rise) d.rise = side;
  return d;
}

// Half-chord of a circle of radius r whose lowest point is at height base.
double Chord(double r, double base, double y) {
  const double u = y - base - r;
  // At the crown, rounding can bring u just past r, and the square root of the tiny negative
  // number would be NaN. With r = 2, base 0 and y = 1, u is -1 and the half-chord 1.73.
  return std::sqrt(std::max(0.0, r * r - u * u));
}

// Heights where the outline bends, by shape: every arc step and the ends of the straight parts.
using Arc = std::function<void(double base, double from, double to)>;  // angles from the lowest point
// The angle from the lowest point up to height r, where the circle is widest and a straight wall
// can start.
constexpr double kHalfTurn = std::numbers::pi / 2;

void Bends(std::type_identity<Trapezoid>, const Dims&, double top, std::vector<double>& ys, const Arc&) {
  ys = {0.0, top};
}
void Bends(std::type_identity<Circle>, const Dims&, double, std::vector<double>&, const Arc& arc) {
  arc(0.0, 0.0, std::numbers::pi);
}
void Bends(std::type_identity<UShape>, const Dims& d, double top, std::vector<double>& ys, const Arc& arc) {
  arc(0.0, 0.0, kHalfTurn);
  ys.push_back(std::max(top, d.r));
}
void Bends(std::type_identity<ElongatedCircle>, const Dims& d, double, std::vector<double>&, const Arc& arc) {
  arc(0.0, 0.0, kHalfTurn);
  // Raising the upper arc by h leaves the gap for the straight wall: with r = 1 and h = 3 the
  // heights run from 0 to 1 and from 4 to 5.
  arc(d.h, kHalfTurn, std::numbers::pi);
}

void Bends(std::type_identity<BoxConduit>, const Dims& d, double, std::vector<double>& ys, const Arc&) {
  ys = {0.0, d.rise};
}

// Ascending.
std::vector<double> Heights(const SectionDims& s, const Dims& d, double top) {
  std::vector<double> ys;
  const Arc arc = [&](double base, double from, double to) {
    for (int i = 0; i <= kArcSteps; ++i) {
      // Equal steps of angle, not of height, put the heights close together near the invert and
      // the crown, where the width changes fastest.
      const double a = from + (to - from) * i / kArcSteps;
      ys.push_back(base + d.r * (1.0 - std::cos(a)));
    }
  };
  VisitShape(s.type, [&](auto shape) { Bends(shape, d, top, ys, arc); });
  std::sort(ys.begin(), ys.end());
  // Equal heights would give doubled points; a trapezoid with top 0 or a circle of radius 0 comes
  // down to a single height.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

// At a height y >= 0.
double Half(std::type_identity<Trapezoid>, const Dims& d, double y) { return 0.5 * d.b + d.m * y; }
double Half(std::type_identity<Circle>, const Dims& d, double y) { return y <= 2 * d.r ? Chord(d.r, 0.0, y) : 0.0; }
double Half(std::type_identity<UShape>, const Dims& d, double y) { return y < d.r ? Chord(d.r, 0.0, y) : d.r; }
double Half(std::type_identity<ElongatedCircle>, const Dims& d, double y) {
  if (y < d.r) return Chord(d.r, 0.0, y);
  if (y <= d.r + d.h) return d.r;
  return y <= 2 * d.r + d.h ? Chord(d.r, d.h, y) : 0.0;
}

// The crown is drawn as the outline's top, from one wall to the other.
double Half(std::type_identity<BoxConduit>, const Dims& d, double y) { return y <= d.rise ? 0.5 * d.b : 0.0; }

double HalfWidth(const SectionDims& s, const Dims& d, double y) {
  // Negated so that NaN gives 0 too, like a height below the invert.
  if (!(y >= 0.0)) return 0.0;
  return VisitShape(s.type, [&](auto shape) { return Half(shape, d, y); });
}

}  // namespace

double SectionHalfWidth(const SectionDims& section, double y) { return HalfWidth(section, Sizes(section), y); }

std::optional<double> SectionCrown(const SectionDims& section) {
  const Dims d = Sizes(section);
  return Crown(section.type, FactsOf(section.type).width == WidthMeaning::Diameter ? 2 * d.r : d.b,
               SideIsHeight(section.type) ? d.h + d.rise : 0.0);
}

CrossSectionShape CrossSection(const SectionDims& section, double depth, double top) {
  const Dims d = Sizes(section);
  CrossSectionShape shape;
  const std::optional<double> crown = SectionCrown(section);
  if (!std::isfinite(top) || top < 0.0) top = 0.0;
  shape.height = crown ? *crown : top;
  shape.depth = std::isfinite(depth) ? std::clamp(depth, 0.0, std::max(shape.height, 0.0)) : 0.0;

  const std::vector<double> ys = Heights(section, d, shape.height);
  for (auto it = ys.rbegin(); it != ys.rend(); ++it) shape.outline.push_back({-HalfWidth(section, d, *it), *it});
  for (double y : ys) shape.outline.push_back({HalfWidth(section, d, y), y});
  // A closed outline ends where it began: over the crown of a flat-topped conduit.
  if (crown && shape.outline.back().x != shape.outline.front().x) shape.outline.push_back(shape.outline.front());
  for (const SectionPoint& p : shape.outline) shape.halfWidth = std::max(shape.halfWidth, p.x);

  if (shape.depth > 0.0) {
    std::vector<double> wet;
    for (double y : ys)
      if (y < shape.depth) wet.push_back(y);
    wet.push_back(shape.depth);
    for (auto it = wet.rbegin(); it != wet.rend(); ++it) shape.water.push_back({-HalfWidth(section, d, *it), *it});
    for (double y : wet) shape.water.push_back({HalfWidth(section, d, y), y});
    shape.water.push_back(shape.water.front());
  }
  return shape;
}

}  // namespace corvane
