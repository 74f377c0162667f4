// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/reportlines.h"

#include <cstdio>
#include <optional>

#include "engine/format.h"
#include "engine/shape.h"
#include "engine/texts.h"
#include "form/commands.h"
#include "form/grid.h"

namespace corvane {
namespace {

// A title longer than this many lines of the page is cut.
constexpr int kTitleLines = 3;

}  // namespace

std::vector<ReportLine> ReportLines(const MainView& view, const std::string& date) {
  std::vector<ReportLine> lines;
  const auto centred = [&lines](int points, bool italic, std::string text, int wrapLines = 1) {
    lines.push_back({points, italic, true, wrapLines, {{0, std::move(text), false, ReportFit::PageEdge}}});
  };
  const auto empty = [&lines](int points) { lines.push_back({points, false, false, 1, {}}); };
  // An input at column 35, a result or input at 65, and one more item in the next zone.
  const auto threeColumns = [&lines](std::string first, std::string second, std::string third) {
    lines.push_back({10, false, false, 1,
                     {{35, std::move(first), true}, {65, std::move(second), true}, {0, std::move(third), false}}});
  };
  const auto box = [&view](Box b) { return view.boxText(b); };
  const auto label = [&view](ResultLabel l) { return view.labelText(l); };

  empty(12);
  empty(12);
  centred(12, false, "STEADY-STATE WATER-SURFACE PROFILE");
  centred(12, true, view.title(), kTitleLines);
  centred(10, false, date);
  centred(10, false, std::string(UnitsHeading(CheckedUnits(view))));
  empty(10);
  const std::optional<ChannelType> type = CheckedChannelType(view);
  // Without a type the size is called a diameter, as for most shapes.
  const ChannelType sized = type.value_or(ChannelType::Circular);
  threeColumns("Length = " + box(Box::XL), "Normal Depth = " + label(ResultLabel::NormalDepth),
               "XSec Area = " + label(ResultLabel::NormalArea));
  threeColumns("Discharge = " + box(Box::Q), "Critical Depth = " + label(ResultLabel::CriticalDepth),
               "XSec Area = " + label(ResultLabel::CriticalArea));
  threeColumns(std::string(FactsOf(sized).sizeCaption) + " = " + box(Box::D), "Control Depth = " + box(Box::YCont),
               "Control is " + label(ResultLabel::Control));
  std::string side;
  if (type && HasSideRow(*type)) side = std::string(FactsOf(*type).sideHeading) + " = " + box(Box::Slope);
  threeColumns("Manning's n = " + box(Box::RN), "Invert Slope = " + box(Box::SO), side);
  empty(10);

  // Every cell stays under its heading: one that would run into the next column or off the page
  // is cut.
  const auto tableLine = [&lines](ReportFit fit, const auto& cellText) {
    ReportLine line{10, false, false, 1, {}, true};
    for (int col = 0; col < kGridCols; ++col)
      line.items.push_back({col == 0 ? 28 : 0, cellText(col), col + 1 < kGridCols, fit});
    lines.push_back(std::move(line));
  };
  tableLine(ReportFit::Whole, [](int col) { return std::string(kGridHeadings[col]); });
  for (int row = 1; row < kGridRows && !view.cellText(row, 0).empty(); ++row)
    tableLine(ReportFit::Column, [&view, row](int col) { return view.cellText(row, col); });
  return lines;
}

namespace {

// As a number is shown where it is not a result: at most six significant digits.
std::string Shortest(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

std::vector<std::string> CaseHeading(const std::string& title, const ChannelProblem& c, bool withFlow) {
  const ShapeFacts& shape = FactsOf(c.channelType.value_or(ChannelType::Trapezoidal));
  const std::string unit = " " + std::string(LengthUnit(c.units));
  std::string inputs = std::string(shape.sizeCaption) + " = " + FormatFixed2(c.width) + unit;
  if (shape.side == SideMeaning::SideSlope) inputs += ", " + std::string(shape.sideHeading) + " = " + FormatFixed2(c.sideSlope);
  if (SideIsHeight(shape.type))
    inputs += ", " + std::string(shape.sideHeading) + " = " + FormatFixed2(c.sideHeight) + unit;
  inputs += ", Manning's n = " + Shortest(c.manningN) + ", Invert Slope = " + Shortest(c.invertSlope);
  std::vector<std::string> lines{title, std::string(shape.optionCaption) + ", " + std::string(UnitsHeading(c.units)),
                                 inputs};
  if (withFlow)
    lines.push_back("Length = " + FormatFixed2(c.length) + unit + ", Discharge = " + FormatFixed2(c.discharge) + " " +
                    std::string(DischargeUnit(c.units)));
  return lines;
}

std::vector<std::string> JumpCaseHeading(const std::string& title, const JumpResult& r, bool measured) {
  const std::string unit = " " + std::string(LengthUnit(r.channel.units));
  const auto FormatFixed2 = [&](double v) { return measured ? FormatMeasure(v, r.channel.units) : corvane::FormatFixed2(v); };
  std::vector<std::string> lines = CaseHeading(title, r.channel, true);
  lines.push_back("Upstream Depth = " + FormatFixed2(r.upstreamDepth) + unit + ", Downstream Depth = " +
                  FormatFixed2(r.downstreamDepth) + unit);
  lines.push_back("Critical Depth = " + FormatFixed2(r.criticalDepth) + unit + ", Normal Depth = " +
                  (r.normalDepth ? FormatFixed2(*r.normalDepth) + unit : std::string("----")));
  return lines;
}

}  // namespace corvane
