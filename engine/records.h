// SPDX-License-Identifier: GPL-3.0-or-later
// Shared records of one computation: what goes into a profile driver and what comes out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Values are the indexes of the channel-type menu (1 to 5).
enum class ChannelType : int { Trapezoidal = 1, Circular = 2, UShaped = 3, Elongated = 4, Box = 5 };

// Integer codes handed to the drivers; any code other than 0 is treated as SI.
enum class UnitSystem : std::int16_t { English = 0, SI = 1 };

struct UnitConstants {
  float g = 0.0f;  // gravitational acceleration
  float K = 0.0f;  // friction coefficient ((n / k)^2) / S0
};

// The inputs of one computation, read afresh from the input boxes by the compute command.
struct ChannelProblem {
  UnitSystem units = UnitSystem::English;
  std::optional<ChannelType> channelType;  // empty: no type chosen
  float length = 0.0f;
  float discharge = 0.0f;
  float width = 0.0f;  // bottom width b, diameter D, or a box's span B
  float manningN = 0.0f;
  float invertSlope = 0.0f;
  float controlDepth = 0.0f;  // 0: use the critical depth
  float sideSlope = 0.0f;     // trapezoid: side slope m
  double sideHeight = 0.0;    // elongated circle: height h of the walls (held in double); box: rise D
};

enum class ControlLocation { Upstream, Downstream };

constexpr std::string_view ControlWord(ControlLocation c) {
  return c == ControlLocation::Upstream ? "upstream" : "downstream";
}

struct ProfileRow {
  float distance = 0.0f;
  float depth = 0.0f;
  float energy = 0.0f;
  float area = 0.0f;
  float velocity = 0.0f;
  float topWidth = 0.0f;
  float forceMomentum = 0.0f;
};

// The two wordings of the failure message: short for the open shapes, long for the closed ones.
enum class GeometryFailure { None, Short, Long };

inline constexpr int kMaxProfileRows = 31;

// What one driver run produces, in the order the window shows it. A field that is empty was not
// reached before the run stopped; the writer shows only what is present, so a failed run leaves
// exactly the labels and rows computed before the failure.
struct ProfileResult {
  // The four depth labels in the order they are set: normal depth, normal area, critical depth,
  // critical area. With S0 <= 0 the first two read "----" (hasNormalDepth false).
  bool hasNormalDepth = true;
  std::array<float, 4> labels{};
  int labelCount = 0;
  std::optional<ControlLocation> control;
  std::optional<float> controlDepthUsed;  // shown in the control-depth box
  std::array<ProfileRow, kMaxProfileRows> rows{};
  int rowCount = 0;
  GeometryFailure failure = GeometryFailure::None;
};

}  // namespace corvane
