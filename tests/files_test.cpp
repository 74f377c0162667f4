// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: the saved bytes, the reader's rules, and saves that fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/channeltype.h"
#include "tests/support/forwardingview.h"
#include "tests/support/tempdir.h"
#include "form/commands.h"
#include "form/memoryform.h"
#include "files/profilefile.h"
#include "files/qt/qsavefile.h"
#include "fuzz/profile_roundtrip.h"
#include "messages/catalogue.h"

using corvane::testing::TempDir;
using corvane::testing::TypeAt;

namespace corvane {
// Failures name the message instead of dumping its bytes.
void PrintTo(const Message& m, std::ostream* os) { *os << '"' << m.title << ": " << m.text << '"'; }
}  // namespace corvane

namespace fs = std::filesystem;
using namespace corvane;

namespace {

std::string DataPath(const std::string& name) { return std::string(CORVANE_TEST_DATA) + "/" + name; }

// Gives an empty string for a file that cannot be opened, which is why the golden test first
// asserts that its data is not empty.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes by length, so the NUL bytes that Garbage can produce reach the file too.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits at CR LF only; a bare line feed stays inside its line. A last line without an end is
// marked, so "a\r\nb" gives "a" and "b<no line end>" and cannot pass for a file that ends
// properly. Empty input gives no lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(bytes.substr(start, end - start));
  if (start != bytes.size()) out.push_back(bytes.substr(start) + "<no line end>");
  return out;
}

// Everything the window shows, to compare two forms at once.
std::vector<std::string> Snapshot(const MemoryForm& f) {
  // Each value goes to a fixed place in the list, so two snapshots differ exactly where the forms
  // do, and the prefix tells in a failure which kind of field it was.
  std::vector<std::string> s;
  for (Box b : kAllBoxes) s.push_back("box " + f.boxText(b));
  for (ResultLabel l : kAllResultLabels) s.push_back("label " + f.labelText(l));
  // Data rows count from 1, so the loop leaves row 0 out.
  for (int r = 1; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c) s.push_back("cell " + f.cellText(r, c));
  for (int i = 1; i <= 4; ++i) s.push_back(f.isChannelTypeChecked(TypeAt(i)) ? "type on" : "type off");
  s.push_back(f.isEnglishChecked() ? "english on" : "english off");
  s.push_back(f.isSIChecked() ? "si on" : "si off");
  s.push_back("title " + f.title());
  s.push_back("size " + f.diamWidthCaption());
  s.push_back("side " + f.sideCaption() + (f.isSideRowVisible() ? " shown" : " hidden"));
  return s;
}

struct ShapeCase {
  const char* file;
  // The position from 1 to 4 that TypeAt takes: trapezoidal, circular, U-shaped, elongated
  // circular.
  int type;
  bool si;
  const char* title;  // custom title, or null for the type's own
  // In the order of kAllBoxes: length, discharge, width or diameter, Manning's n, slope, control
  // depth and the side value, which the code calls Box::Slope. An empty text leaves that box empty
  // before the computation.
  std::array<const char*, 7> boxes;
  // What the control-depth box shows after reopening: the plain value for the types with a side
  // value, the "0.00" text for the others.
  const char* reopenedControl;
};

// Sets the form up in the order a user would and computes last, since the profile comes from the
// boxes. It does not look at the messages; callers that need a clean computation assert that there
// are none.
void Prepare(MemoryForm& f, const ShapeCase& c) {
  if (c.si) ChooseSIUnits(f);
  SelectChannelType(f, c.type);
  // Null and "" differ: null keeps the type's own title, such as TRAPEZOIDAL CHANNEL, while "" is
  // applied as an empty custom title.
  if (c.title) ApplyCustomChannelName(f, c.title, TypeAt(c.type));
  for (int i = 0; i < 7; ++i) f.setBoxText(kAllBoxes[i], c.boxes[i]);
  ComputeProfile(f);
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.file; }

const ShapeCase kShapes[] = {
    {"trapezoid.flo", 1, false, nullptr, {"500", "500", "10", "0.013", "0.001", "", "2"}, "3.38"},
    {"circular.flo", 2, false, nullptr, {"300", "30", "3", "0.013", "0.005", "2", ""}, "2.00"},
    {"ushaped.flo", 3, true, "Culvert \xC3\x98 1.2 m \xE2\x80\x93 north", {"100", "1.5", "1.2", "0.015", "0.001", "", ""},
     "0.67"},
    {"elongated.flo", 4, false, nullptr, {"400", "40", "3", "0.013", "0.001", "", "2"}, "2.09"},
    {"adverse.flo", 1, false, nullptr, {"200", "100", "8", "0.015", "-0.001", "4", "1.5"}, "4"},
    {"box.flo", 5, false, nullptr, {"300", "30", "4", "0.013", "0.001", "", "3"}, "1.2"},
};

class GoldenProfile : public ::testing::TestWithParam<ShapeCase> {};

// Follows one profile all the way round: computed and formatted, saved to disk, opened from the
// golden file, and formatted again. The golden bytes are the fixed point that each stage is
// compared with.
TEST_P(GoldenProfile, SavedBytesAndTheWindowAfterReopening) {
  const ShapeCase& c = GetParam();
  MemoryForm computed;
  Prepare(computed, c);
  ASSERT_TRUE(computed.messages().empty());
  const std::string golden = ReadBytes(DataPath(c.file));
  // A missing data file reads as empty, and this stops the test with a clear cause before the
  // comparisons.
  ASSERT_FALSE(golden.empty());

  // Compared line by line first, so that a failure points at the line that differs; the saved file
  // is compared byte for byte below.
  EXPECT_EQ(Lines(FormatProfile(computed)), Lines(golden));
  TempDir dir;
  const fs::path saved = dir.path() / c.file;
  SaveProfile(computed, saved.string());
  EXPECT_TRUE(computed.messages().empty());
  EXPECT_FALSE(computed.isWaitCursor());
  EXPECT_EQ(ReadBytes(saved), golden);
  // Nothing but the target may remain in the folder, so a temporary file left by the writer fails
  // here.
  EXPECT_EQ(dir.names(), std::set<std::string>{c.file});

  MemoryForm opened;
  OpenProfile(opened, DataPath(c.file));
  EXPECT_TRUE(opened.messages().empty());
  EXPECT_FALSE(opened.isWaitCursor());
  EXPECT_EQ(opened.boxText(Box::YCont), c.reopenedControl);
  // The control depth is the one box that may come back in another form: the circular case enters
  // 2 and reopens with 2.00. It was checked on its own above, so it is put back here to let
  // everything else be compared in one step.
  opened.setBoxText(Box::YCont, computed.boxText(Box::YCont));
  EXPECT_EQ(Snapshot(opened), Snapshot(computed));
  EXPECT_FALSE(NoProfile(opened));
  // The reopened form still holds the control depth as it was entered, and it has to give the
  // golden bytes again.
  EXPECT_EQ(FormatProfile(opened), golden);
  EXPECT_EQ(roundtrip::Check(golden).outcome, roundtrip::Outcome::Reopened);
}

