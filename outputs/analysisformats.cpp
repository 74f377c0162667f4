// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/analysisformats.h"

#include <algorithm>

#include "outputs/caseinput.h"
#include "form/commands.h"
#include "engine/format.h"
#include "engine/texts.h"

namespace corvane::outputs {
namespace {

Json MessageJson(const Message& m) {
  return Json{{"icon", m.icon == MessageIcon::Information ? "information" : "exclamation"},
              {"title", m.title},
              {"text", m.text}};
}

Json MessagesJson(const std::vector<Message>& messages) {
  Json out = Json::array();
  for (const Message& m : messages) out.push_back(MessageJson(m));
  return out;
}

// Right-aligned in the width, and never run into the cell before it.
std::string Padded(std::string s, std::size_t width) {
  s.insert(0, s.size() < width ? width - s.size() : 1, ' ');
  return s;
}

std::string Heading(const MemoryForm& form) {
  return EscapedText(form.title()) + "\n" + std::string(UnitsHeading(CheckedUnits(form))) + "\n";
}

}  // namespace

std::vector<Message> RatingMessages(const RatingOutcome& rating) {
  if (rating.refusal) return {*rating.refusal};
  std::vector<Message> out;
  for (const RatingRow& row : rating.curve.rows)
    if (row.message && std::find(out.begin(), out.end(), *row.message) == out.end()) out.push_back(*row.message);
  return out;
}

Json RatingJson(const MemoryForm& form, const RatingOutcome& rating, const std::string& from, const std::string& to,
                const std::string& steps) {
  Json j;
  j["units"] = UnitsName(form);
  j["shape"] = ShapeName(form);
  j["inputs"] = Json{{"width", form.boxText(Box::D)}, {"n", form.boxText(Box::RN)}, {"slope", form.boxText(Box::SO)},
                     {"side", form.boxText(Box::Slope)}, {"from", from}, {"to", to}, {"steps", steps}};
  Json& rows = j["rows"] = Json::array();
  for (const RatingRow& row : rating.curve.rows) {
    const Message* message = RatingRowMessage(row);
    rows.push_back(Json{{"discharge", row.discharge},
                        {"normalDepth", row.depths[0]},
                        {"normalArea", row.depths[1]},
                        {"criticalDepth", row.depths[2]},
                        {"criticalArea", row.depths[3]},
                        {"normalVelocity", row.normalVelocity},
                        {"froude", row.froude},
                        {"message", message ? Json(message->title) : Json(nullptr)}});
  }
  j["messages"] = MessagesJson(RatingMessages(rating));
  return j;
}

std::string RatingText(const MemoryForm& form, const RatingOutcome& rating) {
  std::string out = Heading(form) + "\n";
  if (rating.curve.rows.empty()) return out;
  constexpr std::size_t kWidth = 15;
  for (std::string_view h : kRatingHeadings) out += Padded(std::string(h), kWidth);
  out += "\n";
  for (const RatingRow& row : rating.curve.rows) {
    for (const std::string& cell : RatingCells(row)) out += Padded(cell, kWidth);
    out += "\n";
  }
  return out;
}

std::string RatingCsv(const RatingOutcome& rating) { return RatingTable(rating.curve, ',', "\n", true); }

Json JumpJson(const MemoryForm&, const JumpResult& r) {
  Json j;
  const bool refused = r.refusal.has_value();
  j["outcome"] = refused ? Json(nullptr) : Json(std::string(JumpOutcomeWord(r.outcome)));
  if (r.jump) {
    const HydraulicJump& h = *r.jump;
    j["jump"] = Json{{"station", FormatFixed2(h.station)},       {"depthBefore", FormatFixed2(h.depthBefore)},
                     {"depthAfter", FormatFixed2(h.depthAfter)}, {"froudeBefore", FormatFixed2(h.froudeBefore)},
                     {"energyLoss", FormatFixed2(h.energyLoss)}, {"length", FormatFixed2(h.length)}};
  } else {
    j["jump"] = nullptr;
  }
  j["messages"] = MessagesJson(refused ? std::vector<Message>{*r.refusal} : std::vector<Message>{});
  if (!refused) {
    j["criticalDepth"] = FormatFixed2(r.criticalDepth);
    j["normalDepth"] = r.normalDepth ? FormatFixed2(*r.normalDepth) : std::string("----");
  }
  return j;
}

std::string JumpText(const MemoryForm& form, const JumpResult& r) {
  std::string out = Heading(form) + "\n";
  if (r.refusal) return out;
  out += "  Upstream Depth =   " + FormatFixed2(r.upstreamDepth) + "\n";
  out += "  Downstream Depth = " + FormatFixed2(r.downstreamDepth) + "\n";
  out += "  Critical Depth =   " + FormatFixed2(r.criticalDepth) + "\n";
  out += "  Normal Depth =     " + (r.normalDepth ? FormatFixed2(*r.normalDepth) : std::string("----")) + "\n\n";
  for (const std::string& line : JumpReportLines(r)) out += "  " + line + "\n";
  return out;
}

}  // namespace corvane::outputs
