// SPDX-License-Identifier: GPL-3.0-or-later
// A rating curve: the normal and critical depth of one channel over a range of discharges, each
// row exactly what the compute command shows with that discharge in the Discharge box.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "messages/message.h"

namespace corvane {

inline constexpr int kMaxRatingSteps = 1000;

struct RatingRow {
  std::string discharge;  // the text a compute would have in the Discharge box
  // Normal depth, normal area, critical depth, critical area: the compute command's label texts.
  std::array<std::string, 4> depths;
  std::string normalVelocity;  // Q / A at the normal depth, "0.00"; "----" without a normal depth
  std::string froude;          // Froude number at the normal depth; "----" where it has none
  std::optional<Message> message;  // the message a compute would show for this discharge
  // What the row says beside it: that a conduit cannot carry the discharge below its crown.
  std::optional<Message> note;
  // The stored values behind the texts, for drawing and for callers that compute with them; absent
  // where the text is not a number.
  float dischargeValue = 0;
  std::optional<float> normalDepth, criticalDepth;
  std::optional<float> normalArea, criticalArea, velocity;
  std::optional<double> froudeNumber;
};

struct RatingCurve {
  ChannelProblem channel;       // discharge, length and control depth unused
  std::optional<float> crown;   // top of a closed section
  // A closed section's full-flow capacity, where some row exceeds it (see FullFlowCapacity).
  std::optional<double> capacity;
  std::vector<RatingRow> rows;  // steps + 1 rows, From to To
};

struct RatingOutcome {
  std::optional<Message> refusal;  // no rows when set
  RatingCurve curve;
};

// What the Message column names: the row's message, or else its note; null for neither.
const Message* RatingRowMessage(const RatingRow& row);

// The table's columns: the row's texts, then the title of its message or note, if any.
inline constexpr std::string_view kRatingHeadings[8] = {"Discharge",      "Normal Depth", "Normal Area",
                                                        "Critical Depth", "Critical Area", "Velocity",
                                                        "Froude",         "Message"};
// The same with the units of each column: "Discharge, cfs", "Normal Depth, ft" ...
std::array<std::string, 8> RatingHeadings(UnitSystem units);
std::array<std::string, 8> RatingCells(const RatingRow& row);

// The table with its heading row (with units): cells joined by sep, each line ended by eol. CSV quoting of
// a cell that holds sep, a quote or a line break when quote is set.
std::string RatingTable(const RatingCurve& curve, char sep, std::string_view eol, bool quote);

// Discharge i of a curve: From + i (To - From) / Steps.
double RatingDischarge(double from, double to, int steps, int i);

// A discharge as plain decimal text with at most six significant digits (no exponent, no
// trailing zeros): what a user could type into the Discharge box.
std::string DischargeText(double q);

// The range a rating opens with for the Discharge box's text: a tenth of that discharge to twice
// it in 20 steps. From and To stay empty without a discharge, for the user to type.
struct RatingRange {
  std::string from, to, steps;
};
RatingRange DefaultRatingRange(std::string_view dischargeText);

// One row for a discharge text, on an already checked channel.
RatingRow ComputeRatingRow(const ChannelProblem& channel, std::string_view dischargeText);

// The largest discharge a closed section carries at normal depth on the problem's slope, in
// double precision from the section's friction function; none for an open section or a slope
// that is not downhill. Best resolved with a problem discharge near it.
std::optional<double> FullFlowCapacity(const ChannelProblem& channel);

// Whether a run's normal depth is the crown of a closed conduit (decided by the shape table): the
// search ends there only when the friction slope exceeds the invert slope at every depth below it,
// so the discharge exceeds the conduit's full-flow capacity.
bool NormalDepthAtCrown(const ChannelProblem& problem, const ProfileResult& run);

// The capacity of a run's closed conduit where its discharge exceeds it: the normal depth is the
// crown, or the run failed in the normal-depth search of a discharge beyond the capacity.
std::optional<double> ExceededCapacity(const ChannelProblem& problem, const ProfileResult& run);

// The message of a compute beyond that capacity, with the capacity in the problem's units; what it
// says of the normal depth and the profile only where they are shown.
Message BeyondCapacityMessage(double capacity, UnitSystem units, bool depthShown);

// The curve on a checked channel from From, To and Steps as typed.
RatingOutcome ComputeRating(const ChannelProblem& channel, std::string_view from, std::string_view to,
                            std::string_view steps);


}  // namespace corvane