// The test is named after the file up to the dot, because a test name may not contain one.
INSTANTIATE_TEST_SUITE_P(Shapes, GoldenProfile, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

// ---- Writer ------------------------------------------------------------------------------

struct WriterCase {
  const char* name;
  // Runs on a new, empty form, so the expected line depends on nothing but what is set here.
  std::function<void(MemoryForm&)> setup;
  int line;  // 1-based
  std::string expected;
  std::size_t lineCount = 0;  // 0: not checked
};

// The other columns get their own numbers, 1.00 to 6.00, so a cell written in the wrong place
// shows. They are filled even when the distance is empty, which lets a case show that the distance
// alone ends the table.
void FillRow(MemoryForm& f, int row, const std::string& distance) {
  f.setCellText(row, 0, distance);
  for (int c = 1; c < kGridCols; ++c) f.setCellText(row, c, std::to_string(c) + ".00");
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// Fields stand in zones of 14 characters, so the runs of blanks in the expected lines are what is
// left of a zone or are whole empty zones. For example, "----" is followed by 10 blanks, and three
// empty fields make 42.
const WriterCase kWriterCases[] = {
    {"FieldOnABoundaryGetsAWholeZone",
     [](MemoryForm& f) {
       SelectChannelType(f, 2);
       // This text has exactly 14 characters and fills its zone. A whole blank zone then follows,
       // so the discharge starts after 28 characters, not after 14, and never touches the number
       // before it.
       f.setBoxText(Box::XL, "12345678901.25");
       f.setBoxText(Box::Q, "7");
     },
     5, "12345678901.25" + std::string(14, ' ') + "7" + std::string(13, ' ') + std::string(42, ' ') + std::string(14, ' ')},
    {"EmptyTrapezoidSideIsZero",
     [](MemoryForm& f) {
       SelectChannelType(f, 1);
       // The length takes 1 + 13 characters and the five empty fields 70, which makes the 83
       // blanks before the side value. That value is written as 0 although its box is empty.
       f.setBoxText(Box::XL, "1");
     },
     5, "1" + std::string(83, ' ') + "0"},
    {"EmptyElongatedSideIsNothing",
     [](MemoryForm& f) {
       SelectChannelType(f, 4);
       // Five empty zones give the 70 blanks, then 2.5 and 11 blanks fill the sixth. The line ends
       // there: unlike the trapezoid, an empty side height is not written as 0.
       f.setBoxText(Box::YCont, "2.5");
     },
     5, std::string(70, ' ') + "2.5" + std::string(11, ' ')},
    {"CircularHeadingsEndAfterControlDepth", [](MemoryForm& f) { SelectChannelType(f, 2); }, 4,
     "Length        Discharge     Diameter      Manning's n   Slope         Control Depth "},
    {"ElongatedFirstLineHasNoChannelWord", [](MemoryForm& f) { SelectChannelType(f, 4); }, 1, "ELONGATED CIRCULAR"},
    {"SIUnits", [](MemoryForm& f) { ChooseSIUnits(f); }, 2, "SI Units"},
    {"TitleInWindows1252",
     [](MemoryForm& f) { ApplyCustomChannelName(f, "\xE2\x82\xAC \xC3\xBC \xCE\xA9 \xE6\x97\xA5 \xFF", TypeAt(2)); }, 3,
     "\x80 \xFC ? ? ?"},
    {"ResultLabelsAsShown",
     [](MemoryForm& f) {
       f.setLabelText(ResultLabel::NormalDepth, "----");
       f.setLabelText(ResultLabel::NormalArea, "----");
       // Again 14 characters, so it uses up two zones. The empty critical area takes one more,
       // which gives the 28 blanks before the control location.
       f.setLabelText(ResultLabel::CriticalDepth, "12345678901.00");
       f.setLabelText(ResultLabel::Control, "upstream");
     },
     7, "----" + std::string(10, ' ') + "----" + std::string(10, ' ') + "12345678901.00" + std::string(28, ' ') + "upstream"},
    {"RowsStopAtTheFirstEmptyDistance",
     [](MemoryForm& f) {
       FillRow(f, 1, "0.00");
       FillRow(f, 2, "-5.50");
       // The empty distance ends the table, so the filled fourth row is not written. Nine fixed
       // lines and two rows make the 11 lines expected.
       FillRow(f, 3, "");
       FillRow(f, 4, "9.00");
     },
     11, "-5.50         1.00          2.00          3.00          4.00          5.00          6.00", 11},
};

class Writer : public ::testing::TestWithParam<WriterCase> {};

TEST_P(Writer, Line) {
  MemoryForm f;
  GetParam().setup(f);
  const std::vector<std::string> lines = Lines(FormatProfile(f));
  // Has to be fatal, because the next line indexes the vector with this number.
  ASSERT_GE(static_cast<int>(lines.size()), GetParam().line);
  EXPECT_EQ(lines[GetParam().line - 1], GetParam().expected);
  if (GetParam().lineCount) {
    EXPECT_EQ(lines.size(), GetParam().lineCount);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Writer, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, FixedLinesAndLineEnds) {
  MemoryForm f;
  SelectChannelType(f, 1);
  const std::string bytes = FormatProfile(f);
  const std::vector<std::string> lines = Lines(bytes);
  // A form without a profile still gives the nine fixed lines: type, units, title, value headings,
  // values, result headings, results, an empty line and the table headings.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], "Length        Discharge     Diameter      Manning's n   Slope         Control Depth Side Slope");
  EXPECT_EQ(lines[5], "Normal Depth  XSec Area     Crit. Depth   XSec Area     Control Location");
  // Four empty results fill four zones of 14 blanks. The control location comes last and is not
  // padded, so it adds nothing when empty.
  EXPECT_EQ(lines[6], std::string(56, ' '));
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "Distance      Depth         Energy        Area          Velocity      Top           F+M");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);  // no bare line feeds
}

// ---- Reader ------------------------------------------------------------------------------

// A small profile file; the reader does not care about print zones, so fields are one blank apart.
struct FileParts {
  // The defaults make a complete circular file with two rows that opens without a message, so a
  // case changes just the part it is about.
  std::string line1 = "CIRCULAR CHANNEL";
  std::string units = "English Units";
  std::string title = "PIPE";
  // Six values are enough for a circular channel. The trapezoid and the elongated circle need a
  // seventh, the side value.
  std::string values = "300 30 3 0.013 0.005 2";
  std::string results = "1.74 4.24 1.77 4.35 downstream";
  std::vector<std::string> rows = {"0.00 2.00 2.56 5.01 5.99 2.83 9.97", "3.24 1.98 2.55 4.96 6.04 2.84 9.94"};
  std::string eol = "\r\n";
  // Follows the last row as it is, without a line end of its own.
  std::string tail;

  std::string bytes() const {
    std::string s;
    // The headings here are shorter than the writer's, and the default file still opens, so the
    // reader does not insist on their wording. The lines themselves have to be there, since the
    // reader goes by position.
    for (const std::string& line : {line1, units, title, std::string("Length Discharge Diameter Manning's n Slope"),
                                    values, std::string("Normal Depth  XSec Area     Crit. Depth"), results,
                                    std::string(), std::string("Distance Depth Energy Area Velocity Top F+M")})
      s += line + eol;
    for (const std::string& row : rows) s += row + eol;
    return s + tail;
  }
};

// Applies the edit to a fresh set of parts, so no change carries over from one case to another.
std::string File(const std::function<void(FileParts&)>& edit) {
  FileParts p;
  edit(p);
  return p.bytes();
}

// Distances count from 0, so the last of 49 rows starts with 48.00.
std::vector<std::string> Rows(int n) {
  std::vector<std::string> rows;
  for (int i = 0; i < n; ++i) rows.push_back(std::to_string(i) + ".00 2 3 4 5 6 7");
  return rows;
}

// Repeatable noise from a linear congruential generator: the same seed gives the same bytes in
// each run. The arithmetic is unsigned, so its overflow wraps and is well defined. The shift takes
// the byte from the higher bits, which vary better than the lowest ones.
std::string Garbage(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  return s;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::optional<MessageId> message;  // none: opens
  // Runs after the checks that all cases share, on the form as the open left it.
  std::function<void(const MemoryForm&)> check;
};

// For cases in which the shared checks already say everything.
void Nothing(const MemoryForm&) {}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Two messages are told apart: an unknown first line gives FileOpenError, and the other failures
// here give FileFormatError. Several cases come in pairs around a limit, the longest thing
// accepted and one step beyond it, such as 49 and 50 rows or a text cell of 48 and 49 characters.
// When a limit changes, both have to move.
const ReadCase kReadCases[] = {
    {"CircularControlDepthInFixedFormat", File([](FileParts&) {}), std::nullopt,
     [](const MemoryForm& f) {
       EXPECT_EQ(f.boxText(Box::XL), "300");
       EXPECT_EQ(f.boxText(Box::RN), "0.013");
       // The file says 2. For a type without a side value the control depth is shown with two
       // decimals, while the other boxes keep the plain number.
       EXPECT_EQ(f.boxText(Box::YCont), "2.00");
       EXPECT_EQ(f.boxText(Box::Slope), "2");  // not part of a circular file: the box keeps its text
       EXPECT_EQ(f.labelText(ResultLabel::Control), "downstream");
       EXPECT_EQ(f.profileRowCount(), 2);
       EXPECT_EQ(f.cellText(2, 6), "9.94");
       EXPECT_TRUE(f.isChannelTypeChecked(TypeAt(2)));
       EXPECT_FALSE(f.isSideRowVisible());
     }},
    {"TrapezoidValuesPlainAndZeroSide",
     File([](FileParts& p) {
       p.line1 = "TRAPEZOIDAL CHANNEL";
       // Numbers are read as values and shown plainly: 0500 becomes 500, +20 becomes 20, .5
       // becomes 0.5 and 3.380 becomes 3.38. With a side value on the line, the control depth is
       // not given two fixed decimals.
       p.values = "0500 +20 .5 0.0130 -.001 3.380 0";
     }),
     std::nullopt,
     [](const MemoryForm& f) {
       const std::vector<std::string> want = {"500", "20", "0.5", "0.013", "-0.001", "3.38", "0"};
       for (int i = 0; i < 7; ++i) EXPECT_EQ(f.boxText(kAllBoxes[i]), want[i]) << i;
     }},
    {"EmptyFieldsLeaveBoxesEmpty",
     File([](FileParts& p) { p.values = "300,,3 0.013 0.005 ,"; }), std::nullopt,
     [](const MemoryForm& f) {
       // Commas separate fields as blanks do, but two commas together enclose an empty field. So
       // "300,,3" is a length, no discharge and a diameter, and the values after the gap do not
       // move up.
       EXPECT_EQ(f.boxText(Box::Q), "");
       EXPECT_EQ(f.boxText(Box::D), "3");
       EXPECT_EQ(f.boxText(Box::YCont), "");
     }},
    {"ElongatedWithEmptySideHeight",
     File([](FileParts& p) {
       p.line1 = "ELONGATED CIRCULAR";
       p.units = "SI Units";
     }),
     MessageId::FileFormatError,
     [](const MemoryForm& f) {
       // The file fails at its value line, where the side height is missing. The type, units and
       // title were read before that and stay, because a failure clears the boxes, results and
       // cells but not these.
       EXPECT_TRUE(f.isChannelTypeChecked(TypeAt(4)));
       EXPECT_TRUE(f.isSIChecked());
       EXPECT_EQ(f.title(), "PIPE");
     }},
    {"DashesAndZeroBothShowDashes",
     File([](FileParts& p) { p.results = "---- 0.00 1.5 +2 upstream"; }), std::nullopt,
     [](const MemoryForm& f) {
       EXPECT_EQ(f.labelText(ResultLabel::NormalDepth), "----");
       // A result of zero is shown as dashes, just like dashes in the file. Other numbers get two
       // decimals, so 1.5 becomes 1.50 and +2 becomes 2.00.
       EXPECT_EQ(f.labelText(ResultLabel::NormalArea), "----");
       EXPECT_EQ(f.labelText(ResultLabel::CriticalDepth), "1.50");
       EXPECT_EQ(f.labelText(ResultLabel::CriticalArea), "2.00");
       EXPECT_EQ(f.labelText(ResultLabel::Control), "upstream");
     }},
    {"TitleWithComma", File([](FileParts& p) { p.title = "Main, north"; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), "Main, north"); }},
    {"TitleStartingWithDigit", File([](FileParts& p) { p.title = "2nd pipe"; }), std::nullopt,
     [](const MemoryForm& f) {
       EXPECT_EQ(f.title(), "2nd pipe");
       EXPECT_EQ(f.boxText(Box::XL), "300");  // the lines after it are read as before
       EXPECT_EQ(f.profileRowCount(), 2);
     }},
    {"TitleAfterLeadingBlanksUpToTheLineEnd", File([](FileParts& p) { p.title = "   ,5 m pipe,  "; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), ",5 m pipe,  "); }},
    {"TitleThatIsANumber", File([](FileParts& p) { p.title = "-2020"; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), "-2020"); }},
    {"EmptyTitle", File([](FileParts& p) { p.title = ""; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), ""); }},
    {"BlankTitle", File([](FileParts& p) { p.title = "    "; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), ""); }},
    {"EndOfFileWhereTheTitleShouldBe", "CIRCULAR CHANNEL\r\nEnglish Units\r\n   ", MessageId::FileFormatError,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), "CIRCULAR CHANNEL"); }},
    {"TitleInWindows1252", File([](FileParts& p) { p.title = "\x80 \xD8 \x81"; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.title(), "\xE2\x82\xAC \xC3\x98 \xC2\x81"); }},
    {"ElongatedCircularChannelIsUnknown",
     File([](FileParts& p) { p.line1 = "ELONGATED CIRCULAR CHANNEL"; }), MessageId::FileOpenError,
     [](const MemoryForm& f) {
       EXPECT_TRUE(f.isChannelTypeChecked(TypeAt(1)));  // the type shown before stays
       EXPECT_EQ(f.title(), "TRAPEZOIDAL CHANNEL");
     }},
    {"LineOneInOtherCaseIsUnknown", File([](FileParts& p) { p.line1 = "Circular Channel"; }),
     MessageId::FileOpenError, Nothing},
    {"EnglishInOtherCaseSelectsSI", File([](FileParts& p) { p.units = "english units"; }), std::nullopt,
     [](const MemoryForm& f) {
       // The comparison respects case. A units line that does not match is no error but selects
       // SI.
       EXPECT_TRUE(f.isSIChecked());
       EXPECT_FALSE(f.isEnglishChecked());
     }},
    {"EndsAfterTheHeadingLine", File([](FileParts& p) { p.rows.clear(); }), std::nullopt,
     [](const MemoryForm& f) {
       // A file may end after the table headings; the results before them are still read.
       EXPECT_EQ(f.profileRowCount(), 0);
       EXPECT_EQ(f.labelText(ResultLabel::CriticalDepth), "1.77");
     }},
    {"LastLineWithoutLineEnd",
     File([](FileParts& p) { p.rows.clear(); }) + "1.00 2 3 4 5 6 7", std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.profileRowCount(), 1); }},
    {"ExtraEmptyLineAtTheEnd", File([](FileParts& p) { p.tail = "\r\n"; }), MessageId::FileFormatError, Nothing},
    {"FortyNineRows", File([](FileParts& p) { p.rows = Rows(49); }), std::nullopt,
     [](const MemoryForm& f) {
       // The grid takes no more than 49 data rows, as the case with 50 shows.
       EXPECT_EQ(f.profileRowCount(), 49);
       EXPECT_EQ(f.cellText(49, 0), "48.00");
     }},
    {"FiftyRows", File([](FileParts& p) { p.rows = Rows(50); }), MessageId::FileFormatError, Nothing},
    // The results and cells hold the program's own short texts; a longer field is no file it wrote.
    {"LongestCellTheProgramWrites",
     File([](FileParts& p) { p.rows = {"0 2 3 4 5 -3" + std::string(38, '0') + " " + std::string(48, 'x')}; }),
     std::nullopt,
     [](const MemoryForm& f) {
       // The cell is -3 followed by 38 zeros, which is within the range of a float. Shown with two
       // decimals it has a sign, 39 digits, a point and two more digits, together 43 characters.
       EXPECT_EQ(f.cellText(1, 5).size(), 43u) << f.cellText(1, 5);  // as the nearest float
       EXPECT_EQ(f.cellText(1, 6), std::string(48, 'x'));
     }},
    {"TextCellLongerThanTheProgramWrites", File([](FileParts& p) { p.rows = {"0 2 3 4 5 6 " + std::string(49, 'x')}; }),
     MessageId::FileFormatError, Nothing},
    {"NumberCellLongerThanTheProgramWrites",
     File([](FileParts& p) { p.rows = {"0 2 3 4 5 6 1." + std::string(47, '0')}; }), MessageId::FileFormatError,
     Nothing},
    {"NumberCellShownLongerThanTheProgramWrites",
     File([](FileParts& p) { p.rows = {"0 2 3 4 5 6 " + std::string(46, '9')}; }), MessageId::FileFormatError,
     Nothing},
    {"MebibyteCells", File([](FileParts& p) { p.rows = {std::string(1 << 19, 'x') + "," + std::string(1 << 19, 'x')}; }),
     MessageId::FileFormatError, Nothing},
    {"ControlLongerThanTheProgramWrites",
     File([](FileParts& p) { p.results = "1.74 4.24 1.77 4.35 " + std::string(49, 'd'); }), MessageId::FileFormatError,
     Nothing},
    {"TextInAValueField", File([](FileParts& p) { p.values = "300 Q 3 0.013 0.005 2"; }),
     MessageId::FileFormatError, Nothing},
    {"TextCellShownUnchanged", File([](FileParts& p) { p.rows = {"0 2 3 4 5 6 abc"}; }), std::nullopt,
     [](const MemoryForm& f) {
       // A number in a cell is shown with two decimals, while a text that is not a number is kept
       // as it stands.
       EXPECT_EQ(f.cellText(1, 0), "0.00");
       EXPECT_EQ(f.cellText(1, 6), "abc");
     }},
    {"NumberBeyondTheDoubleRange",
     File([](FileParts& p) { p.results = "1" + std::string(400, '0') + " 1 1 1 downstream"; }),
     MessageId::FileFormatError, Nothing},
    {"UnixLineEnds", File([](FileParts& p) { p.eol = "\n"; }), std::nullopt,
     [](const MemoryForm& f) { EXPECT_EQ(f.profileRowCount(), 2); }},
    {"EmptyFile", "", MessageId::FileFormatError, Nothing},
    {"BinaryGarbage", Garbage(4096, 7), MessageId::FileOpenError, Nothing},
    {"GarbageAfterAValidStart", "TRAPEZOIDAL CHANNEL\r\nEnglish Units\r\n" + Garbage(1 << 20, 11),
     MessageId::FileFormatError, Nothing},
    {"HugeHeadingLineWithoutEnd", "CIRCULAR CHANNEL\r\nEnglish Units\r\nPIPE\r\n" + std::string(3 << 20, 'x'),
     MessageId::FileFormatError, Nothing},
    {"TitleAsLongAsALineMayBe", File([](FileParts& p) { p.title = "  " + std::string((1 << 20) - 2, 'T'); }),
     std::nullopt, [](const MemoryForm& f) { EXPECT_EQ(f.title(), std::string((1 << 20) - 2, 'T')); }},
    {"TitleLongerThanALineMayBe", File([](FileParts& p) { p.title = std::string((1 << 20) + 1, 'T'); }),
     MessageId::FileFormatError, [](const MemoryForm& f) { EXPECT_EQ(f.title(), "CIRCULAR CHANNEL"); }},
    {"LineOneLongerThanALineMayBe", std::string((1 << 20) + 1, 'C') + "\r\n", MessageId::FileFormatError, Nothing},
    {"RowLongerThanALineMayBe", File([](FileParts& p) { p.rows = {"0 2 3 4 5 6" + std::string(1 << 20, ' ') + "7"}; }),
     MessageId::FileFormatError, Nothing},
    {"CommasLongerThanALineMayBe", File([](FileParts& p) { p.values = "300 30 3 0.013 0.005 2" + std::string(1 << 20, ','); }),
     MessageId::FileFormatError, Nothing},
};

