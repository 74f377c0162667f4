// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rating.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/boxread.h"
#include "engine/charconv.h"
#include "engine/shape.h"
#include "engine/format.h"
#include "engine/golden.h"
#include "engine/fp.h"
#include "engine/texts.h"
#include "engine/profile.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

constexpr std::string_view kNone = "----";

// A positive discharge within the float range; nullopt for a text that is no number too.
std::optional<double> ReadDischarge(std::string_view text) {
  const std::optional<double> v = ReadBoxNumber(text);
  // Written as !(*v > 0) so that a NaN fails along with zero and negatives. The upper bound keeps
  // the later narrowing to float in range.
  if (!v || !(*v > 0) || *v > FLT_MAX) return std::nullopt;
  return v;
}

std::optional<int> ReadSteps(std::string_view text) {
  const std::optional<double> v = ReadBoxNumber(text);
  // The range test comes before the floor test and the cast, so NaN and huge values never reach
  // the int conversion. 20 passes; 0, 2.5 and 1001 do not.
  if (!v || !(*v >= 1 && *v <= kMaxRatingSteps) || *v != std::floor(*v)) return std::nullopt;
  return static_cast<int>(*v);
}

}  // namespace

double RatingDischarge(double from, double to, int steps, int i) {
  // i is multiplied in double before the division, so nothing truncates: from 10 to 200 in 20
  // steps, row 1 is 10 + 190 / 20 = 19.5.
  return from + i * (to - from) / steps;
}

