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

#include "form/commands.h"
#include "engine/format.h"
#include "form/memoryform.h"
#include "files/profilefile.h"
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
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(SpreadsheetText(text), written) << text;
  // Marked before quoting, so the quotes hold the mark too.
  EXPECT_EQ(CsvField("=HYPERLINK(\"x\",1)"), "\"'=HYPERLINK(\"\"x\"\",1)\"");

  MemoryForm form;
  SelectChannelType(form, 1);
  form.setTitle("=cmd|' /C calc'!A0");
  form.setBoxText(Box::XL, "-500");
  const std::string csv = FormatTableCsv(form);
  for (const char* line : {"\r\nTitle,'=cmd|' /C calc'!A0\r\n", "\r\nChannel Length,-500\r\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << csv;
}

}  // namespace