// Every case opens over a computed profile, so that what a failure must clear is there.
MemoryForm WorkedForm() {
  MemoryForm f;
  Prepare(f, kShapes[0]);
  return f;
}

// Covers what a failed open empties: boxes, results and data cells. The type, units and title are
// left out on purpose, because they keep whatever the file had set before it failed.
void ExpectCleared(const MemoryForm& f) {
  for (Box b : kAllBoxes) EXPECT_EQ(f.boxText(b), "");
  for (ResultLabel l : kAllResultLabels) EXPECT_EQ(f.labelText(l), "");
  // The assertion leaves this function at the first cell that is not empty, so a table that was
  // not cleared reports one failure, not hundreds.
  for (int r = 1; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c) ASSERT_EQ(f.cellText(r, c), "") << r << "," << c;
}

class Reader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reader, Opens) {
  const ReadCase& c = GetParam();
  MemoryForm f = WorkedForm();
  // Makes sure that there are old rows to clear, without which the later checks would prove
  // little.
  ASSERT_EQ(f.profileRowCount(), 14);
  OpenProfileBytes(f, c.bytes);
  EXPECT_FALSE(f.isWaitCursor());
  if (c.message) {
    // Fatal, because the next line takes the first message.
    ASSERT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.messages()[0], CatalogueMessage(*c.message));
    ExpectCleared(f);
  } else {
    // The text after the assertion is evaluated only when it fails, and then there is a first
    // message to name.
    EXPECT_TRUE(f.messages().empty()) << f.messages()[0].title;
    // The form started with 14 rows, so after a file with two rows the rows from 3 on have to be
    // empty, not left over from the old profile.
    for (int r = f.profileRowCount() + 1; r < kGridRows; ++r) EXPECT_EQ(f.cellText(r, 1), "") << r;
  }
  c.check(f);

  // The file reader gives the same outcome as the reader over memory.
  TempDir dir;
  WriteBytes(dir.path() / "p.flo", c.bytes);
  // A second form from the same starting point, so that the file reader does not work on what the
  // first open left.
  MemoryForm g = WorkedForm();
  OpenProfile(g, (dir.path() / "p.flo").string());
  EXPECT_EQ(g.messages(), f.messages());
  EXPECT_EQ(Snapshot(g), Snapshot(f));
}

