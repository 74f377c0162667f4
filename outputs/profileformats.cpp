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

// nlohmann writes DEL and the C1 controls (U+0080 to U+009F) as they are, which a terminal takes
// as the start of an escape sequence: from `from` on, they are written as \u escapes. The text is
// valid UTF-8 (invalid bytes became U+FFFD), so a 0xC2 byte always leads a character.
void EscapeDelAndC1(std::string& out, std::size_t from) {
  const auto needs = [](char c) { return c == '\x7F' || c == '\xC2'; };
  const auto first = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), needs);
  if (first == out.end()) return;
  std::string tail;
  constexpr char kHex[] = "0123456789abcdef";
  for (auto i = first; i != out.end(); ++i) {
    const auto c = static_cast<unsigned char>(*i);
    const auto next = i + 1 != out.end() ? static_cast<unsigned char>(i[1]) : 0u;
    if (c == 0x7F || (c == 0xC2 && next >= 0x80 && next < 0xA0)) {
      const unsigned cp = c == 0x7F ? c : next;
      ((tail += "\\u00") += kHex[cp >> 4]) += kHex[cp & 15];
      if (c == 0xC2) ++i;
    } else {
      tail += *i;
    }
  }
  out.erase(first, out.end());
  out += tail;
}

// The pretty layout: nlohmann's own indented form would put every cell of a row on a line. Every
// value and key is still written by nlohmann's serializer, one for the whole text.
class PrettyLayout {
 public:
  explicit PrettyLayout(std::string& out)
      : m_out(out), m_serializer(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {}

  void write(const Json& value, int level) {
    if (value.is_object() && !value.empty()) {
      m_out += "{\n";
      const auto& members = value.get_ref<const Json::object_t&>();
      std::size_t i = 0;
      for (const auto& [key, member] : members) {
        indent(level + 1);
        if (!plain(key)) {
          m_key.get_ref<std::string&>() = key;
          scalar(m_key);
        }
        m_out += ": ";
        write(member, level + 1);
        m_out += ++i < members.size() ? ",\n" : "\n";
      }
      indent(level);
      m_out += '}';
    } else if (value.is_array() && std::any_of(value.begin(), value.end(), [](const Json& e) {
                 return e.is_structured();
               })) {
      m_out += "[\n";
      for (std::size_t i = 0; i < value.size(); ++i) {
        indent(level + 1);
        write(value[i], level + 1);
        m_out += i + 1 < value.size() ? ",\n" : "\n";
      }
      indent(level);
      m_out += ']';
    } else if (value.is_array()) {
      m_out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) m_out += ", ";
        scalar(value[i]);
      }
      m_out += ']';
    } else {
      scalar(value);
    }
  }

 private:
  void indent(int level) { m_out.append(static_cast<std::size_t>(level) * 4, ' '); }
  // Most texts are printable ASCII with nothing to escape, which the serializer would write as
  // they are: written so here at once. False, writing nothing, for any other text.
  bool plain(const std::string& text) {
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }))
      return false;
    ((m_out += '"') += text) += '"';
    return true;
  }
  void scalar(const Json& value) {
    if (value.is_string() && plain(value.get_ref<const std::string&>())) return;
    const std::size_t from = m_out.size();
    m_serializer.dump(value, false, false, 0);
    if (value.is_string()) EscapeDelAndC1(m_out, from);
  }

  std::string& m_out;
  nlohmann::detail::serializer<Json> m_serializer;
  Json m_key = "";
};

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

// A text member, its string kept when it has one.
void SetText(Json& member, const std::string& text) {
  if (member.is_string()) member.get_ref<std::string&>() = text;
  else member = text;
}

void FillJson(const MemoryForm& form, Json& j) {
  SetText(j["units"], UnitsName(form));
  const std::string shape = ShapeName(form);
  if (shape.empty()) j["shape"] = nullptr;
  else SetText(j["shape"], shape);
  SetText(j["title"], form.title());
  Json& inputs = j["inputs"];
  for (int i = 0; i < 7; ++i) SetText(inputs[kInputKeys[i]], form.boxText(kAllBoxes[i]));
  Json& results = j["results"];
  for (int i = 0; i < 5; ++i) SetText(results[kResultKeys[i]], form.labelText(kAllResultLabels[i]));
  Json& rows = j["rows"];
  if (!rows.is_array()) rows = Json::array();
  auto& rowList = rows.get_ref<Json::array_t&>();
  rowList.resize(static_cast<std::size_t>(form.profileRowCount()));
  for (std::size_t r = 0; r < rowList.size(); ++r) {
    Json& row = rowList[r];
    if (!row.is_array() || row.size() != kGridCols) row = Json::array({"", "", "", "", "", "", ""});
    for (int c = 0; c < kGridCols; ++c) SetText(row[static_cast<std::size_t>(c)], form.cellText(static_cast<int>(r) + 1, c));
  }
  Json& messages = j["messages"] = Json::array();
  for (const Message& m : form.messages())
    messages.push_back(Json{{"icon", m.icon == MessageIcon::Information ? "information" : "exclamation"},
                            {"title", m.title},
                            {"text", m.text}});
}

Json JsonOf(const MemoryForm& form) {
  Json j;
  FillJson(form, j);
  return j;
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
  PrettyLayout(out).write(value, 0);
  return out;
}

Json AnalysisJson(const MemoryForm& form) {
  const std::optional<ProfileAnalysis> analysis = AnalyseProfile(form);
  if (!analysis) return nullptr;
  Json rows = Json::array();
  auto& list = rows.get_ref<Json::array_t&>();
  list.reserve(analysis->rows.size());
  // Member by member, the texts moved in: an initializer list would copy every one twice.
  for (const AnalysisRow& row : analysis->rows) {
    AnalysisRowTexts t = RowTexts(row);
    Json& r = list.emplace_back(Json::object());
    r["station"] = std::move(t.station);
    r["froude"] = std::move(t.froude);
    r["regime"] = std::string(t.regime);
    r["surface"] = std::move(t.surface);
    r["energyLine"] = std::move(t.energyLine);
  }
  return Json{{"slope", std::string(SlopeWord(analysis->profile.slope))},
              {"profileType", std::string(analysis->profile.type)},
              {"rows", std::move(rows)}};
}

Json JsonWithAnalysis(const MemoryForm& form) {
  Json json = JsonOf(form);
  json["analysis"] = AnalysisJson(form);
  return json;
}

std::string FormatJson(const MemoryForm& form, bool pretty) {
  std::string out = JsonText(JsonWithAnalysis(form), pretty);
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
