// SPDX-License-Identifier: GPL-3.0-or-later
// The files layer's core is what the command-line program links alone: it has to work without Qt,
// and it must not bring a Qt library into the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "form/commands.h"
#include "form/grid.h"
#include "engine/format.h"
#include "form/memoryform.h"
#include "files/profilefile.h"
#include "files/reportlines.h"
#include "files/tablecsv.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FilesCore, SavesAndOpensWithoutQt) {
  const corvane::testing::TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const fs::path& dir = tmp.path();

  MemoryForm computed;
  SelectChannelType(computed, 1);
  const char* boxes[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
  for (int i = 0; i < 7; ++i) computed.setBoxText(kAllBoxes[i], boxes[i]);
  ComputeProfile(computed);
  SaveProfile(computed, (dir / "p.flo").string());
  SaveTableCsv(computed, (dir / "p.csv").string());
  EXPECT_TRUE(computed.messages().empty());
  EXPECT_EQ(ReadBytes(dir / "p.flo"), FormatProfile(computed));
  EXPECT_EQ(ReadBytes(dir / "p.csv"), FormatTableCsv(computed));

  MemoryForm opened;
  OpenProfile(opened, (dir / "p.flo").string());
  EXPECT_TRUE(opened.messages().empty());
  EXPECT_EQ(FormatProfile(opened), FormatProfile(computed));

  const std::string maps = ReadBytes("/proc/self/maps");
  ASSERT_FALSE(maps.empty());
  EXPECT_EQ(maps.find("libQt"), std::string::npos) << maps;
}

// The lines that the paper, the PDF and the web page lay out: the title may wrap, the table's
// cells keep under the headings, and the size and side items follow the channel type.
TEST(FilesCore, ReportLinesDescribeThePrintout) {
  MemoryForm form;
  SelectChannelType(form, ChannelType::Trapezoidal);
  const char* boxes[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
  for (int i = 0; i < 7; ++i) form.setBoxText(kAllBoxes[i], boxes[i]);
  ComputeProfile(form);
  ASSERT_EQ(form.profileRowCount(), 14);

  const std::vector<ReportLine> lines = ReportLines(form, "Friday, December 25, 2026");
  ASSERT_EQ(lines.size(), 13u + 14u);
  const auto texts = [](const ReportLine& line) {
    std::vector<std::string> out;
    for (const ReportItem& item : line.items) out.push_back(item.text);
    return out;
  };
  using Texts = std::vector<std::string>;
  EXPECT_TRUE(lines[0].items.empty());
  EXPECT_EQ(texts(lines[2]), Texts{"STEADY-STATE WATER-SURFACE PROFILE"});
  EXPECT_TRUE(lines[3].centred && lines[3].italic);
  EXPECT_EQ(lines[3].points, 12);
  EXPECT_EQ(lines[3].wrapLines, 3);
  EXPECT_EQ(texts(lines[3]), Texts{form.title()});
  EXPECT_EQ(texts(lines[4]), Texts{"Friday, December 25, 2026"});
  for (const std::size_t i : {2u, 4u, 5u}) EXPECT_EQ(lines[i].wrapLines, 1) << i;
  EXPECT_EQ(texts(lines[9]), (Texts{"Width = 10", "Control Depth = 3.38", "Control is downstream"}));
  EXPECT_EQ(texts(lines[10]), (Texts{"Manning's n = 0.013", "Invert Slope = 0.001", "Side Slope = 2"}));
  EXPECT_EQ(lines[10].items[0].tab, 35);
  EXPECT_EQ(lines[10].items[1].tab, 65);
  EXPECT_TRUE(lines[10].items[1].zone && !lines[10].items[2].zone);

  for (std::size_t i = 12; i < lines.size(); ++i) {
    const ReportLine& line = lines[i];
    ASSERT_TRUE(line.tableRow) << i;
    ASSERT_EQ(line.items.size(), std::size_t{kGridCols}) << i;
    EXPECT_EQ(line.items[0].tab, 28);
    for (int col = 0; col < kGridCols; ++col) {
      const ReportItem& item = line.items[static_cast<std::size_t>(col)];
      EXPECT_EQ(item.fit, i == 12 ? ReportFit::Whole : ReportFit::Column);
      EXPECT_EQ(item.zone, col + 1 < kGridCols);
      EXPECT_EQ(item.text, i == 12 ? std::string(kGridHeadings[col]) : form.cellText(static_cast<int>(i) - 12, col));
    }
  }
  for (std::size_t i = 0; i < 12; ++i) EXPECT_FALSE(lines[i].tableRow) << i;

  // Every type but the trapezoid sizes by a diameter; only the trapezoid and the elongated circle
  // have a side item.
  const struct {
    int menuIndex;  // 0: none chosen
    const char* side;
  } shapes[] = {{0, ""}, {2, ""}, {3, ""}, {4, "Side Height = 3"}};
  for (const auto& shape : shapes) {
    MemoryForm empty;
    SelectChannelType(empty, shape.menuIndex);
    empty.setBoxText(Box::D, "10");
    empty.setBoxText(Box::Slope, "3");
    const std::vector<ReportLine> bare = ReportLines(empty, "");
    ASSERT_EQ(bare.size(), 13u) << shape.menuIndex;
    EXPECT_EQ(texts(bare[9]), (Texts{"Diameter = 10", "Control Depth = ", "Control is "})) << shape.menuIndex;
    EXPECT_EQ(bare[10].items[2].text, shape.side) << shape.menuIndex;
  }
}

// A spreadsheet runs a cell that begins with = + - @ as a formula; numbers are left as numbers.
TEST(FilesCore, CsvTextsASpreadsheetWouldRunAreMarkedAsText) {
  const std::pair<const char*, const char*> cases[] = {
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+2 m weir", "'+2 m weir"},
      {"-North ditch", "'-North ditch"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"----", "'----"},
      {"-", "'-"},
      {"-1e", "'-1e"},
      {"-2.50", "-2.50"},
      {"+3", "+3"},
      {"-.5", "-.5"},
      {"-1.5E-05", "-1.5E-05"},
      {"12 Mile Creek", "12 Mile Creek"},
      {"", ""},
      // Spreadsheets skip these before the sign.
      {"\t=cmd", "'\t=cmd"},
      {"\r+1+1", "'\r+1+1"},
      {"  @SUM(A1)", "'  @SUM(A1)"},
      {" -2.50", "' -2.50"},
      {"  ", "  "},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(SpreadsheetText(text), written) << text;
  // Marked before quoting, so the quotes hold the mark too.
  EXPECT_EQ(CsvField("=HYPERLINK(\"x\",1)"), "\"'=HYPERLINK(\"\"x\"\",1)\"");
  // Controls come out escaped, as on a terminal: no OSC 52 clipboard write, no C1 CSI.
  EXPECT_EQ(CsvField("\x1b]52;c;ZWNobyBoaQ==\x07 \x7f\xc2\x9b" "2J\tend"), "\\u001b]52;c;ZWNobyBoaQ==\\u0007 \\u007f\\u009b2J\\tend");

  MemoryForm form;
  SelectChannelType(form, 1);
  form.setTitle("=cmd|' /C calc'!A0");
  form.setBoxText(Box::XL, "-500");
  const std::string csv = FormatTableCsv(form);
  for (const char* line : {"\r\nTitle,'=cmd|' /C calc'!A0\r\n", "\r\n\"Channel Length, ft\",-500\r\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << csv;
}

}  // namespace
