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

// Builds the window's inputs, results and grid as comma-separated text in one string, then hands
// it over for saving. Each label, value and grid cell passes through CsvField, so quoting is
// decided in one place. SaveTableCsv passes the formatting on as a callable, along with the
// message that a failure shows.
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

  // A spreadsheet has no window beside it to say the units: each caption and heading names its own.
  const UnitSystem units = CheckedUnits(view);
  const std::string length(LengthUnit(units)), area(AreaUnit(units));
  const auto with = [](std::string_view caption, std::string_view unit) {
    return unit.empty() ? std::string(caption) : std::string(caption) + ", " + std::string(unit);
  };
  const std::pair<std::string, Box> inputs[] = {{with("Channel Length", length), Box::XL},
                                                {with("Discharge", DischargeUnit(units)), Box::Q},
                                                {with(view.diamWidthCaption(), length), Box::D},
                                                {"Manning's N", Box::RN},
                                                {"Invert Slope", Box::SO},
                                                {with("Control Depth", length), Box::YCont}};
  for (const auto& [caption, box] : inputs) Line(out, caption, view.boxText(box));
  if (type && HasSideRow(*type)) {
    // The side caption names its unit already ("Side Height, ft") or has none ("Side Slope, m", m the ratio).
    Line(out, view.sideCaption(), view.boxText(Box::Slope));
  }

  // Both areas are captioned "XSec Area" in the window; the depth they belong to tells them apart.
  const std::pair<std::string, ResultLabel> results[] = {
      {with("Normal Depth", length), ResultLabel::NormalDepth},
      {with("Normal XSec Area", area), ResultLabel::NormalArea},
      {with("Critical Depth", length), ResultLabel::CriticalDepth},
      {with("Critical XSec Area", area), ResultLabel::CriticalArea},
      {"Control is", ResultLabel::Control}};
  for (const auto& [caption, label] : results) Line(out, caption, view.labelText(label));
  out += kLineEnd;

  const std::string columnUnits[kGridCols] = {length, length, length, area, std::string(VelocityUnit(units)), length,
                                              length + "\u00B3"};
  for (int row = 0; row < kGridRows; ++row) {
    if (row > 0 && view.cellText(row, 0).empty()) break;
    for (int col = 0; col < kGridCols; ++col) {
      if (col > 0) out += ',';
      out += CsvField(row == 0 ? with(view.cellText(row, col), columnUnits[col]) : view.cellText(row, col));
    }
    out += kLineEnd;
  }
  return out;
}

void SaveTableCsv(MainView& view, const std::string& path, FileWriter write) {
  SaveReportingFailure(view, path, MessageId::ExportError, [&view] { return FormatTableCsv(view); }, write);
}

}  // namespace corvane
