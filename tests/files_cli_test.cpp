// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program's open command and flo format: the same bytes as the save command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// The folder comes from the CORVANE_TEST_DATA macro, which the build has to define as a string. A
// name may climb out of that folder, as the "../files_test.cpp" case does.
std::string DataPath(const std::string& name) { return std::string(CORVANE_TEST_DATA) + "/" + name; }

// Binary mode keeps each CR LF as it is on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using corvane::testing::Outcome;
using corvane::testing::RunCli;
using corvane::testing::TempDir;

// Holds no output option, so that a test can append its own format, title or target. It has to
// stay defined above kCases, whose initialiser copies it: objects in one source file are
// initialised in order of definition.
const std::vector<std::string> kWorked = {"compute", "--shape", "trapezoidal", "--length", "500", "--discharge",
                                          "500", "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2"};

// Takes the arguments by value, so the shared kWorked is copied and never changed by a case.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* goldenOut;  // file under tests/data that stdout must equal, or null: stdout is out
  // Matched as a part of stderr, not as the whole, so a case may give only the lines it is about.
  std::string errHas;     // empty: stderr empty
  std::string out = {};
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

const CliCase kCases[] = {
    {"ComputeAsFlo", With(kWorked, {"--format", "flo"}), 0, "trapezoid.flo", ""},
    {"OpenAsFlo", {"open", DataPath("ushaped.flo"), "--format", "flo"}, 0, "ushaped.flo", ""},
    {"FloWithoutProfile", {"compute", "--shape", "circular", "--format", "flo"}, 1, nullptr,
     "Saving Error\nYou must enter all of the required inputs and calculate a profile before saving.\n"},
    {"FloToAMissingFolder", With(kWorked, {"--format", "flo", "-o", "/nonexistent-corvane/p.flo"}), 1, nullptr,
     "Save Error\nThe following error occurred:\nNo such file or directory\n"},
    {"OpenMissingAsCsv", {"open", "/nonexistent-corvane/p.flo", "--format", "table-csv"}, 1, nullptr,
     "Error\nFile cannot be opened.  It's format has been altered or is incompatible with this program.\n",
     "Distance,Depth,Energy,Area,Velocity,Top,F+M\n"},
    {"OpenMissingAddsTheSystemsReason", {"open", "/nonexistent-corvane/p.flo"}, 1, nullptr,
     "File cannot be opened.  It's format has been altered or is incompatible with this program.\n"
     "corvane-cli: cannot read /nonexistent-corvane/p.flo: No such file or directory\n",
     RunCli({"open", "/nonexistent-corvane/p.flo"}).out},
    {"OpenAFolderAddsTheSystemsReason", {"open", "/", "--format", "table-csv"}, 1, nullptr,
     "corvane-cli: cannot read /: Is a directory\n", "Distance,Depth,Energy,Area,Velocity,Top,F+M\n"},
    {"OpenADeviceAddsWhyItIsNotRead", {"open", "/dev/null", "--format", "table-csv"}, 1, nullptr,
     "corvane-cli: cannot read /dev/null: not a regular file\n", "Distance,Depth,Energy,Area,Velocity,Top,F+M\n"},
    {"OpenUnknownType", {"open", DataPath("../files_test.cpp"), "--format", "table-csv"}, 1, nullptr,
     "File Open Error\nUnknown channel type. Cannot open file.\n", "Distance,Depth,Energy,Area,Velocity,Top,F+M\n"},
    {"OpenWithoutFile", {"open"}, 2, nullptr, "usage:"},
    {"OpenWithTwoFiles", {"open", "a.flo", "b.flo"}, 2, nullptr, "usage:"},
};

class CliFiles : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliFiles, Outcome) {
  const CliCase& c = GetParam();
  const Outcome o = RunCli(c.args);
  EXPECT_EQ(o.status, c.status) << o.err;
  // A golden file wins over the out field, which therefore matters only when goldenOut is null;
  // left at its default it demands an empty stdout.
  EXPECT_EQ(o.out, c.goldenOut ? ReadBytes(DataPath(c.goldenOut)) : c.out);
  if (c.errHas.empty()) {
    EXPECT_EQ(o.err, "");
  } else {
    EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
  }
}

// The case names become test names, so they have to be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CliFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliFiles, SaveToAFileWritesTheSaveCommandsBytes) {
  const TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const fs::path target = tmp / "worked.flo";
  const Outcome o = RunCli(With(kWorked, {"--format", "flo", "-o", target.string()}));
  EXPECT_EQ(o.status, 0) << o.err;
  // With -o the profile goes to the file alone, and stdout has to stay empty.
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(ReadBytes(target), ReadBytes(DataPath("trapezoid.flo")));

  // Opening what was saved shows the same window as the computation did.
  const Outcome computed = RunCli(With(kWorked, {"--format", "json"}));
  const Outcome opened = RunCli({"open", target.string(), "--format", "json"});
  EXPECT_EQ(opened.status, 0);
  EXPECT_EQ(opened.out, computed.out);
}

}  // namespace

