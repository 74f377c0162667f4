#include "cli/report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "engine/commands.h"
#include "engine/grid.h"

namespace corvane::cli {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
  QJsonObject root;
  root["units"] = Q(UnitsName(form));
  const std::string shape = ShapeName(form);
  root["shape"] = shape.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(Q(shape));
  root["title"] = Q(form.title());
  QJsonObject inputs;
  for (int i = 0; i < 7; ++i) inputs[kInputKeys[i]] = Q(form.boxText(kAllBoxes[i]));
  root["inputs"] = inputs;
  QJsonObject results;
  for (int i = 0; i < 5; ++i) results[kResultKeys[i]] = Q(form.labelText(kAllResultLabels[i]));
  root["results"] = results;
  QJsonArray rows;
  for (int r = 1; r <= form.profileRowCount(); ++r) {
    QJsonArray cells;
    for (int c = 0; c < kGridCols; ++c) cells.append(Q(form.cellText(r, c)));
    rows.append(cells);
  }
  root["rows"] = rows;
  QJsonArray messages;
  for (const Message& m : form.messages()) {
    QJsonObject o;
    o["icon"] = m.icon == MessageIcon::Information ? "information" : "exclamation";
    o["title"] = Q(m.title);
    o["text"] = Q(m.text);
    messages.append(o);
  }
  root["messages"] = messages;
  return QJsonDocument(root).toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact).toStdString();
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
