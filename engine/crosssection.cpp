// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/crosssection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {
namespace {

constexpr int kArcSteps = 48;  // per half circle: smooth at any size the window draws

struct Dims {
  double b = 0.0, m = 0.0;  // trapezoid
  double r = 0.0, h = 0.0;  // round shapes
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
  return d;
}

// Half-chord of a circle of radius r whose lowest point is at height base.
double Chord(double r, double base, double y) {
  const double u = y - base - r;
  return std::sqrt(std::max(0.0, r * r - u * u));
}

// Heights where the outline bends: every arc step and the ends of the straight parts, ascending.
std::vector<double> Heights(const SectionDims& s, const Dims& d, double top) {
  std::vector<double> ys;
  auto arc = [&](double base, double from, double to) {  // angles from the lowest point
    for (int i = 0; i <= kArcSteps; ++i) {
      const double a = from + (to - from) * i / kArcSteps;
      ys.push_back(base + d.r * (1.0 - std::cos(a)));
    }
  };
  const double half = std::numbers::pi / 2;
  switch (s.type) {
    case ChannelType::Trapezoidal: ys = {0.0, top}; break;
    case ChannelType::Circular: arc(0.0, 0.0, std::numbers::pi); break;
    case ChannelType::UShaped:
      arc(0.0, 0.0, half);
      ys.push_back(std::max(top, d.r));
      break;
    case ChannelType::Elongated:
      arc(0.0, 0.0, half);
      arc(d.h, half, std::numbers::pi);
      break;
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

double HalfWidth(const SectionDims& s, const Dims& d, double y) {
  if (!(y >= 0.0)) return 0.0;
  switch (s.type) {
    case ChannelType::Trapezoidal: return 0.5 * d.b + d.m * y;
    case ChannelType::Circular: return y <= 2 * d.r ? Chord(d.r, 0.0, y) : 0.0;
    case ChannelType::UShaped: return y < d.r ? Chord(d.r, 0.0, y) : d.r;
    case ChannelType::Elongated:
      if (y < d.r) return Chord(d.r, 0.0, y);
      if (y <= d.r + d.h) return d.r;
      return y <= 2 * d.r + d.h ? Chord(d.r, d.h, y) : 0.0;
  }
  return 0.0;
}

}  // namespace

double SectionHalfWidth(const SectionDims& section, double y) { return HalfWidth(section, Sizes(section), y); }

std::optional<double> SectionCrown(const SectionDims& section) {
  const Dims d = Sizes(section);
  return Crown(section.type, 2 * d.r, d.h);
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
