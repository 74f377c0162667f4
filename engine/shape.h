// SPDX-License-Identifier: GPL-3.0-or-later
// The channel shapes, each in one place: the table of what the program says and knows about a
// shape (its names on the menu, in the name dialog, on the title, in a file, a CSV table and on
// corvane-cli's command line, its captions, whether it is closed, what the width and the side
// value mean), the section type that holds its dimensions, and the bound section that evaluates
// one channel's functions at any depth.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/records.h"
#include "messages/catalogue.h"

namespace corvane {

// What the size box holds: a width across the bottom, or a diameter, which is also a height.
enum class WidthMeaning { BottomWidth, Diameter };
// What the side box holds; None: the shape has no side row. A side height and a rise are lengths
// that add to the crown; a rise must also be positive.
enum class SideMeaning { None, SideSlope, SideHeight, Rise };

struct ShapeFacts {
  ChannelType type;
  std::string_view menuCaption;    // Channel Type menu, with its mnemonic
  std::string_view optionCaption;  // custom channel name dialog
  std::string_view title;          // the title a menu choice sets
  std::string_view fileLine1;      // line 1 of a profile file
  std::string_view csvName;
  std::string_view cliName;
  std::string_view sizeCaption;    // of the size row: "Width", "Diameter" or "Span"
  std::string_view sideHeading;    // of the side value in files and the report; empty: no side row
  WidthMeaning width;
  SideMeaning side;
  bool closed;                     // a closed conduit: it has a crown; the long wording of a geometry failure
  MessageId sizeError;             // a negative size
  std::optional<MessageId> sideError;  // a side value that must be positive: its negative's message
  std::string_view menuHelp;       // the status help of the menu item; empty: none
};

// The elongated line 1 lacks the title's "CHANNEL", as every file of that type holds it.
inline constexpr std::array<ShapeFacts, 5> kShapeFacts = {{
    {ChannelType::Trapezoidal, "&Trapezoidal", "Trapezoidal", "TRAPEZOIDAL CHANNEL", "TRAPEZOIDAL CHANNEL",
     "Trapezoidal", "trapezoidal", "Width", "Side Slope", WidthMeaning::BottomWidth, SideMeaning::SideSlope, false,
     MessageId::WidthError, {}, ""},
    {ChannelType::Circular, "&Circular", "Circular", "CIRCULAR CHANNEL", "CIRCULAR CHANNEL", "Circular",
     "circular", "Diameter", "", WidthMeaning::Diameter, SideMeaning::None, true, MessageId::DiameterError, {},
     ""},
    {ChannelType::UShaped, "&Ushaped", "U-shaped", "U-SHAPED CHANNEL", "U-SHAPED CHANNEL", "Ushaped", "ushaped",
     "Diameter", "", WidthMeaning::Diameter, SideMeaning::None, false, MessageId::DiameterError, {},
     ""},
    {ChannelType::Elongated, "&Elongated Circular", "Elongated Circular", "ELONGATED CIRCULAR CHANNEL",
     "ELONGATED CIRCULAR", "Elongated Circular", "elongated", "Diameter", "Side Height", WidthMeaning::Diameter,
     SideMeaning::SideHeight, true, MessageId::DiameterError, {}, ""},
    {ChannelType::Box, "&Box", "Box", "BOX CULVERT", "BOX CULVERT", "Box", "box", "Span", "Rise",
     WidthMeaning::BottomWidth, SideMeaning::Rise, true, MessageId::SpanError, MessageId::RiseError,
     "A closed rectangular conduit: a box culvert or sewer of a span and a rise."},
}};

inline constexpr auto kAllChannelTypes = [] {
  std::array<ChannelType, kShapeFacts.size()> types{};
  for (std::size_t i = 0; i < types.size(); ++i) types[i] = kShapeFacts[i].type;
  return types;
}();

constexpr const ShapeFacts& FactsOf(ChannelType type) { return kShapeFacts[static_cast<int>(type) - 1]; }

// The side row (its caption, box and file value) belongs to the shapes with a side value.
constexpr bool HasSideRow(ChannelType type) { return FactsOf(type).side != SideMeaning::None; }
constexpr bool IsClosed(ChannelType type) { return FactsOf(type).closed; }
// Whether the side value is a length that adds to the crown.
constexpr bool SideIsHeight(ChannelType type) {
  return FactsOf(type).side == SideMeaning::SideHeight || FactsOf(type).side == SideMeaning::Rise;
}
// The message of a negative size; without a type the size is called a diameter, as for most shapes.
constexpr MessageId SizeErrorOf(std::optional<ChannelType> type) {
  return type ? FactsOf(*type).sizeError : MessageId::DiameterError;
}
// The message of a negative side value that must be positive.
constexpr MessageId SideErrorOf(std::optional<ChannelType> type) {
  return type ? FactsOf(*type).sideError.value_or(MessageId::InputError) : MessageId::InputError;
}
// The wording a geometry failure of the shape is shown with.
constexpr GeometryFailure FailureOf(ChannelType type) {
  return IsClosed(type) ? GeometryFailure::Long : GeometryFailure::Short;
}

// The message a geometry failure of the shape shows.
const Message& GeometryMessage(ChannelType type);

// The channel-type menu's items and the dialog's options count from 1, in the table's order.
constexpr int MenuIndexOf(ChannelType type) { return static_cast<int>(type); }
constexpr std::optional<ChannelType> ChannelTypeOfMenuIndex(int index) {
  if (index < 1 || index > static_cast<int>(kShapeFacts.size())) return std::nullopt;
  return kShapeFacts[index - 1].type;
}

// The unit of lengths: "ft" or "m".
constexpr std::string_view LengthUnit(UnitSystem units) { return units == UnitSystem::English ? "ft" : "m"; }
// The units of discharges, areas and velocities, as the analysis windows show them.
constexpr std::string_view DischargeUnit(UnitSystem units) { return units == UnitSystem::English ? "cfs" : "m³/s"; }
constexpr std::string_view AreaUnit(UnitSystem units) { return units == UnitSystem::English ? "ft²" : "m²"; }
constexpr std::string_view VelocityUnit(UnitSystem units) { return units == UnitSystem::English ? "ft/s" : "m/s"; }

// The side row's caption: the side slope m (horizontal per vertical) as below, or a length as
// "Side Height, ft" in the length unit; empty without a side row.
inline constexpr std::string_view kSideSlopeCaption = "Side Slope, m";
std::string SideCaption(ChannelType type, UnitSystem units);
// Whether that caption changes with the units.
constexpr bool SideCaptionFollowsUnits(ChannelType type) { return SideIsHeight(type); }

// The shape and the dimensions a section is drawn from: width and side as the table says (the
// bottom width or the diameter; the side slope or the wall height).
struct SectionDims {
  ChannelType type = ChannelType::Trapezoidal;
  double width = 0.0;
  double side = 0.0;
};

// The side value of a problem: its side slope or wall height, 0 without a side row.
double SideValue(const ChannelProblem& problem);
SectionDims DimsOf(const ChannelProblem& problem);

// Height of a closed section's crown above the invert (the diameter, the diameter and the wall
// height, or the rise); empty for the open shapes, whose walls go on up.
constexpr std::optional<double> Crown(ChannelType type, double width, double side) {
  if (!IsClosed(type)) return std::nullopt;
  const bool widthIsHeight = FactsOf(type).width == WidthMeaning::Diameter;
  if (widthIsHeight && SideIsHeight(type)) return width + side;
  return widthIsHeight ? width : SideIsHeight(type) ? side : 0.0;
}
// The crown of a problem's section, from its width and side value.
std::optional<double> Crown(const ChannelProblem& problem);

// The section types: one shape's dimensions, as the section functions take them (r the radius,
// pi the run's stored 3.141593, h the wall height), and its functions of the depth y.
// A section's geometry at a depth in double precision, for the analyses that integrate to
// convergence (a culvert's barrel): area, wetted perimeter, top width and the area's first moment
// about the invert. ExactAt is the free surface at 0 < y (up to the crown of a closed section);
// ExactFull the closed section running full, with no top width (nothing for an open one).
struct ExactGeometry {
  double A = 0, P = 0, T = 0, M0 = 0;
};

struct SectionFlow {
  float pi = 0, Q = 0, g = 0, K = 0, S0 = 0;
};

struct Trapezoid {
  static Trapezoid Of(const ChannelProblem& problem);
  static ExactGeometry ExactAt(const SectionDims& d, double y);
  static ExactGeometry ExactFull(const SectionDims& d);
  static constexpr bool kRoundsDxDy = true;
  float b = 0, m = 0;
  float Area(float y, const SectionFlow& f) const;
  double TopWidth(float y, const SectionFlow& f) const;
  float Energy(float y, const SectionFlow& f) const;
  float FroudeTerm(float y, const SectionFlow& f) const;
  float FrictionTerm(float y, const SectionFlow& f) const;
  double DxDy(float y, const SectionFlow& f) const;
  double Momentum(float y, const SectionFlow& f) const;
};

struct Circle {
  static Circle Of(const ChannelProblem& problem);
  static ExactGeometry ExactAt(const SectionDims& d, double y);
  static ExactGeometry ExactFull(const SectionDims& d);
  static constexpr bool kRoundsDxDy = false;
  float r = 0;
  float Area(float y, const SectionFlow& f) const;
  double TopWidth(float y, const SectionFlow& f) const;
  float Energy(float y, const SectionFlow& f) const;
  float FroudeTerm(float y, const SectionFlow& f) const;
  float FrictionTerm(float y, const SectionFlow& f) const;
  double DxDy(float y, const SectionFlow& f) const;
  double Momentum(float y, const SectionFlow& f) const;
};

struct UShape {
  static UShape Of(const ChannelProblem& problem);
  static ExactGeometry ExactAt(const SectionDims& d, double y);
  static ExactGeometry ExactFull(const SectionDims& d);
  static constexpr bool kRoundsDxDy = true;
  float r = 0;
  float Area(float y, const SectionFlow& f) const;
  double TopWidth(float y, const SectionFlow& f) const;
  float Energy(float y, const SectionFlow& f) const;
  float FroudeTerm(float y, const SectionFlow& f) const;
  float FrictionTerm(float y, const SectionFlow& f) const;
  double DxDy(float y, const SectionFlow& f) const;
  double Momentum(float y, const SectionFlow& f) const;
};

struct ElongatedCircle {
  static ElongatedCircle Of(const ChannelProblem& problem);
  static ExactGeometry ExactAt(const SectionDims& d, double y);
  static ExactGeometry ExactFull(const SectionDims& d);
  static constexpr bool kRoundsDxDy = true;
  float r = 0, h = 0;
  float Area(float y, const SectionFlow& f) const;
  double TopWidth(float y, const SectionFlow& f) const;
  float Energy(float y, const SectionFlow& f) const;
  float FroudeTerm(float y, const SectionFlow& f) const;
  float FrictionTerm(float y, const SectionFlow& f) const;
  double DxDy(float y, const SectionFlow& f) const;
  double Momentum(float y, const SectionFlow& f) const;
};

// A closed rectangle of span B and rise D: below the crown a rectangle open at the top, at and
// above it full, with no top width. Fails outside 0 <= y <= D, as a pipe does above its crown.
struct BoxConduit {
  static BoxConduit Of(const ChannelProblem& problem);
  static ExactGeometry ExactAt(const SectionDims& d, double y);
  static ExactGeometry ExactFull(const SectionDims& d);
  static constexpr bool kRoundsDxDy = true;
  float B = 0, D = 0;
  float Area(float y, const SectionFlow& f) const;
  float Perimeter(float y) const;
  double TopWidth(float y, const SectionFlow& f) const;
  float Energy(float y, const SectionFlow& f) const;
  float FroudeTerm(float y, const SectionFlow& f) const;
  float FrictionTerm(float y, const SectionFlow& f) const;
  double DxDy(float y, const SectionFlow& f) const;
  double Momentum(float y, const SectionFlow& f) const;
};

// In the order of the channel types.
using AnySection = std::variant<Trapezoid, Circle, UShape, ElongatedCircle, BoxConduit>;

// Calls visit(std::type_identity<S>{}) with the type's section type S: the one place where a
// channel type becomes the code of its shape.
template <class Visitor>
decltype(auto) VisitShape(ChannelType type, Visitor&& visit) {
  switch (type) {
    case ChannelType::Trapezoidal: return visit(std::type_identity<Trapezoid>{});
    case ChannelType::Circular: return visit(std::type_identity<Circle>{});
    case ChannelType::UShaped: return visit(std::type_identity<UShape>{});
    case ChannelType::Elongated: return visit(std::type_identity<ElongatedCircle>{});
    case ChannelType::Box: break;
  }
  return visit(std::type_identity<BoxConduit>{});
}

// The section's ExactAt and ExactFull, by its type.
ExactGeometry ExactGeometryAt(const SectionDims& dims, double y);
ExactGeometry ExactFullGeometry(const SectionDims& dims);

// The problem's section (trapezoidal when no type is set), with its dimensions as the drivers
// round them.
AnySection SectionOf(const ChannelProblem& problem);

// One channel's section functions bound to its parameters, for the analyses that evaluate them
// at depths of their own (rating curve, hydraulic jump). Each call goes to the same function a
// profile driver calls, with the same stored arguments.
class ChannelShape {
 public:
  // g, K, r and pi as a driver fixes them at the start of a run; discharge and slope from the
  // problem. Throws ArithmeticError where a driver's start would fail.
  explicit ChannelShape(const ChannelProblem& problem);

  ChannelType type() const { return m_type; }
  bool closed() const { return IsClosed(m_type); }
  // Crown of a closed section; the search ceiling 100 of the open ones.
  float height() const { return m_height; }
  float discharge() const { return m_flow.Q; }
  float slope() const { return m_flow.S0; }
  // Whether dx/dy is rounded to a float where the compute command takes it.
  bool roundsDxDy() const {
    return std::visit([](const auto& s) { return std::decay_t<decltype(s)>::kRoundsDxDy; }, m_section);
  }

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
  AnySection m_section;
  SectionFlow m_flow;
  float m_height = 0;
};

}  // namespace corvane