// What opens without a message, saved, opens to the same window state, unless the window holds
// what the file's layout cannot.
TEST_P(Reader, SavedAgainOpensTheSame) {
  using roundtrip::Outcome;
  // Check opens, saves and opens again within one call. NotHeld is accepted here; the test after
  // this one shows which contents lead to it.
  const Outcome outcome = roundtrip::Check(GetParam().bytes).outcome;
  EXPECT_NE(outcome, Outcome::Differs);
  EXPECT_NE(outcome, Outcome::TooManyMessages);
  // Ties both tests to the same table: the round trip may report NotOpened for exactly those cases
  // that expect a message.
  EXPECT_EQ(outcome == Outcome::NotOpened, GetParam().message.has_value());
}

// Each limit of the layout that the round trip is excused for, shown by a file that meets it.
TEST(Reader, WhatTheLayoutCannotHold) {
  // Empty fields are written as blanks, and the reader takes a run of blanks as one gap, so an
  // empty discharge disappears and the later values move up. A result of 0.001 is shown as 0.00,
  // which reads back as dashes. A row without a distance ends the table when it is written, so the
  // row after it is lost.
  const std::pair<std::string, std::string> cases[] = {
      {File([](FileParts& p) { p.values = "300,,3 0.013 0.005 2"; }), "a value box the value line cannot hold"},
      {File([](FileParts& p) {
         p.line1 = "ELONGATED CIRCULAR";
         // The trailing comma gives an empty side height, so this opens. Saved again, the side
         // height is not written, and a value line with six numbers does not open for this type.
         p.values = "300 30 3 0.013 0.005 2 ,";
       }),
       "a value box the value line cannot hold"},
      {File([](FileParts& p) {
         p.line1 = "TRAPEZOIDAL CHANNEL";
         // The same comma leaves the side slope empty. The writer puts 0 in its place, so the box
         // would come back with 0 instead of empty.
         p.values = "300 30 3 0.013 0.005 2 ,";
       }),
       "an empty side slope"},
      {File([](FileParts& p) { p.results = "1.74 4.24 1.77 4.35 ,"; }), "a result the result line cannot hold"},
      {File([](FileParts& p) { p.results = "0.001 4.24 1.77 4.35 downstream"; }), "a result of 0.00"},
      {File([](FileParts& p) { p.rows = {"0 abc,3 4 5 6 7"}; }), "a row its line cannot hold"},
      {File([](FileParts& p) { p.rows = {", 2 3 4 5 6 7", "1 2 3 4 5 6 7"}; }), "a row after one without a distance"},
  };
  for (const auto& [bytes, why] : cases) {
    const roundtrip::Result result = roundtrip::Check(bytes);
    EXPECT_EQ(result.outcome, roundtrip::Outcome::NotHeld) << why;
    // Compares the characters, so that the reason is checked and not the address of a string.
    EXPECT_STREQ(result.why, why.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Reader, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What an open of the path leaves, as one line; run in a child process that is killed when it has
// not finished within a few seconds, so that a reader waiting on a device or pipe fails the test
// instead of hanging it.
std::string OpenInChild(const fs::path& path) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    MemoryForm f = WorkedForm();
    // The worked form is in English units. Choosing SI here lets the result tell whether the open
    // changed the units.
    ChooseSIUnits(f);
    OpenProfile(f, path.string());
    std::string out;
    for (const Message& m : f.messages()) out += m.title + ": " + m.text + " | ";
    bool cleared = true;
    for (Box b : kAllBoxes) cleared = cleared && f.boxText(b).empty();
    // Looks at the distance column only, which is enough to tell a cleared table from the worked
    // one.
    for (int r = 1; r < kGridRows; ++r) cleared = cleared && f.cellText(r, 0).empty();
    out += cleared ? "cleared" : "not cleared";
    out += f.isSIChecked() ? ", SI" : ", English";
    out += ", title " + f.title();
    out += f.isWaitCursor() ? ", hourglass" : "";
    // The if does nothing but use the result of write, which some libraries mark as not to be
    // ignored.
    if (write(ends[1], out.data(), out.size())) {}
    // Leaves without the exit handlers and without flushing the output buffers copied by fork, so
    // the child cannot repeat the parent's test output.
    _exit(0);
  }
  // The parent has to give up its own writing end. Otherwise read would wait for ever after the
  // child has gone, because the pipe would still have a writer.
  close(ends[1]);
  std::string out;
  char buf[4096];
  for (int waited = 0;; ++waited) {
    pollfd p{ends[0], POLLIN, 0};
    // Each turn waits at most 100 ms, so 50 turns without an end of the pipe come to about five
    // seconds.
    if (waited == 50) {
      kill(child, SIGKILL);
      out = "still reading after 5 s";
      break;
    }
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(ends[0], buf, sizeof buf);
    // Zero is the end of the pipe: the child has finished and closed its end.
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  // Collects the child whether it ended or was killed, so no zombie process remains.
  waitpid(child, nullptr, 0);
  return out;
}

TEST(Reader, OnlyRegularFilesOpenAndNothingWaits) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "fifo.flo").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder.flo");
  fs::create_symlink("/dev/zero", dir.path() / "zero.flo");
  // Built in the form OpenInChild returns. SI and the trapezoid's title are what the form had
  // before the open; no hourglass is mentioned, so the pointer has to be back to normal as well.
  const std::string refused = CatalogueMessage(MessageId::FileFormatError).title + ": " +
                              CatalogueMessage(MessageId::FileFormatError).text +
                              " | cleared, SI, title TRAPEZOIDAL CHANNEL";
  // These would each trouble a reader that simply opened and read the path: a pipe without a
  // writer makes open wait, /dev/zero never ends, and a terminal waits for typing. The link to
  // /dev/zero shows that the target is judged, not the link.
  for (const fs::path& path : {dir.path() / "missing.flo", dir.path() / "folder.flo", dir.path() / "fifo.flo",
                               dir.path() / "zero.flo", fs::path("/dev/zero"), fs::path("/dev/full"),
                               fs::path("/dev/null"), fs::path("/dev/tty")}) {
    // Nothing was read, so nothing but the clearing changed.
    EXPECT_EQ(OpenInChild(path), refused) << path;
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.flo"));

  fs::copy_file(DataPath("circular.flo"), dir.path() / "real.flo");
  fs::create_symlink("real.flo", dir.path() / "link.flo");
  // A link to a regular file is followed. The profile is there, and both the units and the title
  // have changed to those of the file.
  EXPECT_EQ(OpenInChild(dir.path() / "link.flo"), "not cleared, English, title CIRCULAR CHANNEL");
}

// A link renamed between a file and a pipe while the file is opened again and again: the pipe is
// never opened (a writer waiting on it would be let through).
TEST(Reader, ALinkFlippedToAPipeIsNeverOpened) {
  TempDir dir;
  const fs::path fifo = dir.path() / "fifo", target = dir.path() / "p.flo", aside = dir.path() / "aside";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::copy_file(DataPath("circular.flo"), dir.path() / "real.flo");
  std::atomic<bool> done{false};
  std::atomic<int> opened{0};
  std::thread flipper([&] {
    while (!done)
      for (const char* to : {"real.flo", "fifo"})
        if (symlink(to, aside.c_str()) == 0) rename(aside.c_str(), target.c_str());
  });
  std::thread writer([&] {
    while (!done) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // returns once a reader opened it
      if (fd >= 0 && !done) ++opened;
      if (fd >= 0) close(fd);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    MemoryForm f;
    OpenProfile(f, target.string());
  }
  done = true;
  flipper.join();
  close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));  // lets the waiting writer go
  writer.join();
  EXPECT_EQ(opened, 0);
}

