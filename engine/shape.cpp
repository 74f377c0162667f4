// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/shape.h"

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

AnySection SectionOf(const ChannelProblem& p) {
  return VisitShape(p.channelType.value_or(ChannelType::Trapezoidal),
                    [&]<class Shape>(std::type_identity<Shape>) -> AnySection { return Shape::Of(p); });
}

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
  return Sqrt(Div(double(m_flow.Q) * m_flow.Q * T, m_flow.g * A * A * A));
}

}  // namespace corvane
