// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/section.h"
#include "messages/catalogue.h"

namespace corvane {

std::string SideCaption(ChannelType type, UnitSystem units) {
  switch (FactsOf(type).side) {
    case SideMeaning::None: return {};
    case SideMeaning::SideSlope: return std::string(kSideSlopeCaption);
    case SideMeaning::SideHeight:
    case SideMeaning::Rise: return std::string(FactsOf(type).sideHeading) + ", " + std::string(LengthUnit(units));
  }
  return {};
}

// The choice follows the closed flag, not roundness: the U-shaped channel has a round bottom but
// gets the short wording.
const Message& GeometryMessage(ChannelType type) {
  return CatalogueMessage(FailureOf(type) == GeometryFailure::Long ? MessageId::GeometryLong : MessageId::GeometryShort);
}

double SideValue(const ChannelProblem& p) {
  switch (FactsOf(p.channelType.value_or(ChannelType::Trapezoidal)).side) {
    case SideMeaning::None: return 0.0;
    case SideMeaning::SideSlope: return p.sideSlope;
    case SideMeaning::SideHeight:
    case SideMeaning::Rise: return p.sideHeight;
  }
  return 0.0;
}

// The width stays the full bottom width or diameter here, whereas the section types of the round
// shapes hold half of it.
SectionDims DimsOf(const ChannelProblem& p) {
  return {p.channelType.value_or(ChannelType::Trapezoidal), p.width, SideValue(p)};
}

std::optional<double> Crown(const ChannelProblem& p) {
  const SectionDims d = DimsOf(p);
  return Crown(d.type, d.width, d.side);
}

Trapezoid Trapezoid::Of(const ChannelProblem& p) { return {p.width, p.sideSlope}; }
Circle Circle::Of(const ChannelProblem& p) { return {F(0.5 * p.width)}; }
UShape UShape::Of(const ChannelProblem& p) { return {F(0.5 * p.width)}; }
ElongatedCircle ElongatedCircle::Of(const ChannelProblem& p) { return {F(0.5 * p.width), F(p.sideHeight)}; }
BoxConduit BoxConduit::Of(const ChannelProblem& p) { return {p.width, F(p.sideHeight)}; }

namespace {

constexpr double kExactPi = 3.14159265358979323846;

ExactGeometry CircleAt(double y, double r) {
  const double c = std::clamp(1.0 - y / r, -1.0, 1.0);
  const double theta = std::acos(c);
  const double s = std::sin(theta);
  ExactGeometry at;
  at.A = r * r * (theta - s * c);
  at.P = 2 * r * theta;
  at.T = 2 * r * s;
  at.M0 = at.A * r - (2.0 / 3.0) * r * r * r * s * s * s;
  return at;
}

// A half circle of radius r at the bottom with straight walls of height h above its centre.
ExactGeometry WalledHalfCircleAt(double y, double r, double h) {
  if (y <= r) return CircleAt(y, r);
  const double halfArea = 0.5 * kExactPi * r * r;
  const double halfMoment = halfArea * r - (2.0 / 3.0) * r * r * r;
  const double w = std::min(y, r + h) - r;
  ExactGeometry at{halfArea + 2 * r * w, kExactPi * r + 2 * w, 2 * r, halfMoment + 2 * r * w * (r + 0.5 * w)};
  if (y <= r + h) return at;
  const ExactGeometry c = CircleAt(y - h, r);
  return {c.A + 2 * r * h, c.P + 2 * h, c.T, c.M0 + h * (c.A - halfArea) + 2 * r * h * (r + 0.5 * h)};
}

// A closed round section's full geometry: its free surface at the crown, without the top width.
ExactGeometry RoundFull(ExactGeometry atCrown) {
  atCrown.T = 0;
  return atCrown;
}

}  // namespace

ExactGeometry Trapezoid::ExactAt(const SectionDims& d, double y) {
  const double b = d.width, m = d.side;
  return {(b + m * y) * y, b + 2 * y * std::sqrt(1 + m * m), b + 2 * m * y, 0.5 * b * y * y + 2.0 * m * y * y * y / 3.0};
}
ExactGeometry Trapezoid::ExactFull(const SectionDims&) { return {}; }

ExactGeometry Circle::ExactAt(const SectionDims& d, double y) { return CircleAt(std::min(y, d.width), 0.5 * d.width); }
ExactGeometry Circle::ExactFull(const SectionDims& d) { return RoundFull(ExactAt(d, d.width)); }

ExactGeometry UShape::ExactAt(const SectionDims& d, double y) {
  const double r = 0.5 * d.width;
  return WalledHalfCircleAt(y, r, std::max(y - r, 0.0));
}
ExactGeometry UShape::ExactFull(const SectionDims&) { return {}; }

ExactGeometry ElongatedCircle::ExactAt(const SectionDims& d, double y) {
  return WalledHalfCircleAt(std::min(y, d.width + d.side), 0.5 * d.width, d.side);
}
ExactGeometry ElongatedCircle::ExactFull(const SectionDims& d) { return RoundFull(ExactAt(d, d.width + d.side)); }

ExactGeometry BoxConduit::ExactAt(const SectionDims& d, double y) {
  const double B = d.width, h = std::min(y, d.side);
  return {B * h, B + 2 * h, B, 0.5 * B * h * h};
}
ExactGeometry BoxConduit::ExactFull(const SectionDims& d) {
  const double B = d.width, D = d.side;
  return {B * D, 2 * (B + D), 0, 0.5 * B * D * D};
}

ExactGeometry ExactGeometryAt(const SectionDims& dims, double y) {
  return VisitShape(dims.type, [&]<class Shape>(std::type_identity<Shape>) { return Shape::ExactAt(dims, y); });
}
ExactGeometry ExactFullGeometry(const SectionDims& dims) {
  return VisitShape(dims.type, [&]<class Shape>(std::type_identity<Shape>) { return Shape::ExactFull(dims); });
}

AnySection SectionOf(const ChannelProblem& p) {
  // The lambda names AnySection as its return type because VisitShape deduces one type from its
  // several returns; with each branch returning its own section type it would not compile.
  return VisitShape(p.channelType.value_or(ChannelType::Trapezoidal),
                    [&]<class Shape>(std::type_identity<Shape>) -> AnySection { return Shape::Of(p); });
}

// The flow is not needed here, but the parameter stays so that one generic lambda can call Area on
// whichever section the variant holds.
float Trapezoid::Area(float y, const SectionFlow&) const { return TrapArea(y, b, m); }
double Trapezoid::TopWidth(float y, const SectionFlow&) const { return TrapTopWidth(y, b, m); }
float Trapezoid::Energy(float y, const SectionFlow& f) const { return TrapEnergy(y, b, m, f.Q, f.g); }
float Trapezoid::FroudeTerm(float y, const SectionFlow& f) const { return TrapFroudeTerm(y, b, m, f.Q, f.g); }
float Trapezoid::FrictionTerm(float y, const SectionFlow& f) const { return TrapFrictionTerm(y, b, m, f.Q, f.K); }
double Trapezoid::DxDy(float y, const SectionFlow& f) const { return TrapDxDy(y, b, m, f.Q, f.g, f.K, f.S0); }
double Trapezoid::Momentum(float y, const SectionFlow& f) const { return TrapMomentum(y, b, m, f.Q, f.g); }

float Circle::Area(float y, const SectionFlow& f) const { return CircArea(y, r, f.pi); }
double Circle::TopWidth(float y, const SectionFlow&) const { return CircTopWidth(y, r); }
float Circle::Energy(float y, const SectionFlow& f) const { return CircEnergy(y, r, f.Q, f.pi, f.g); }
float Circle::FroudeTerm(float y, const SectionFlow& f) const { return CircFroudeTerm(y, r, f.Q, f.pi, f.g); }
float Circle::FrictionTerm(float y, const SectionFlow& f) const { return CircFrictionTerm(y, r, f.Q, f.pi, f.K); }
double Circle::DxDy(float y, const SectionFlow& f) const { return CircDxDy(y, r, f.Q, f.pi, f.g, f.K, f.S0); }
// The momentum functions take pi before Q, the energy and residual functions Q before pi. All are
// floats, so a swap would compile silently.
double Circle::Momentum(float y, const SectionFlow& f) const { return CircMomentum(y, r, f.pi, f.Q, f.g); }

float UShape::Area(float y, const SectionFlow& f) const { return UArea(y, r, f.pi); }
double UShape::TopWidth(float y, const SectionFlow&) const { return UTopWidth(y, r); }
float UShape::Energy(float y, const SectionFlow& f) const { return UEnergy(y, r, f.Q, f.pi, f.g); }
float UShape::FroudeTerm(float y, const SectionFlow& f) const { return UFroudeTerm(y, r, f.Q, f.pi, f.g); }
float UShape::FrictionTerm(float y, const SectionFlow& f) const { return UFrictionTerm(y, r, f.Q, f.pi, f.K); }
double UShape::DxDy(float y, const SectionFlow& f) const { return UDxDy(y, r, f.Q, f.pi, f.g, f.K, f.S0); }
double UShape::Momentum(float y, const SectionFlow& f) const { return UMomentum(y, r, f.pi, f.Q, f.g); }

float ElongatedCircle::Area(float y, const SectionFlow& f) const { return ElongArea(y, r, f.pi, h); }
double ElongatedCircle::TopWidth(float y, const SectionFlow&) const { return ElongTopWidth(y, r, h); }
float ElongatedCircle::Energy(float y, const SectionFlow& f) const { return ElongEnergy(y, r, f.Q, f.pi, f.g, h); }
float ElongatedCircle::FroudeTerm(float y, const SectionFlow& f) const {
  return ElongFroudeTerm(y, r, f.Q, f.pi, f.g, h);
}
// K stands in the place g has in the Froude call above, and h comes last in both.
float ElongatedCircle::FrictionTerm(float y, const SectionFlow& f) const {
  return ElongFrictionTerm(y, r, f.Q, f.pi, f.K, h);
}
double ElongatedCircle::DxDy(float y, const SectionFlow& f) const {
  return ElongDxDy(y, r, f.Q, f.pi, f.g, f.K, f.S0, h);
}
double ElongatedCircle::Momentum(float y, const SectionFlow& f) const {
  return ElongMomentum(y, r, f.pi, f.Q, f.g, h);
}

namespace {

// The box's depth, checked against its section: no water below the invert, none above the crown.
bool BoxFull(float y, float D) {
  if (!(y >= 0 && y <= D)) throw ArithmeticError{};
  return y == D;
}

}  // namespace

float BoxConduit::Area(float y, const SectionFlow&) const { return BoxFull(y, D) ? F(B * D) : F(B * y); }
float BoxConduit::Perimeter(float y) const { return BoxFull(y, D) ? F(2 * (B + D)) : F(B + 2 * y); }
double BoxConduit::TopWidth(float y, const SectionFlow&) const { return BoxFull(y, D) ? 0.0f : B; }
float BoxConduit::Energy(float y, const SectionFlow& f) const {
  return F(y + Div(Pow(f.Q, 2), (2.0 * f.g) * Pow(Area(y, f), 2)));
}
float BoxConduit::FroudeTerm(float y, const SectionFlow& f) const {
  return F(1.0 - Div(Pow(f.Q, 2) * TopWidth(y, f), f.g * Pow(Area(y, f), 3)));
}
// Manning's exponents as the other shapes store them.
float BoxConduit::FrictionTerm(float y, const SectionFlow& f) const {
  return F(1.0 - Div(Pow(f.Q, 2) * f.K, Div(Pow(Area(y, f), 3.333), Pow(Perimeter(y), 1.333))));
}
double BoxConduit::DxDy(float y, const SectionFlow& f) const {
  return F(Div(FroudeTerm(y, f), FrictionTerm(y, f) * f.S0));
}
// The first moment of the wetted rectangle about the surface; full, its centroid is D / 2 down.
double BoxConduit::Momentum(float y, const SectionFlow& f) const {
  const float A = Area(y, f);
  const float Fm = BoxFull(y, D) ? F(A * (y - D / 2.0)) : F(Div(B * Pow(y, 2), 2));
  return F(Fm + Div(f.Q * f.Q, f.g * A));
}

ChannelShape::ChannelShape(const ChannelProblem& p)
    : m_type(p.channelType.value_or(ChannelType::Trapezoidal)), m_section(SectionOf(p)) {
  const UnitConstants c = MakeUnitConstants(p.units, p.manningN, p.invertSlope);
  m_flow = {F(3.141593), p.discharge, c.g, c.K, p.invertSlope};
  const std::optional<double> crown = Crown(p);
  m_height = crown ? F(*crown) : 100;
}

float ChannelShape::Area(float y) const {
  return std::visit([&](const auto& s) { return s.Area(y, m_flow); }, m_section);
}
double ChannelShape::TopWidth(float y) const {
  return std::visit([&](const auto& s) { return s.TopWidth(y, m_flow); }, m_section);
}
float ChannelShape::Energy(float y) const {
  return std::visit([&](const auto& s) { return s.Energy(y, m_flow); }, m_section);
}
float ChannelShape::FroudeTerm(float y) const {
  return std::visit([&](const auto& s) { return s.FroudeTerm(y, m_flow); }, m_section);
}
float ChannelShape::FrictionTerm(float y) const {
  return std::visit([&](const auto& s) { return s.FrictionTerm(y, m_flow); }, m_section);
}
double ChannelShape::DxDy(float y) const {
  return std::visit([&](const auto& s) { return s.DxDy(y, m_flow); }, m_section);
}
double ChannelShape::Momentum(float y) const {
  return std::visit([&](const auto& s) { return s.Momentum(y, m_flow); }, m_section);
}

double ChannelShape::FroudeNumber(float y) const {
  const double A = Area(y);
  const double T = TopWidth(y);
  // Q is widened before it is squared, so the products are formed in double. With Q = 8, T = 4, A
  // = 2 and g taken as 8 for round figures, 256 / 64 = 4 gives Fr = 2, which matches a Froude term
  // of 1 - 4 = -3.
  return Sqrt(Div(double(m_flow.Q) * m_flow.Q * T, m_flow.g * A * A * A));
}

}  // namespace corvane