// ---- Titles through save and open ---------------------------------------------------------

struct TitleCase {
  const char* title;
  const char* reopened;  // null: the title itself
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << '"' << c.title << '"'; }

const TitleCase kTitles[] = {
    {"Culvert A, Main St", nullptr},
    {"Reach 3, left bank", nullptr},
    {"12 Mile Creek", nullptr},
    {"3rd Ave. storm drain", nullptr},
    {"-North ditch", nullptr},
    {".5 m pipe", nullptr},
    {"+2 m weir, east", nullptr},
    {"Main,", nullptr},
    {",", nullptr},
    {"12 ", nullptr},
    {"-2020", nullptr},
    {"PIPE  ", nullptr},
    {"a\tb", nullptr},
    {"\xC3\x9C" "berlauf \xE2\x80\x93 S\xC3\xBC" "d, 5 \xE2\x82\xAC", nullptr},  // every character in Windows-1252
    {"", nullptr},
    {"   indented", "indented"},  // the reader starts a title at its first non-blank
    {"   ", ""},
};

class Title : public ::testing::TestWithParam<TitleCase> {};

// Tries each title with each channel shape, since the lines after the title differ by type and a
// title read wrongly would shift them.
TEST_P(Title, ComesBackFromTheFileWithTheRestOfTheWindow) {
  const TitleCase& c = GetParam();
  const std::string want = c.reopened ? c.reopened : c.title;
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.file);
    MemoryForm computed;
    ShapeCase titled = shape;
    // Replaces the shape's own title in a copy, including the custom one of the U-shaped case, and
    // leaves the shared table alone.
    titled.title = c.title;
    Prepare(computed, titled);
    ASSERT_TRUE(computed.messages().empty());

    MemoryForm fromBytes;
    OpenProfileBytes(fromBytes, FormatProfile(computed));
    EXPECT_TRUE(fromBytes.messages().empty());
    EXPECT_EQ(fromBytes.title(), want);

    TempDir dir;
    SaveProfile(computed, (dir.path() / "t.flo").string());
    MemoryForm fromFile;
    OpenProfile(fromFile, (dir.path() / "t.flo").string());
    EXPECT_TRUE(fromFile.messages().empty());
    // Memory and disk have to lead to the same window, so that the checks on one count for the
    // other.
    EXPECT_EQ(Snapshot(fromFile), Snapshot(fromBytes));

    // Everything else is as it was saved.
    fromFile.setTitle(computed.title());
    // The title may have lost its leading blanks, and the control depth may have come back as 2.00
    // for 2. With these two put back, nothing else may differ.
    fromFile.setBoxText(Box::YCont, computed.boxText(Box::YCont));
    EXPECT_EQ(Snapshot(fromFile), Snapshot(computed));
  }
}