namespace {

class CliSaveAndOpen : public ::testing::Test {
 protected:
  // With an empty path, names built from dir would be relative and the tests would write into the
  // working directory. A fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }
  const TempDir tmp;
  // Refers into tmp, so it has to be declared after it: members are initialised in the order of
  // declaration.
  const fs::path& dir = tmp.path();
};

TEST_F(CliSaveAndOpen, TitlesComeBackAsTheyWereSaved) {
  // Commas, digits, signs and points could be taken for the separators and numbers of the file's
  // other lines. "-North ditch" also has to pass as the value of --title, not as an option.
  for (const std::string title : {"Culvert A, Main St", "Reach 3, left bank", "12 Mile Creek",
                                  "3rd Ave. storm drain", "-North ditch", ".5 m pipe", "Caf\xc3\xa9 \xe2\x80\x93 5 \xe2\x82\xac",
                                  "a \"quoted\" title", "  leading blanks go"}) {
    const std::string file = (dir / "titled.flo").string();
    const Outcome saved = RunCli(With(kWorked, {"--title", title, "--format", "flo", "-o", file}));
    // The same file is used for each title, so after a failed save the open would read the title
    // before it. Stopping here avoids that misleading result.
    ASSERT_EQ(saved.status, 0) << title << ": " << saved.err;
    const Outcome opened = RunCli({"open", file, "--format", "json"});
    EXPECT_EQ(opened.status, 0) << title << ": " << opened.err;
    // Leading blanks are not kept by a profile file: the reader takes the title after them.
    const std::string expected = title.substr(title.find_first_not_of(' '));
    EXPECT_EQ(nlohmann::json::parse(opened.out)["title"].get<std::string>(), expected) << title;
  }
}

// A title from a file reaches a terminal as text: no escape sequence (OSC 52 writes the clipboard,
// CSI moves the cursor; in 8 bits too) passes as it is.
TEST_F(CliSaveAndOpen, TextOutputShowsControlCharactersEscaped) {
  // Each pair is the raw title and the text to be shown. The fourth begins with U+009D, a control
  // in 8 bits, which is escaped, while the no-break space and the accented letter pass unchanged.
  // Literals are split where a hexadecimal escape would otherwise swallow the digits or the letter
  // C after it.
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b]52;c;ZWNobyBoaQ==\x07 pipe", "\\u001b]52;c;ZWNobyBoaQ==\\u0007 pipe"},
      {"\x1b[2J\x1b[1;1H", "\\u001b[2J\\u001b[1;1H"},
      {"a\tb\x08\x7f", "a\\tb\\b\\u007f"},
      {"\xc2\x9d" "52;c;eA==\x07 \xc2\xa0" "Caf\xc3\xa9", "\\u009d52;c;eA==\\u0007 \xc2\xa0" "Caf\xc3\xa9"},
  };
  const std::string file = (dir / "titled.flo").string();
  for (const auto& [title, shown] : cases) {
    ASSERT_EQ(RunCli(With(kWorked, {"--title", title, "--format", "flo", "-o", file})).status, 0) << shown;
    // The title reaches the text output by two ways: read back from a file, and straight from the
    // command line, where text is the format used without --format.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"open", file, "--format", "text"}, With(kWorked, {"--title", title})}) {
      const Outcome o = RunCli(args);
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(o.out.substr(0, o.out.find('\n')), shown);
      // Searches the whole output, not just the title line, for raw escape, bell, backspace and
      // delete bytes.
      EXPECT_EQ(o.out.find_first_of("\x1b\x07\x08\x7f"), std::string::npos) << shown;
    }
  }
}

TEST_F(CliSaveAndOpen, FileNamesAreTheSystemsBytes) {
  // The byte 0xFF occurs in no valid UTF-8 text, so a name that was converted on its way to the
  // system would come out changed.
  const std::string name = (dir / "bad\xff" "name.flo").string();
  for (const char* format : {"flo", "json", "csv", "text"}) {
    const std::string target = name + "." + format;
    const Outcome o = RunCli(With(kWorked, {"--format", format, "-o", target}));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_regular_file(fs::path(target))) << format;
  }
  EXPECT_EQ(RunCli({"open", name + ".flo", "--format", "flo"}).out, ReadBytes(DataPath("trapezoid.flo")));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  // Exactly four names also means that no temporary file was left behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bad\xff" "name.flo.csv", "bad\xff" "name.flo.flo",
                                             "bad\xff" "name.flo.json", "bad\xff" "name.flo.text"}));
}

}  // namespace