std::string DischargeText(double q) {
  // Rounded once, to six significant digits, then the point placed by the exponent.
  char buf[32];
  // Five decimals after the leading digit make six significant digits: 19.5 becomes 1.95000e+01,
  // hence digits 195000 and exponent 1. A carry in the rounding is already in the exponent. The
  // sign is put back separately below.
  const auto sci = ToCharsScientific(buf, buf + sizeof buf, std::fabs(q), 5);
  const std::string_view s(buf, static_cast<std::size_t>(sci.ptr - buf));
  const auto e = s.find('e');
  int exponent = 0;
  // from_chars accepts a minus but no leading plus, so a plus is skipped first.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  const std::string digits = std::string(1, s[0]) + std::string(s.substr(2, e - 2));
  std::string text = q < 0 ? "-" : "";
  // All six digits lie left of the point here: 1234567 gives 123457 and one filling zero, 1234570.
  // Returning at once keeps the zero stripping below away from integer digits.
  if (exponent >= 5) {
    text += digits + std::string(static_cast<std::size_t>(exponent - 5), '0');
    return text;
  }
  // The point falls inside the digits for exponents 0 to 4 (195000 with 1 is 19.5000) and before
  // them for negative ones (0.00123 is 0. then 00 then 123000). Both branches leave a point in the
  // text, which stops the stripping loop.
  if (exponent >= 0)
    text += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  else
    text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

RatingRange DefaultRatingRange(std::string_view dischargeText) {
  const double q = ReadBoxNumber(dischargeText).value_or(0);
  if (!(q > 0 && std::isfinite(q))) return {{}, {}, "20"};
  return {DischargeText(q / 10), DischargeText(q * 2), "20"};
}

RatingRow ComputeRatingRow(const ChannelProblem& channel, std::string_view dischargeText) {
  RatingRow row;
  row.discharge = dischargeText;
  ChannelProblem p = channel;
  const std::optional<double> q = ReadBoxNumber(dischargeText);
  if (!q || !(std::fabs(*q) <= FLT_MAX)) {
    row.message = CatalogueMessage(MessageId::UnknownError);
    return row;
  }
  p.discharge = static_cast<float>(*q);
  row.dischargeValue = p.discharge;

  const ProfileResult r = ChannelDepths(p);
  for (int i = 0; i < 4; ++i) row.depths[i] = DepthLabelText(r, i);
  if (r.labelCount >= 3) row.criticalDepth = r.labels[2];
  if (r.labelCount >= 4) row.criticalArea = r.labels[3];
  if (r.failure != GeometryFailure::None) {
    row.message = CatalogueMessage(r.failure == GeometryFailure::Long ? MessageId::GeometryLong
                                                                       : MessageId::GeometryShort);
    return row;
  }
  if (!r.hasNormalDepth) {
    row.normalVelocity = row.froude = kNone;
    return row;
  }
  const float yn = r.labels[0], An = r.labels[1];
  row.normalDepth = yn;
  row.normalArea = An;
  try {
    row.velocity = F(Div(p.discharge, An));
    row.normalVelocity = FormatFixed2(*row.velocity);
  } catch (const ArithmeticError&) {
    row.normalVelocity = kNone;
  }
  // A pipe that cannot carry the flow gives the crown as its normal depth, where the top width
  // is zero (to rounding, and negative): no Froude number there.
  try {
    row.froudeNumber = ChannelShape(p).FroudeNumber(yn);
    row.froude = FormatFixed2(*row.froudeNumber);
  } catch (const ArithmeticError&) {
    row.froude = kNone;
  }
  if (NormalDepthAtCrown(p, r)) row.note = CatalogueMessage(MessageId::RatingBeyondCapacity);
  return row;
}

std::optional<double> FullFlowCapacity(const ChannelProblem& channel) {
  try {
    const ChannelShape shape(channel);
    if (!shape.closed() || !(channel.invertSlope > 0) || !(channel.discharge > 0)) return std::nullopt;
    // With 1 - Sf / S0 at the problem's discharge, the discharge whose friction slope at y is the
    // invert slope is Q / sqrt(Sf / S0). It peaks a little below the crown; golden-section search
    // over the upper half of the section. A depth outside the section's arithmetic (an elongated
    // section's crown) carries nothing.
    const auto carried = [&](double y) {
      try {
        const double ratio = 1.0 - shape.FrictionTerm(F(y));
        return ratio > 0 ? channel.discharge / std::sqrt(ratio) : 0.0;
      } catch (const ArithmeticError&) {
        return 0.0;
      }
    };
    const GoldenBracket peak = GoldenSectionMax(0.5 * shape.height(), shape.height(), 60, carried);
    return std::max({peak.fc, peak.fd, carried(shape.height())});
  } catch (const ArithmeticError&) {
    return std::nullopt;
  }
}

bool NormalDepthAtCrown(const ChannelProblem& problem, const ProfileResult& run) {
  if (!run.hasNormalDepth || run.labelCount < 1) return false;
  try {
    const ChannelShape shape(problem);
    return shape.closed() && run.labels[0] >= std::nextafter(shape.height(), 0.0f);
  } catch (const ArithmeticError&) {
    return false;
  }
}

std::optional<double> ExceededCapacity(const ChannelProblem& problem, const ProfileResult& run) {
  if (NormalDepthAtCrown(problem, run)) return FullFlowCapacity(problem);
  // An elongated section's arithmetic fails at its crown, where such a search ends: the run fails
  // before any label.
  const ChannelType type = problem.channelType.value_or(ChannelType::Trapezoidal);
  if (!IsClosed(type) || run.failure == GeometryFailure::None || run.labelCount > 0 || !(problem.invertSlope > 0))
    return std::nullopt;
  const std::optional<double> capacity = FullFlowCapacity(problem);
  if (capacity && problem.discharge > *capacity) return capacity;
  return std::nullopt;
}

Message BeyondCapacityMessage(double capacity, UnitSystem units, bool depthShown) {
  Message m = CatalogueMessage(depthShown ? MessageId::ComputeBeyondCapacity : MessageId::ComputeBeyondCapacityFailed);
  constexpr std::string_view kPlace = "{capacity}";
  m.text.replace(m.text.find(kPlace), kPlace.size(), FormatFixed2(capacity) + " " + std::string(DischargeUnit(units)));
  return m;
}

RatingOutcome ComputeRating(const ChannelProblem& channel, std::string_view from, std::string_view to,
                            std::string_view steps) {
  RatingOutcome out;
  out.curve.channel = channel;
  if (!ReadBoxNumber(from) || !ReadBoxNumber(to) || !ReadBoxNumber(steps)) {
    out.refusal = CatalogueMessage(MessageId::InputError);
    return out;
  }
  // A number beyond the float range gets its box's own message, as in the main window.
  for (const auto& [text, id] : {std::pair{from, MessageId::RatingFromTooLarge}, std::pair{to, MessageId::RatingToTooLarge}})
    if (!(std::fabs(*ReadBoxNumber(text)) <= FLT_MAX)) {
      out.refusal = CatalogueMessage(id);
      return out;
    }
  const auto q1 = ReadDischarge(from), q2 = ReadDischarge(to);
  if (!q1 || !q2 || !(*q1 < *q2)) {
    out.refusal = CatalogueMessage(MessageId::RatingRangeError);
    return out;
  }
  // Its rows would hold a discharge below the smallest normal float, which no depth search takes.
  if (!(static_cast<float>(*q1) >= FLT_MIN)) {
    out.refusal = CatalogueMessage(MessageId::RatingDischargeTooSmall);
    return out;
  }
  const auto n = ReadSteps(steps);
  if (!n) {
    out.refusal = CatalogueMessage(MessageId::RatingStepsError);
    return out;
  }
  const std::optional<double> crown = Crown(channel);
  if (crown && std::fabs(*crown) <= FLT_MAX) out.curve.crown = static_cast<float>(*crown);
  out.curve.rows.reserve(static_cast<std::size_t>(*n) + 1);
  for (int i = 0; i <= *n; ++i)
    out.curve.rows.push_back(ComputeRatingRow(channel, DischargeText(RatingDischarge(*q1, *q2, *n, i))));
  for (const RatingRow& row : out.curve.rows)
    if (row.note) {
      // Near the capacity, where the search's residual is best resolved.
      ChannelProblem at = channel;
      at.discharge = row.dischargeValue;
      out.curve.capacity = FullFlowCapacity(at);
      break;
    }
  return out;
}

// The pointer refers into the row, so it is valid only while that row lives and is not moved.
const Message* RatingRowMessage(const RatingRow& row) {
  if (row.message) return &*row.message;
  return row.note ? &*row.note : nullptr;
}

std::array<std::string, 8> RatingHeadings(UnitSystem units) {
  const std::string q(DischargeUnit(units)), y(LengthUnit(units)), a(AreaUnit(units)), v(VelocityUnit(units));
  return {"Discharge, " + q,     "Normal Depth, " + y,  "Normal Area, " + a, "Critical Depth, " + y,
          "Critical Area, " + a, "Velocity, " + v,      "Froude",            "Message"};
}

// The order must match RatingHeadings, since RatingTable pairs the two by position.
std::array<std::string, 8> RatingCells(const RatingRow& row) {
  const Message* message = RatingRowMessage(row);
  return {row.discharge, row.depths[0], row.depths[1], row.depths[2], row.depths[3],
          row.normalVelocity, row.froude, message ? message->title : std::string()};
}

std::string RatingTable(const RatingCurve& curve, char sep, std::string_view eol, bool quote) {
  std::string out;
  const auto headings = RatingHeadings(curve.channel.units);
  AppendTableRow(out, headings, sep, eol, quote);
  for (const RatingRow& row : curve.rows) AppendTableRow(out, RatingCells(row), sep, eol, quote);
  return out;
}

}  // namespace corvane