// No name function is given, so the cases are numbered: the titles hold blanks and commas, which a
// test name may not.
INSTANTIATE_TEST_SUITE_P(Cases, Title, ::testing::ValuesIn(kTitles));

struct TitleFaultCase {
  const char* name;
  std::string title;
  TitleFault fault;
};

void PrintTo(const TitleFaultCase& c, std::ostream* os) { *os << c.name; }

// A line break is reported ahead of a character that Windows-1252 lacks, as the case with both
// shows. The limit is 1 << 20, or 1,048,576 characters as stored in the file. The case ending in
// an accented letter has exactly that many, although its UTF-8 text is one byte longer.
const TitleFaultCase kTitleFaults[] = {
    {"Plain", "Culvert A, Main St", TitleFault::None},
    {"Empty", "", TitleFault::None},
    {"Windows1252Letters", "\xE2\x82\xAC \xC3\x9C \xC5\x93 \xE2\x80\x9C\xE2\x80\x9D \xC3\xBF", TitleFault::None},
    {"UndefinedCodesKeptAsControls", "\xC2\x81\xC2\x8D", TitleFault::None},
    {"TabAndLeadingBlanks", "  a\tb", TitleFault::None},
    {"GreekLetter", "Kanal \xCE\xA9mega", TitleFault::NotWindows1252},
    {"Emoji", "pipe \xF0\x9F\x92\xA7", TitleFault::NotWindows1252},
    {"NotUtf8", "bad\xFFname", TitleFault::NotWindows1252},
    {"LineFeed", "two\nlines", TitleFault::LineBreak},
    {"CarriageReturn", "two\rlines", TitleFault::LineBreak},
    {"LineBreakBeforeAGreekLetter", "a\r\n\xCE\xA9", TitleFault::LineBreak},
    {"AsLongAsALineMayBe", std::string(1 << 20, 'T'), TitleFault::None},
    // Counted in the file's characters: two UTF-8 bytes each, one each in the file.
    {"LongerInUtf8ThanInTheFile", std::string((1 << 20) - 1, 'x') + "\xC3\xA9", TitleFault::None},
    {"OneCharacterTooLong", std::string((1 << 20) + 1, 'T'), TitleFault::TooLong},
};

class TitleFaults : public ::testing::TestWithParam<TitleFaultCase> {};

// A title without a fault comes back as it was (but for leading blanks); one with a fault does not.
TEST_P(TitleFaults, SayWhetherTheTitleComesBack) {
  const TitleFaultCase& c = GetParam();
  EXPECT_EQ(ProfileTitleFault(c.title), c.fault);
  MemoryForm saved;
  ApplyCustomChannelName(saved, c.title, TypeAt(2));
  MemoryForm opened;
  OpenProfileBytes(opened, FormatProfile(saved));
  // For an empty or blank title the search finds nothing and returns the largest size, with which
  // substr would throw. Taking the smaller of that and the length gives an empty text instead.
  const std::string expected = c.title.substr(std::min(c.title.find_first_not_of(' '), c.title.size()));
  // Tests both directions: a title said to have no fault has to come back, and one with a fault
  // must come back changed.
  EXPECT_EQ(opened.title() == expected, c.fault == TitleFault::None);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleFaults, ::testing::ValuesIn(kTitleFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failing saves -----------------------------------------------------------------------

// Mounts made by a test stay in a mount namespace of the test's own, so that none outlives it.
bool EnterPrivateMounts() {
  // Done once per process, and the answer is kept. A new mount namespace normally needs root. The
  // second call makes the mounts private, because a shared root would otherwise pass mounts made
  // here back to the namespace the process came from.
  static const bool entered =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return entered;
}

// A tmpfs of 64 KiB.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : m_at(at) {
    fs::create_directory(at);
    // When the namespace or the mount is refused the object still exists, as a plain folder, so a
    // test has to ask mounted() before it relies on the small size.
    m_mounted = EnterPrivateMounts() && mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  // The disk has to be declared after the TempDir it lies in. It is then destroyed first and
  // unmounted before the folder is removed.
  ~SmallDisk() {
    if (m_mounted) umount(m_at.c_str());
  }
  bool mounted() const { return m_mounted; }
  // Filled to the last byte.
  void fill() {
    std::FILE* out = std::fopen((m_at / "fill").c_str(), "wb");
    if (!out) return;
    // Without a buffer, each write reaches the file system at once and its result tells whether
    // the disk had room.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {}
    // A block that did not fit whole may leave some bytes free, so single characters are added
    // until one is refused.
    while (std::fputc('f', out) != EOF) {}
    std::fclose(out);
  }
  // To be called after the test has put its files there, since nothing can be created on the disk
  // afterwards.
  bool makeReadOnly() { return mount(nullptr, m_at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(m_at)) out.insert(e.path().filename().string());
    return out;
  }

 private:
  fs::path m_at;
  bool m_mounted = false;
};

// Both faces of the one writer keep the same promises: the window's and the core's.
struct WriterPath {
  const char* name;
  FileWriter write;
};

// Has a name so that a test can ask which writer it is running with, where the two give different
// messages.
const FileWriter kQSaveFile = WriteFileWithQSaveFile;

void PrintTo(const WriterPath& w, std::ostream* os) { *os << w.name; }

class SaveFailure : public ::testing::TestWithParam<WriterPath> {
 protected:
  // Goes through SaveProfile with the writer of the current case, so messages and pointer are
  // tested together with the writing.
  void save(MainView& view, const fs::path& path) { SaveProfile(view, path.string(), GetParam().write); }
};

TEST_P(SaveFailure, MissingFolderKeepsNothing) {
  TempDir dir;
  MemoryForm f = WorkedForm();
  save(f, dir.path() / "no-such-folder" / "p.flo");
  ASSERT_EQ(f.messages().size(), 1u);
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "No such file or directory"));
  // The catalogue breaks the line with a carriage return, so the text is spelt out here once
  // besides being built by WithSystemText.
  EXPECT_EQ(f.messages()[0].text, "The following error occurred:\rNo such file or directory");
  EXPECT_EQ(f.messages()[0].icon, MessageIcon::Exclamation);
  EXPECT_FALSE(f.isWaitCursor());
  // The missing folder must not be created, and no temporary file may be left in the one above it.
  EXPECT_TRUE(dir.names().empty());
}

