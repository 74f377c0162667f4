#include "cli/report.h"


#include "engine/commands.h"
#include "engine/grid.h"

namespace corvane::cli {
namespace {

// Writes what the form shows as JSON, aligned text or CSV, and the profile analysis and report
// lines as JSON. FillJson is the base of the form's JSON: JsonOf runs it on an empty value, and it
// can also refill an existing one, reusing its strings and rows. JsonWithAnalysis adds the
// analysis, and JsonText turns any value into compact or pretty text. FormatText and FormatCsv
// read the form directly. The key arrays are paired by index with kAllBoxes and kAllResultLabels,
// so their order must follow those.
constexpr const char* kInputKeys[] = {"length", "discharge", "width", "n", "slope", "control", "side"};
constexpr const char* kResultKeys[] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea",
                                       "control"};

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;  // start of the stretch that needs no escape
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

std::string UnitsName(const MainView& view) { return view.isEnglishChecked() ? "english" : "si"; }

std::string ShapeName(const MainView& view) {
  const auto type = CheckedChannelType(view);
  if (!type) return {};
  switch (*type) {
    case ChannelType::Trapezoidal: return "trapezoidal";
    case ChannelType::Circular: return "circular";
    case ChannelType::UShaped: return "ushaped";
    case ChannelType::Elongated: return "elongated";
  }
  return {};
}

std::string FormatJson(const MemoryForm& form, bool pretty) {
  // Written by hand: a batch writes one of these per case, and the keys keep the documented order.
  std::string out;
  out.reserve(4096);
  const char* nl = pretty ? "\n" : "";
  auto indent = [&](int level) {
    if (pretty) out.append(static_cast<std::size_t>(level) * 4, ' ');
  };
  auto key = [&](int level, const char* name) {
    indent(level);
    out += '"';
    out += name;
    out += pretty ? "\": " : "\":";
  };
  auto object = [&](int level, const char* const* keys, int count, auto value) {
    out += '{';
    out += nl;
    for (int i = 0; i < count; ++i) {
      key(level + 1, keys[i]);
      AppendJsonString(out, value(i));
      if (i + 1 < count) out += ',';
      out += nl;
    }
    indent(level);
    out += '}';
  };

  out += '{';
  out += nl;
  key(1, "units");
  AppendJsonString(out, UnitsName(form));
  out += ',';
  out += nl;
  key(1, "shape");
  const std::string shape = ShapeName(form);
  if (shape.empty()) out += "null";
  else AppendJsonString(out, shape);
  out += ',';
  out += nl;
  key(1, "title");
  AppendJsonString(out, form.title());
  out += ',';
  out += nl;
  key(1, "inputs");
  object(1, kInputKeys, 7, [&](int i) { return form.boxText(kAllBoxes[i]); });
  out += ',';
  out += nl;
  key(1, "results");
  object(1, kResultKeys, 5, [&](int i) { return form.labelText(kAllResultLabels[i]); });
  out += ',';
  out += nl;
  key(1, "rows");
  out += '[';
  const int rows = form.profileRowCount();
  for (int r = 1; r <= rows; ++r) {
    out += nl;
    indent(2);
    out += '[';
    for (int c = 0; c < kGridCols; ++c) {
      if (c) out += pretty ? ", " : ",";
      AppendJsonString(out, form.cellText(r, c));
    }
    out += ']';
    if (r < rows) out += ',';
  }
  if (rows) {
    out += nl;
    indent(1);
  }
  out += "],";
  out += nl;
  key(1, "messages");
  out += '[';
  static constexpr const char* kMessageKeys[] = {"icon", "title", "text"};
  const auto& messages = form.messages();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& m = messages[i];
    out += nl;
    indent(2);
    object(2, kMessageKeys, 3, [&](int k) {
      return k == 0 ? std::string(m.icon == MessageIcon::Information ? "information" : "exclamation")
                    : k == 1 ? m.title : m.text;
    });
    if (i + 1 < messages.size()) out += ',';
  }
  if (!messages.empty()) {
    out += nl;
    indent(1);
  }
  out += ']';
  out += nl;
  out += '}';
  if (pretty) out += '\n';
  return out;
}

std::string FormatText(const MemoryForm& form) {
  std::string out;
  out += form.title() + "\n";
  out += (form.isEnglishChecked() ? "English Units" : "SI Units") + std::string("\n\n");
  const char* inputNames[] = {"Channel Length", "Discharge", nullptr, "Manning's N", "Invert Slope",
                              "Control Depth", nullptr};
  for (int i = 0; i < 7; ++i) {
    std::string name = inputNames[i] ? inputNames[i] : "";
    if (i == 2) name = form.diamWidthCaption();
    if (i == 6) {
      if (!form.isSideRowVisible()) continue;
      name = form.sideCaption();
    }
    name.resize(std::max<std::size_t>(name.size(), 16), ' ');
    out += "  " + name + " " + form.boxText(kAllBoxes[i]) + "\n";
  }
  out += "\n";
  const char* resultNames[] = {"Normal Depth = ", "XSec Area = ", "Critical Depth = ", "XSec Area = ",
                               "Control is "};
  for (int i = 0; i < 5; ++i) {
    std::string name = resultNames[i];
    name.resize(std::max<std::size_t>(name.size(), 18), ' ');
    out += "  " + name + form.labelText(kAllResultLabels[i]) + "\n";
  }
  const int rows = form.profileRowCount();
  if (rows > 0) {
    out += "\n";
    auto line = [&](auto cell) {
      std::string l;
      for (int c = 0; c < kGridCols; ++c) {
        std::string t = cell(c);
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
  // Starts at the heading row, so a form without a profile still gives one line.
  for (int r = 0; r <= form.profileRowCount(); ++r) {
    for (int c = 0; c < kGridCols; ++c) {
      if (c) out += ',';
      out += CsvField(form.cellText(r, c));
    }
    out += "\n";
  }
  return out;
}

}  // namespace corvane::cli
