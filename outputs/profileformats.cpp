// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputs/profileformats.h"

#include <algorithm>

#include "outputs/caseinput.h"
#include "engine/analysis.h"
#include "engine/shape.h"
#include "form/commands.h"
#include "form/grid.h"
#include "engine/texts.h"
#include "form/viewanalyses.h"
#include "files/tablecsv.h"

namespace corvane::outputs {
namespace {

constexpr const char* kInputKeys[] = {"length", "discharge", "width", "n", "slope", "control", "side"};
constexpr const char* kResultKeys[] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea",
                                       "control"};

const char* FitName(ReportFit fit) {
  switch (fit) {
    case ReportFit::Whole: return "whole";
    case ReportFit::Column: return "column";
    case ReportFit::PageEdge: break;
  }
  return "pageEdge";
}

}  // namespace

std::string UnitsName(const MainView& view) { return std::string(UnitsCliName(CheckedUnits(view))); }

std::string ShapeName(const MainView& view) {
  const auto type = CheckedChannelType(view);
  return type ? std::string(FactsOf(*type).cliName) : std::string();
}

void WriteProfileMembers(const MemoryForm& form, JsonWriter& json) {
  json.member("units", UnitsName(form));
  json.key("shape");
  if (const std::string shape = ShapeName(form); shape.empty()) json.null();
  else json.string(shape);
  json.member("title", form.title());
  json.key("inputs");
  json.beginObject();
  for (int i = 0; i < 7; ++i) json.member(kInputKeys[i], form.boxText(kAllBoxes[i]));
  json.endObject();
  json.key("results");
  json.beginObject();
  for (int i = 0; i < 5; ++i) json.member(kResultKeys[i], form.labelText(kAllResultLabels[i]));
  json.endObject();
  json.key("rows");
  json.beginArray(true);
  for (int r = 1; r <= form.profileRowCount(); ++r) {
    json.beginArray(false);
    for (int c = 0; c < kGridCols; ++c) json.string(form.cellText(r, c));
    json.endArray();
  }
  json.endArray();
  json.key("messages");
  json.beginArray(true);
  for (const Message& m : form.messages()) {
    json.beginObject();
    json.member("icon", m.icon == MessageIcon::Information ? "information" : "exclamation");
    json.member("title", m.title);
    json.member("text", m.text);
    json.endObject();
  }
  json.endArray();
}

void AppendShownJson(const MemoryForm& form, std::string& out) {
  JsonWriter json(out, false);
  json.beginObject();
  WriteProfileMembers(form, json);
  json.endObject();
}

void AppendCompactJson(const Json& value, std::string& out) {
  nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                Json::error_handler_t::replace);
  const std::size_t from = out.size();
  serializer.dump(value, false, false, 0);
  EscapeDelAndC1(out, from);
}

std::string JsonText(const Json& value, bool pretty) {
  std::string out;
  if (!pretty) {
    out = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    EscapeDelAndC1(out, 0);
    return out;
  }
  JsonWriter(out, true).value(value);
  return out;
}

void WriteAnalysisJson(const MemoryForm& form, JsonWriter& json) {
  const std::optional<ProfileAnalysis> analysis = AnalyseProfile(form);
  if (!analysis) {
    json.null();
    return;
  }
  json.beginObject();
  json.member("slope", SlopeWord(analysis->profile.slope));
  json.member("profileType", analysis->profile.type);
  json.key("rows");
  json.beginArray(true);
  for (const AnalysisRow& row : analysis->rows) {
    const AnalysisRowTexts t = RowTexts(row);
    json.beginObject();
    json.member("station", t.station);
    json.member("froude", t.froude);
    json.member("regime", t.regime);
    json.member("surface", t.surface);
    json.member("energyLine", t.energyLine);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

std::string FormatJson(const MemoryForm& form, bool pretty) {
  std::string out;
  out.reserve(8192);  // most profiles, with their analysis, in one allocation
  JsonWriter json(out, pretty);
  json.beginObject();
  WriteProfileMembers(form, json);
  json.key("analysis");
  WriteAnalysisJson(form, json);
  json.endObject();
  if (pretty) out += '\n';
  return out;
}

std::string FormatText(const MemoryForm& form) {
  std::string out;
  out += EscapedText(form.title()) + "\n";
  out += std::string(UnitsHeading(CheckedUnits(form))) + "\n\n";
  const char* inputNames[] = {"Channel Length", "Discharge", nullptr, "Manning's N", "Invert Slope",
                              "Control Depth", nullptr};
  for (int i = 0; i < 7; ++i) {
    std::string name = inputNames[i] ? inputNames[i] : "";
    if (i == 2) name = EscapedText(form.diamWidthCaption());
    if (i == 6) {
      if (!form.isSideRowVisible()) continue;
      name = EscapedText(form.sideCaption());
    }
    name.resize(std::max<std::size_t>(name.size(), 16), ' ');
    out += "  " + name + " " + EscapedText(form.boxText(kAllBoxes[i])) + "\n";
  }
  out += "\n";
  const char* resultNames[] = {"Normal Depth = ", "XSec Area = ", "Critical Depth = ", "XSec Area = ",
                               "Control is "};
  for (int i = 0; i < 5; ++i) {
    std::string name = resultNames[i];
    name.resize(std::max<std::size_t>(name.size(), 18), ' ');
    out += "  " + name + EscapedText(form.labelText(kAllResultLabels[i])) + "\n";
  }
  const int rows = form.profileRowCount();
  if (rows > 0) {
    out += "\n";
    auto line = [&](auto cell) {
      std::string l;
      for (int c = 0; c < kGridCols; ++c) {
        const std::string t = EscapedText(cell(c));
        l += std::string(t.size() < 10 ? 10 - t.size() : 1, ' ') + t;
      }
      return l + "\n";
    };
    out += line([&](int c) { return std::string(kGridHeadings[c]); });
    for (int r = 1; r <= rows; ++r) out += line([&](int c) { return form.cellText(r, c); });
  }
  return out;
}

std::string FormatCsv(const MemoryForm& form) {
  std::string out;
  for (int r = 0; r <= form.profileRowCount(); ++r) {
    for (int c = 0; c < kGridCols; ++c) {
      if (c) out += ',';
      out += CsvField(form.cellText(r, c));
    }
    out += "\n";
  }
  return out;
}

Json ReportJson(const std::vector<ReportLine>& lines) {
  Json out = Json::array();
  for (const ReportLine& line : lines) {
    Json items = Json::array();
    for (const ReportItem& item : line.items)
      items.push_back(Json{{"tab", item.tab}, {"text", item.text}, {"zone", item.zone}, {"fit", FitName(item.fit)}});
    out.push_back(Json{{"points", line.points},
                       {"italic", line.italic},
                       {"centred", line.centred},
                       {"items", std::move(items)},
                       {"wrapLines", line.wrapLines}});
  }
  return out;
}

}  // namespace corvane::outputs