TEST_P(SaveFailure, ReadOnlyFolderKeepsThePreviousFile) {
  TempDir dir;
  MemoryForm f = WorkedForm();
  std::string expected;
  fs::path folder = dir.path();
  std::optional<SmallDisk> disk;
  if (geteuid() == 0) {
    // Permission bits do not stop root; a read-only file system does.
    folder = dir.path() / "disk";
    disk.emplace(folder);
    if (!disk->mounted()) GTEST_SKIP() << "running as root, and no tmpfs can be mounted in a mount namespace here";
    WriteBytes(folder / "p.flo", "previous");
    ASSERT_TRUE(disk->makeReadOnly());
    expected = "Read-only file system";
  } else {
    WriteBytes(folder / "p.flo", "previous");
    chmod(folder.c_str(), 0555);
    expected = "Permission denied";
  }
  save(f, folder / "p.flo");
  chmod(folder.c_str(), 0755);
  ASSERT_EQ(f.messages().size(), 1u);
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, expected));
  EXPECT_EQ(ReadBytes(folder / "p.flo"), "previous");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"p.flo"});
}

TEST_P(SaveFailure, FullDiskKeepsThePreviousFile) {
  TempDir dir;
  SmallDisk disk(dir.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs in a mount namespace here (needs root)";
  const fs::path target = dir.path() / "disk" / "p.flo";
  // Another profile than the one being saved, so that the old contents and the new cannot be
  // confused.
  const std::string previous = ReadBytes(DataPath("circular.flo"));
  WriteBytes(target, previous);
  // The previous file has to be on the disk before it is filled, because there is no room
  // afterwards.
  disk.fill();

  MemoryForm f = WorkedForm();
  save(f, target);
  ASSERT_EQ(f.messages().size(), 1u);
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "No space left on device"));
  EXPECT_FALSE(f.isWaitCursor());
  EXPECT_EQ(ReadBytes(target), previous);
  // A half-written temporary file must be removed even though the disk is full.
  EXPECT_EQ(disk.names(), (std::set<std::string>{"fill", "p.flo"}));
}

TEST_P(SaveFailure, DeviceThatIsFullStaysADevice) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  MemoryForm f = WorkedForm();
  save(f, "/dev/full");
  ASSERT_EQ(f.messages().size(), 1u);
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "No space left on device"));
  // A writer that put a new file in place of the name would, as root, turn the device into a
  // regular file. The device has to be written to directly and still be there.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_P(SaveFailure, PipeWithoutAReaderFailsAtOnce) {
  TempDir dir;
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  MemoryForm f = WorkedForm();
  save(f, fifo);  // would wait for ever if the writer waited for a reader
  ASSERT_EQ(f.messages().size(), 1u);
  // The system's text for ENXIO, which opening a pipe for writing without waiting gives when
  // nobody reads it.
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "No such device or address"));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_P(SaveFailure, PipeWhoseReaderHasGoneIsAFailureNotAnEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  MemoryForm f = WorkedForm();
  // Gives the writer an open pipe under a path name. Its reading end is closed already, so the
  // write fails with EPIPE. The signal that goes with it, SIGPIPE, would by default end the whole
  // test program, so getting as far as the message is part of the test.
  save(f, "/proc/self/fd/" + std::to_string(ends[1]));
  close(ends[1]);
  ASSERT_EQ(f.messages().size(), 1u);
  EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "Broken pipe"));
}

TEST_P(SaveFailure, FolderInPlaceOfTheFileStaysAsItWas) {
  TempDir dir;
  fs::create_directory(dir.path() / "p.flo");
  MemoryForm f = WorkedForm();
  save(f, dir.path() / "p.flo");
  ASSERT_EQ(f.messages().size(), 1u);
  // Only the title is compared, so the wording of the reason may differ between the writers.
  EXPECT_EQ(f.messages()[0].title, "Save Error");
  EXPECT_TRUE(fs::is_directory(dir.path() / "p.flo"));
  EXPECT_EQ(dir.names(), std::set<std::string>{"p.flo"});
}

// Shares the save helper and the parameter but forms a suite of its own, and so needs its own
// instantiation below.
class Save : public SaveFailure {};

TEST_P(Save, ReplacesAnExistingFileWholeKeepingItsPermissions) {
  TempDir dir;
  const fs::path target = dir.path() / "p.flo";
  // Much longer than the new profile, so an overwrite in place that did not shorten the file would
  // leave a visible tail.
  WriteBytes(target, std::string(100000, 'x'));
  chmod(target.c_str(), 0640);
  MemoryForm f = WorkedForm();
  save(f, target);
  EXPECT_TRUE(f.messages().empty());
  EXPECT_EQ(ReadBytes(target), ReadBytes(DataPath("trapezoid.flo")));
  EXPECT_EQ(dir.names(), std::set<std::string>{"p.flo"});
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

TEST_P(Save, ThroughALinkReplacesTheFileItNames) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  WriteBytes(dir.path() / "real" / "p.flo", "previous");
  // The link is relative, so its target has to be looked up from the folder of the link and not
  // from the working directory.
  fs::create_symlink("real/p.flo", dir.path() / "link.flo");
  MemoryForm f = WorkedForm();
  save(f, dir.path() / "link.flo");
  EXPECT_TRUE(f.messages().empty());
  // The link must survive: a file renamed onto its name would replace the link and leave the old
  // file behind it untouched.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.flo"));
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "p.flo"), ReadBytes(DataPath("trapezoid.flo")));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"link.flo", "real"}));
}

// Who owns a link and the folder it lies in, as the kernel's rule for shared folders weighs them.
struct LinkOwners {
  const char* name;
  bool linkMine, folderMine, shared;  // shared: sticky and writable by everyone
  bool followed;
};

// No account with this number is needed, since a file can belong to any number. It only has to
// differ from the user who runs the tests.
constexpr uid_t kOtherUser = 54321;

// In a folder that is sticky and writable by everyone, a link is followed only if it belongs to
// the user who follows it or to the owner of the folder. The second entry meets neither condition
// and is refused. In the third, link and folder have the same other owner, so it is followed.
// Outside such folders ownership does not matter, as the last entry shows.
const LinkOwners kLinkOwners[] = {
    {"own link in a shared folder", true, true, true, true},
    {"another user's link in a shared folder", false, true, true, false},
    {"the folder owner's link in the owner's shared folder", false, false, true, true},
    {"another user's link in a folder not shared", false, true, false, true},
};

// The rule holds for every name of the path: a link to a folder (shared/dlink/p.flo) as well as
// one to the file (shared/p.flo).
TEST_P(Save, ThroughALinkOnlyWhereTheKernelWouldFollowIt) {
  for (const LinkOwners& c : kLinkOwners) {
    for (const bool deeper : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (deeper ? ", to the folder" : ", to the file"));
      TempDir dir;
      const fs::path folder = dir.path() / "shared";
      fs::create_directories(dir.path() / "real");
      fs::create_directory(folder);
      const fs::path real = dir.path() / "real" / "p.flo";
      WriteBytes(real, "previous");
      const fs::path link = folder / (deeper ? "dlink" : "p.flo");
      fs::create_symlink(deeper ? real.parent_path() : real, link);
      if (lchown(link.c_str(), c.linkMine ? geteuid() : kOtherUser, static_cast<gid_t>(-1)) != 0 ||
          chown(folder.c_str(), c.folderMine ? geteuid() : kOtherUser, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "cannot give a link or a folder to another user here (needs root)";
      chmod(folder.c_str(), c.shared ? 01777 : 0755);

      MemoryForm f = WorkedForm();
      save(f, deeper ? link / "p.flo" : link);
      EXPECT_TRUE(fs::is_symlink(link));
      if (c.followed) {
        EXPECT_TRUE(f.messages().empty());
        EXPECT_EQ(ReadBytes(real), ReadBytes(DataPath("trapezoid.flo")));
      } else {
        ASSERT_EQ(f.messages().size(), 1u);
        EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "Permission denied"));
        EXPECT_EQ(ReadBytes(real), "previous");
      }
      EXPECT_EQ(dir.names(), (std::set<std::string>{"real", "shared"}));
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1);
    }
  }
}

