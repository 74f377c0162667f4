// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/shape.h"

#include "engine/depth.h"
#include "engine/energy.h"
#include "engine/fp.h"
#include "engine/section.h"
#include "messages/catalogue.h"

namespace corvane {

// Ties a channel type to the code and captions of its shape, and binds one problem's numbers to
// that shape's functions. SectionOf picks the section type through VisitShape and fills in its
// dimensions; the section types then forward to the free functions of section, depth and energy.
// ChannelShape does this once in its constructor, together with the flow values, and afterwards
// dispatches a depth query with std::visit on the stored section. A problem without a channel type
// is handled as trapezoidal throughout.
std::string SideCaption(ChannelType type, UnitSystem units) {
  switch (FactsOf(type).side) {
    case SideMeaning::None: return {};
    case SideMeaning::SideSlope: return std::string(kSideSlopeCaption);
    case SideMeaning::SideHeight: return std::string(FactsOf(type).sideHeading) + ", " + std::string(LengthUnit(units));
  }
  return {};
}

// The choice follows the closed flag, not roundness: the U-shaped channel has a round bottom but
// gets the short wording.
const Message& GeometryMessage(ChannelType type) {
  return CatalogueMessage(FailureOf(type) == GeometryFailure::Long ? MessageId::GeometryLong : MessageId::GeometryShort);
}

// The table decides which field is read, so a slope or height left in the problem of a circular or
// U-shaped channel is ignored and gives 0.
double SideValue(const ChannelProblem& p) {
  switch (FactsOf(p.channelType.value_or(ChannelType::Trapezoidal)).side) {
    case SideMeaning::None: return 0.0;
    case SideMeaning::SideSlope: return p.sideSlope;
    case SideMeaning::SideHeight: return p.sideHeight;
  }
  return 0.0;
}

// The width stays the full bottom width or diameter here, whereas the section types of the round
// shapes hold half of it.
SectionDims DimsOf(const ChannelProblem& p) {
  return {p.channelType.value_or(ChannelType::Trapezoidal), p.width, SideValue(p)};
}

Trapezoid Trapezoid::Of(const ChannelProblem& p) { return {p.width, p.sideSlope}; }
Circle Circle::Of(const ChannelProblem& p) { return {F(0.5 * p.width)}; }
UShape UShape::Of(const ChannelProblem& p) { return {F(0.5 * p.width)}; }
// The wall height is held in double and narrowed to float only here, so h can differ in its last
// digits from the side that DimsOf passes on.
ElongatedCircle ElongatedCircle::Of(const ChannelProblem& p) { return {F(0.5 * p.width), F(p.sideHeight)}; }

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

ChannelShape::ChannelShape(const ChannelProblem& p)
    : m_type(p.channelType.value_or(ChannelType::Trapezoidal)), m_section(SectionOf(p)) {
  const UnitConstants c = MakeUnitConstants(p.units, p.manningN, p.invertSlope);
  // Filled by position, so the order must match SectionFlow: pi, Q, g, K, S0.
  m_flow = {F(3.141593), p.discharge, c.g, c.K, p.invertSlope};
  const std::optional<double> crown = Crown(m_type, p.width, p.sideHeight);
  // The crown is summed in double and rounded once: diameter 4 with walls of 2 gives 6. The
  // trapezoidal and U-shaped sections have no crown and take 100.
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
