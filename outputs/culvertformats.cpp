// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/culvertformats.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/shape.h"

namespace corvane::outputs {
namespace {

Json Number(std::optional<double> v) { return v ? Json(*v) : Json(nullptr); }

Json MessageJson(const Message& m) {
  return Json{{"icon", m.icon == MessageIcon::Information ? "information" : "exclamation"},
              {"title", m.title},
              {"text", m.text}};
}

// Characters, not bytes: "m³/s" is four wide.
std::size_t Width(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Right-aligned in the width, and never run into the cell before it.
std::string Padded(std::string s, std::size_t width) {
  const std::size_t w = Width(s);
  s.insert(0, w < width ? width - w : 1, ' ');
  return s;
}

}  // namespace

std::vector<Message> CulvertMessages(const CulvertResult& result) {
  std::vector<Message> out;
  if (result.refusal) out.push_back(*result.refusal);
  for (const Message& m : result.messages)
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  return out;
}

namespace {

// The row's keys in their order, each value assigned in place.
void FillRowJson(const CulvertRow& row, Json& j) {
  if (!j.is_object() || j.size() != 19) j = Json::object();
  const bool c = row.computed();
  const auto v = [c](double x) { return c ? Json(x) : Json(nullptr); };
  j["totalDischarge"] = row.totalDischarge;
  j["culvertDischarge"] = v(row.culvertDischarge);
  j["roadDischarge"] = v(row.roadDischarge);
  j["headwaterElevation"] = v(row.headwaterElevation);
  j["headwaterDepth"] = v(row.headwaterDepth);
  j["inletControlDepth"] = v(row.inletControlDepth);
  j["outletControlDepth"] = c ? Number(row.outletControlDepth) : Json(nullptr);
  j["fullFlowOutletControlDepth"] = v(row.fullFlowOutletControlDepth);
  j["control"] = c ? Json(std::string(CulvertControlWord(row.control))) : Json(nullptr);
  j["flowType"] = c ? Json(row.flowType) : Json(nullptr);
  j["normalDepth"] = c ? Number(row.normalDepth) : Json(nullptr);
  j["criticalDepth"] = v(row.criticalDepth);
  j["outletDepth"] = v(row.outletDepth);
  j["outletVelocity"] = v(row.outletVelocity);
  j["tailwaterDepth"] = v(row.tailwaterDepth);
  j["tailwaterVelocity"] = v(row.tailwaterVelocity);
  j["hwOverRise"] = v(row.hwOverRise);
  j["fullFlowOutsideRange"] = c ? Json(row.fullFlowOutsideRange) : Json(nullptr);
  j["message"] = row.message ? Json(row.message->title) : Json(nullptr);
}

}  // namespace

Json CulvertRowJson(const CulvertRow& row) {
  Json j;
  FillRowJson(row, j);
  return j;
}

void FillCulvertJson(const CulvertResult& result, Json& j) {
  Json& rows = j["rows"];
  if (!rows.is_array()) rows = Json::array();
  auto& list = rows.get_ref<Json::array_t&>();
  list.resize(result.rows.size());
  for (std::size_t i = 0; i < result.rows.size(); ++i) FillRowJson(result.rows[i], list[i]);
  Json& design = j["design"];
  if (result.rows.empty()) {
    design = nullptr;
  } else {
    // Only design mode adds keys after the row's: the object is made anew when the keys differ.
    if (result.design || (design.is_object() && design.size() != 19)) design = Json::object();
    FillRowJson(result.rows[result.designRow], design);
    if (result.design) {
      if (result.inputs.shape == CulvertShape::Box) {
        design["span"] = result.design->size.span;
        design["rise"] = result.design->size.rise;
      } else {
        design["diameter"] = result.design->size.diameter;
      }
      design["barrels"] = result.design->barrels;
      design["meetsAllowable"] = result.design->meetsAllowable;
    }
  }
  Json& messages = j["messages"] = Json::array();
  for (const Message& m : CulvertMessages(result)) messages.push_back(MessageJson(m));
}

Json CulvertJson(const CulvertResult& result) {
  Json j = Json::object();
  FillCulvertJson(result, j);
  return j;
}

std::string CulvertCsv(const CulvertResult& result) { return CulvertTable(result, ',', "\r\n", true); }

std::string CulvertText(const CulvertResult& result) {
  const CulvertInputs& in = result.inputs;
  const std::string y(LengthUnit(in.units)), q(DischargeUnit(in.units));
  std::string out = "CULVERT: " + std::to_string(in.barrels) + " x " + std::string(CulvertShapeCaption(in.shape));
  if (in.shape == CulvertShape::Box) out += " " + FormatFixed2(in.span) + " x " + FormatFixed2(in.rise) + " " + y;
  else out += " " + FormatFixed2(in.diameter) + " " + y;
  if (in.shape == CulvertShape::Elongated) out += ", side " + FormatFixed2(in.side) + " " + y;
  out += ", " + std::string(EffectiveInlet(in).caption) + ", ke " + FormatFixed2(EffectiveKe(in)) + "\n";
  out += std::string(in.units == UnitSystem::English ? "English units (ft, cfs)" : "SI units (m, m³/s)") + "\n";
  for (const Message& m : CulvertMessages(result)) out += m.title + ": " + m.text + "\n";
  if (result.rows.empty()) return out;
  const CulvertRow& d = result.rows[result.designRow];
  if (result.design)
    out += "Design: " + std::to_string(result.design->barrels) + (result.design->barrels == 1 ? " barrel" : " barrels") +
           (result.design->meetsAllowable ? ", meets the allowable\n" : ", does not meet the allowable\n");
  if (d.computed())
    out += "Design discharge " + FormatFixed2(d.totalDischarge) + " " + q + ": HW " +
           FormatFixed2(d.headwaterElevation) + " " + y + " (depth " + FormatFixed2(d.headwaterDepth) + " " + y +
           ", HW/D " + FormatFixed2(d.hwOverRise) + "), " + d.flowType + "\n";
  out += "\n";
  const std::vector<std::string> headings = CulvertHeadings(in.units);
  std::vector<std::vector<std::string>> cells;
  std::vector<std::size_t> width(headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) width[i] = Width(headings[i]) + 2;
  for (const CulvertRow& row : result.rows) {
    cells.push_back(CulvertCells(row));
    for (std::size_t i = 0; i < width.size(); ++i) width[i] = std::max(width[i], Width(cells.back()[i]) + 2);
  }
  for (std::size_t i = 0; i < headings.size(); ++i) out += Padded(headings[i], width[i]);
  out += "\n";
  for (const auto& row : cells) {
    for (std::size_t i = 0; i < row.size(); ++i) out += Padded(row[i], width[i]);
    out += "\n";
  }
  return out;
}

}  // namespace corvane::outputs