// A pipe in a shared folder is written to only when it is the user's or the folder owner's, as the
// kernel's protected_fifos would have it; a reader waits on each, so a write would arrive.
TEST_P(Save, PipeInASharedFolderOnlyWhenTheKernelWouldOpenIt) {
  for (const bool mine : {true, false}) {
    SCOPED_TRACE(mine ? "own pipe" : "another user's pipe");
    TempDir dir;
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    const fs::path fifo = folder / "p.flo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    if (!mine && lchown(fifo.c_str(), kOtherUser, static_cast<gid_t>(-1)) != 0)
      GTEST_SKIP() << "cannot give a pipe to another user here (needs root)";
    chmod(folder.c_str(), 01777);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    MemoryForm f = WorkedForm();
    save(f, fifo);
    char byte;
    const bool arrived = read(reader, &byte, 1) == 1;
    close(reader);
    EXPECT_EQ(arrived, mine);
    if (mine) {
      EXPECT_TRUE(f.messages().empty());
    } else {
      ASSERT_EQ(f.messages().size(), 1u);
      EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError, "Permission denied"));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

// Another user flips a name in a shared folder between nothing and a link to a file of root's: the
// save replaces whatever the name is at the rename, and never writes through the link.
TEST_P(Save, LinkFlippedInDuringTheSaveIsReplacedNotFollowed) {
  TempDir dir;
  const fs::path folder = dir.path() / "shared";
  const fs::path staging = dir.path() / "staging";
  fs::create_directory(folder);
  fs::create_directory(staging);
  const fs::path victim = dir.path() / "victim";
  WriteBytes(victim, "previous");
  const fs::path target = folder / "out.flo";
  const fs::path planted = staging / "out.flo";
  fs::create_symlink(victim, planted);
  if (lchown(planted.c_str(), kOtherUser, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "cannot give a link to another user here (needs root)";
  fs::remove(planted);
  chmod(folder.c_str(), 01777);

  std::atomic<bool> done{false};
  std::thread flipper([&] {
    while (!done) {
      // Made aside and owned by the other user before it appears under the name.
      if (symlink(victim.c_str(), planted.c_str()) == 0 && lchown(planted.c_str(), kOtherUser, -1) == 0)
        rename(planted.c_str(), target.c_str());
      unlink(planted.c_str());
      unlink(target.c_str());
    }
  });
  for (int i = 0; i < 300; ++i) {
    MemoryForm f = WorkedForm();
    save(f, target);
    for (const Message& m : f.messages()) EXPECT_EQ(m.title, "Save Error");
  }
  done = true;
  flipper.join();
  EXPECT_EQ(ReadBytes(victim), "previous");
}

TEST_P(Save, ThroughALinkOnlyToARegularFile) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", dir.path() / "to-fifo.flo");
  fs::create_symlink("/dev/null", dir.path() / "to-null.flo");
  // A link to a link, so that the writer has to judge the end of the chain and not just the next
  // step.
  fs::create_symlink("to-null.flo", dir.path() / "to-link.flo");
  for (const char* name : {"to-fifo.flo", "to-null.flo", "to-link.flo"}) {
    SCOPED_TRACE(name);
    MemoryForm f = WorkedForm();
    save(f, dir.path() / name);  // would wait for a reader if the pipe were opened
    ASSERT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.messages()[0], WithSystemText(MessageId::SaveError,
                                              "The link leads to a device, pipe or socket, not to a file"));
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"fifo", "to-fifo.flo", "to-link.flo", "to-null.flo"}));
}

TEST_P(Save, NameIsTheSystemsBytes) {
  TempDir dir;
  const std::string name = "bad\xFFname.flo";
  MemoryForm f = WorkedForm();
  save(f, dir.path() / name);
  EXPECT_TRUE(f.messages().empty());
  EXPECT_EQ(dir.names(), std::set<std::string>{name});
}

TEST_P(Save, LongestNameTheFolderTakes) {
  TempDir dir;
  // 251 letters and ".flo" make 255 bytes, the longest name common Linux file systems take. A
  // temporary name made by adding to the target's own would be too long here.
  const fs::path target = dir.path() / (std::string(251, 'n') + ".flo");
  MemoryForm f = WorkedForm();
  save(f, target);
  EXPECT_TRUE(f.messages().empty());
  EXPECT_EQ(ReadBytes(target), ReadBytes(DataPath("trapezoid.flo")));
  EXPECT_EQ(dir.names().size(), 1u);
}

// Both suites below run once with each of these writers, so a rule tested above holds for the two
// alike.
const WriterPath kWriterPaths[] = {{"Posix", WriteFileAtomically}, {"QSaveFile", kQSaveFile}};

INSTANTIATE_TEST_SUITE_P(Writers, SaveFailure, ::testing::ValuesIn(kWriterPaths),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Writers, Save, ::testing::ValuesIn(kWriterPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Order of the failure steps ----------------------------------------------------------

// The window as a spy: forwards to a form and notes, at each message, how far the clearing and
// the pointer have got.
class SpyView final : public corvane::testing::ForwardingView {
 public:
  struct AtMessage {
    std::string title;
    bool waitCursor;
    // Judged by a single box. The worked form fills it, so finding it empty means that the
    // clearing has already run.
    bool inputsCleared;
  };
  std::vector<AtMessage> seen;
  int waitCursorOn = 0, pendingEventRuns = 0;

  void showMessage(const Message& m) override {
    // Notes the state before passing the message on, so it is the state at the moment the message
    // appears.
    seen.push_back({m.title, form.isWaitCursor(), form.boxText(Box::XL).empty()});
    form.showMessage(m);
  }
  void setWaitCursor(bool on) override {
    // Adds one for true and nothing for false, so it counts how often the hourglass was switched
    // on, not the calls.
    waitCursorOn += on;
    form.setWaitCursor(on);
  }
  // Counted only and not passed on to the form.
  void processPendingEvents() override { ++pendingEventRuns; }
};

struct OrderCase {
  const char* name;
  std::function<void(SpyView&)> run;
  const char* title;
  bool waitCursorAtMessage;
  bool clearedAtMessage;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

const OrderCase kOrderCases[] = {
    // The unknown type is reported before anything is cleared, the pointer still the hourglass.
    {"UnknownType", [](SpyView& v) { OpenProfileBytes(v, "HEXAGONAL CHANNEL\r\n"); }, "File Open Error", true, false},
    // Any other failure clears and restores the pointer first.
    {"FormatError", [](SpyView& v) { OpenProfileBytes(v, ""); }, "Error", false, true},
    {"SaveError", [](SpyView& v) { SaveProfile(v, "/nonexistent-corvane/p.flo"); }, "Save Error", true, false},
};

class FailureOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FailureOrder, MessageClearingAndPointer) {
  SpyView v;
  // Prepares the inner form directly, past the spy, so that the computation adds nothing to the
  // counts or to the messages seen.
  Prepare(v.form, kShapes[0]);
  GetParam().run(v);
  // One failure gives one message, and the checks below take the first entry.
  ASSERT_EQ(v.seen.size(), 1u);
  EXPECT_EQ(v.seen[0].title, GetParam().title);
  EXPECT_EQ(v.seen[0].waitCursor, GetParam().waitCursorAtMessage);
  EXPECT_EQ(v.seen[0].inputsCleared, GetParam().clearedAtMessage);
  // Whatever the pointer was while the message showed, it has to be normal afterwards, also for
  // the unknown type and the failed save, whose message comes with the hourglass still on.
  EXPECT_FALSE(v.form.isWaitCursor());
  EXPECT_EQ(v.waitCursorOn, 1);
  // Pending events are run once for each operation, also when it fails.
  EXPECT_EQ(v.pendingEventRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
