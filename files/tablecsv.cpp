// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/tablecsv.h"

#include <utility>

#include "engine/shape.h"
#include "form/commands.h"
#include "engine/format.h"
#include "engine/texts.h"
#include "files/atomicfile.h"
#include "files/escapedtext.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void Line(std::string& out, std::string_view label, std::string_view value) {
  out += CsvField(label);
  out += ',';
  out += CsvField(value);
  out += kLineEnd;
}

}  // namespace

std::string CsvField(std::string_view given) {
  const std::string text = SpreadsheetText(EscapedText(given));
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string FormatTableCsv(const MainView& view) {
  const auto type = CheckedChannelType(view);
  std::string out;
  out.reserve(4096);
  Line(out, "Channel Type", type ? FactsOf(*type).csvName : std::string_view());
  Line(out, "Title", view.title());
  Line(out, "Units", UnitsHeading(CheckedUnits(view)));

  const std::pair<std::string, Box> inputs[] = {{"Channel Length", Box::XL}, {"Discharge", Box::Q},
                                                {view.diamWidthCaption(), Box::D}, {"Manning's N", Box::RN},
                                                {"Invert Slope", Box::SO},  {"Control Depth", Box::YCont}};
  for (const auto& [caption, box] : inputs) Line(out, caption, view.boxText(box));
  if (type && HasSideRow(*type))
    Line(out, view.sideCaption(), view.boxText(Box::Slope));

  // Both areas are captioned "XSec Area" in the window; the depth they belong to tells them apart.
  const std::pair<std::string_view, ResultLabel> results[] = {
      {"Normal Depth", ResultLabel::NormalDepth},     {"Normal XSec Area", ResultLabel::NormalArea},
      {"Critical Depth", ResultLabel::CriticalDepth}, {"Critical XSec Area", ResultLabel::CriticalArea},
      {"Control is", ResultLabel::Control}};
  for (const auto& [caption, label] : results) Line(out, caption, view.labelText(label));
  out += kLineEnd;

  for (int row = 0; row < kGridRows; ++row) {
    if (row > 0 && view.cellText(row, 0).empty()) break;
    for (int col = 0; col < kGridCols; ++col) {
      if (col > 0) out += ',';
      out += CsvField(view.cellText(row, col));
    }
    out += kLineEnd;
  }
  return out;
}

void SaveTableCsv(MainView& view, const std::string& path, FileWriter write) {
  SaveReportingFailure(view, path, MessageId::ExportError, [&view] { return FormatTableCsv(view); }, write);
}

}  // namespace corvane
