// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands on the in-memory form: what each message leaves on screen.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/channeltype.h"
#include "engine/boxread.h"
#include "form/commands.h"
#include "engine/format.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "messages/catalogue.h"

using corvane::testing::TypeAt;

namespace corvane {
namespace {

// Drives the window's commands through a MemoryForm and compares boxes, labels, grid cells,
// messages and beeps with fixed expectations. A test usually fills an Inputs, lets Type copy its
// texts into the boxes, runs ComputeProfile and reads the form back. A channel type has to be
// checked before the compute, which otherwise refuses with ChannelTypeUnknown. Messages stay on
// the form that received them, so a test that computes twice either checks that the list is empty
// in between or clears it. The number reader and the two-decimal formatter are compared with the C
// library instead.
struct Inputs {
  const char* length = "500";
  const char* discharge = "500";
  const char* width = "10";
  const char* n = "0.013";
  const char* slope = "0.001";
  const char* control = "";
  const char* side = "2";
};

// Writes with setBoxText, which skips the filter that EnterBoxText runs, so malformed texts arrive
// unchanged. All seven boxes are overwritten: a field left out of a designated initialiser brings
// its default, not the text already on the form.
void Type(MemoryForm& form, const Inputs& in) {
  const char* texts[] = {in.length, in.discharge, in.width, in.n, in.slope, in.control, in.side};
  // The i-th text goes to the i-th entry of kAllBoxes, so the list above has to keep that array's
  // order, and the bound has to follow its length.
  for (int i = 0; i < 7; ++i) form.setBoxText(kAllBoxes[i], texts[i]);
}

// Returns a form that is typed in but not yet computed: trapezoid, critical depth 3.38, normal
// depth 4.04. With the default empty control text, the compute starts from the critical depth.
MemoryForm WorkedExample(const char* control = "") {
  MemoryForm form;
  SelectChannelType(form, 1);
  Inputs in;
  in.control = control;
  Type(form, in);
  return form;
}

// The longest numeric beginning is read and the rest ignored: "1.2.3" stops at the second point
// and gives 1.2. A text without a digit gives 0, which is why the compute treats "-" and "." as
// missing values.
TEST(BoxReading, LeadingNumberRule) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0}, {"-", 0}, {".", 0}, {"-.", 0}, {"  12.5", 12.5}, {"12abc", 12},
               {"-.5", -0.5}, {"+3", 3}, {"1.2.3", 1.2}, {"abc", 0}, {"5.", 5}};
  for (const Case& c : cases) EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
  // 1e400 lies above the largest double, about 1.8e308, and has to come back as infinity rather
  // than as a failure.
  EXPECT_TRUE(std::isinf(ReadLeadingNumber("1" + std::string(400, '0'))));
}

// The value of a decimal text is the C library's, to the bit: short and long digit strings, exact
// halfway cases between doubles, signs, and values beyond the double range either way.
TEST(BoxReading, ValueIsStrtodsToTheBit) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, ...992;
  // the same number with a distant trailing 1 is just above the tie and goes to ...994. The text
  // starting 17976931 is a little below the halfway point between the largest double and 2^1024,
  // so it rounds down instead of overflowing.
  std::vector<std::string> texts = {"9007199254740993", "9007199254740993.0000000000000000001", "-0", "+0.",
                                    "0.1", "+.1", "4.9406564584124654",
                                    "0." + std::string(330, '0') + "1", "-0." + std::string(400, '0') + "5",
                                    "-" + std::string(309, '9'), "179769313486231580793728971405301" + std::string(276, '0'),
                                    "1" + std::string(308, '0') + ".5", std::string(800, '7') + "." + std::string(800, '3')};
  // The standard fixes the output of mt19937 for a given seed, so every run compares the same
  // 20000 texts and a mismatch can be reproduced.
  std::mt19937 random(2026);
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    if (random() % 4 == 0) t += random() % 2 ? '-' : '+';
    // Up to 24 digits on each side of the point go well past the 17 significant digits that
    // identify a double, so the rounding of surplus digits is exercised too.
    const int whole = static_cast<int>(random() % 25), fraction = static_cast<int>(random() % 25);
    for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
    // A point without decimals, as in "12.", is produced in about half of the texts that have no
    // fraction.
    if (fraction > 0 || random() % 2) t += '.';
    for (int k = 0; k < fraction; ++k) t += static_cast<char>('0' + random() % 10);
    texts.push_back(t);
  }
  int mismatches = 0;
  for (const std::string& t : texts) {
    if (LeadingNumberLength(t) != t.size()) continue;  // no digit at all
    const double want = std::strtod(t.c_str(), nullptr);
    const double got = ReadLeadingNumber(t);
    // Comparing bits tells -0 from 0, which == would call equal. The counter rises on mismatches
    // alone, and the first ten are reported.
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want) && ++mismatches <= 10)
      ADD_FAILURE() << t << ": " << got << ", want " << want;
  }
}

// Unfinished texts have to pass because the filter sees each stage of typing: "-.5" is reached
// through "-" and "-.".
TEST(NumericFilter, AcceptsNumbersAndTheirBeginnings) {
  for (const char* text : {"", ".", "-", "-.", "-.5", "12", "12.", "0.013", ".5", "-0"}) {
    MemoryForm form;
    EnterBoxText(form, Box::Q, text);
    EXPECT_EQ(form.boxText(Box::Q), text);
    EXPECT_TRUE(form.messages().empty()) << text;
  }
}

// The filter is narrower than the reader: "+1" is refused here although ReadLeadingNumber accepts
// "+3". A new form for each text keeps the expected beep and message counts at one.
TEST(NumericFilter, RejectsTheWholeTextWithBeepAndMessage) {
  for (const char* text : {"12a", "a", "1.2.3", "--1", "+1", " 1", "1 ", "1e5", "1,5", "5-"}) {
    MemoryForm form;
    EnterBoxText(form, Box::Q, text);
    EXPECT_EQ(form.boxText(Box::Q), "") << text;
    EXPECT_EQ(form.beeps(), 1) << text;
    // The assertion ends the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(form.messages().size(), 1u) << text;
    EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::InputError));
  }
}

// Only typing runs the filter; a text that reaches a box another way is refused by the compute.
TEST(NumericFilter, ComputeRefusesANonNumberWrittenPastIt) {
  MemoryForm form = WorkedExample();
  ComputeProfile(form);
  // By the leading-number rule "5x" would read as 5, so the refusal has to come from a check of
  // the whole text. The 14 rows of the first compute stay on the grid.
  form.setBoxText(Box::Q, "5x");
  EXPECT_EQ(form.boxText(Box::Q), "5x");
  EXPECT_TRUE(form.messages().empty());
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::InputError));
  EXPECT_EQ(form.profileRowCount(), 14);
  EXPECT_EQ(form.beeps(), 0);
}

// Two cases hold two faults and fix which is reported: an empty length wins over an empty slope,
// and a negative length wins over a zero discharge. A zero counts as missing, like an empty box.
TEST(Compute, RefusesMissingValuesWithoutClearing) {
  struct Case {
    Inputs in;
    MessageId id;
  } cases[] = {
      {{.length = ""}, MessageId::InsufficientInput},
      {{.discharge = "0"}, MessageId::InsufficientInput},
      {{.width = "-"}, MessageId::InsufficientInput},
      {{.n = "."}, MessageId::InsufficientInput},
      {{.slope = ""}, MessageId::SlopeError},
      {{.length = "", .slope = ""}, MessageId::InsufficientInput},
      {{.length = "-500"}, MessageId::LengthError},
      {{.discharge = "-500"}, MessageId::DischargeError},
      {{.width = "-10"}, MessageId::WidthError},
      {{.n = "-0.013"}, MessageId::RoughnessError},
      {{.control = "-1"}, MessageId::ControlDepthError},
      {{.length = "-500", .discharge = "0"}, MessageId::LengthError},
      {{.control = "-1", .side = "-2"}, MessageId::ControlDepthError},
  };
  for (const Case& c : cases) {
    MemoryForm form = WorkedExample();
    ComputeProfile(form);  // a profile on screen that must survive the refusal
    ASSERT_TRUE(form.messages().empty());
    // This also empties the control box, which the first compute had filled with the critical
    // depth.
    Type(form, c.in);
    ComputeProfile(form);
    ASSERT_EQ(form.messages().size(), 1u);
    EXPECT_EQ(form.messages()[0], CatalogueMessage(c.id));
    EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "3.38");
    EXPECT_EQ(form.profileRowCount(), 14);
  }
}

// The box named is the one on screen: a diameter for the round shapes. A negative side slope or
// slope is a shape or an adverse channel, not a fault.
TEST(Compute, NegativeDiameterIsRefusedAndNegativeSlopeKeptForEveryRoundShape) {
  // Menu entries 2 to 4 caption the size box as a diameter. The first compute is refused with
  // nothing on the grid; the second has a valid size and an adverse slope, so it runs and shows
  // dashes for the normal depth.
  for (int menu : {2, 3, 4}) {
    MemoryForm form;
    SelectChannelType(form, menu);
    Type(form, {.width = "-10", .side = "1"});
    ComputeProfile(form);
    ASSERT_EQ(form.messages().size(), 1u) << menu;
    EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::DiameterError));
    EXPECT_EQ(form.profileRowCount(), 0);
    Type(form, {.discharge = "50", .width = "10", .slope = "-0.001", .side = "1"});
    // Removes the diameter message so that the next check sees what the second compute adds.
    form.clearMessages();
    ComputeProfile(form);
    EXPECT_TRUE(form.messages().empty()) << menu;
    EXPECT_EQ(form.labelText(ResultLabel::NormalDepth), "----");
  }
}

// Unlike a missing value, a missing channel type wipes the earlier labels and rows before the
// message appears. The heading row stays.
TEST(Compute, NoChannelTypeClearsThenRefuses) {
  MemoryForm form = WorkedExample();
  ComputeProfile(form);
  form.setChannelTypeChecked(TypeAt(1), false);
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::ChannelTypeUnknown));
  EXPECT_EQ(form.profileRowCount(), 0);
  for (ResultLabel l : kAllResultLabels) EXPECT_EQ(form.labelText(l), "");
  EXPECT_EQ(form.cellText(0, 0), "Distance");
}

TEST(Compute, WritesBackControlDepthAndEmptySide) {
  MemoryForm form = WorkedExample();
  // Box::Slope holds the side slope; the bed slope is in Box::SO.
  form.setBoxText(Box::Slope, "");
  ComputeProfile(form);
  EXPECT_EQ(form.boxText(Box::Slope), "0");  // computed as a rectangle
  EXPECT_EQ(form.boxText(Box::YCont), form.labelText(ResultLabel::CriticalDepth));

  MemoryForm circ;
  SelectChannelType(circ, 2);
  Type(circ, {.width = "3", .side = "abc-ignored"});
  circ.clearMessages();
  // The round pipe has no use for a side value, so the text has to come through the compute
  // untouched, neither replaced nor refused.
  circ.setBoxText(Box::Slope, "7");
  ComputeProfile(circ);
  EXPECT_EQ(circ.boxText(Box::Slope), "7");
}

TEST(Compute, ValueBeyondFloatRangeGetsTheBoxsOwnMessage) {
  MemoryForm form = WorkedExample();
  form.setBoxText(Box::Q, "1" + std::string(40, '0'));
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::DischargeTooLarge));
  EXPECT_EQ(form.messages()[0].icon, MessageIcon::Information);
}

// Normal and critical depth do not depend on the control depth, so the four labels are the same in
// all three runs. A control depth of 2 is below the critical 3.38: the control moves upstream and
// the profile ends at the critical depth after 406.27, short of 500.
TEST(Compute, WorkedExampleRuns) {
  struct Case {
    const char* control;
    const char* controlWord;
    int rows;
    const char* lastDistance;
    const char* lastDepth;
  } cases[] = {{"", "downstream", 14, "500.00", "3.94"},
               {"5", "downstream", 7, "500.00", "4.66"},
               {"2", "upstream", 16, "406.27", "3.38"}};
  for (const Case& c : cases) {
    MemoryForm form = WorkedExample(c.control);
    ComputeProfile(form);
    EXPECT_TRUE(form.messages().empty());
    EXPECT_EQ(form.labelText(ResultLabel::NormalDepth), "4.04");
    EXPECT_EQ(form.labelText(ResultLabel::NormalArea), "73.10");
    EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "3.38");
    EXPECT_EQ(form.labelText(ResultLabel::CriticalArea), "56.75");
    EXPECT_EQ(form.labelText(ResultLabel::Control), c.controlWord);
    ASSERT_EQ(form.profileRowCount(), c.rows);
    // Row 0 holds the headings, so the last profile row has the index c.rows.
    EXPECT_EQ(form.cellText(c.rows, 0), c.lastDistance);
    EXPECT_EQ(form.cellText(c.rows, 1), c.lastDepth);
    EXPECT_EQ(form.topRow(), 1);
    EXPECT_FALSE(NoProfile(form));
  }
}

TEST(Compute, FailurePartWayKeepsRowsAlreadyWritten) {
  // A control depth above the crown of a pipe: the labels are set, the first row cannot be.
  MemoryForm form;
  SelectChannelType(form, 2);
  Type(form, {.width = "3", .control = "4"});
  // Replaces the default 500 with a flow that this pipe can carry.
  form.setBoxText(Box::Q, "20");
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::GeometryLong));
  EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "1.43");
  // The control depth is written back in two decimals before the stepping starts, so "4" has
  // become "4.00" even though the profile fails.
  EXPECT_EQ(form.boxText(Box::YCont), "4.00");
}

// A bed that rises downstream has no normal depth. The critical depth does not involve the bed
// slope and stays at 3.38.
TEST(Compute, AdverseSlopeShowsDashes) {
  MemoryForm form = WorkedExample();
  form.setBoxText(Box::SO, "-0.001");
  ComputeProfile(form);
  EXPECT_EQ(form.labelText(ResultLabel::NormalDepth), "----");
  EXPECT_EQ(form.labelText(ResultLabel::NormalArea), "----");
  EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "3.38");
  EXPECT_GT(form.profileRowCount(), 1);
}

TEST(NoProfileTest, NeedsSixBoxesAndAComputedGrid) {
  MemoryForm form;
  form.setBoxText(Box::Slope, "2");
  EXPECT_TRUE(NoProfile(form));

  MemoryForm filled = WorkedExample("5");
  EXPECT_TRUE(NoProfile(filled));  // every box, but nothing computed
  ComputeProfile(filled);
  // The side slope is the one box that may be empty, since an empty one is computed as 0.
  filled.setBoxText(Box::Slope, "");
  EXPECT_FALSE(NoProfile(filled));
  EXPECT_EQ(filled.currentRow(), 1);
  EXPECT_EQ(filled.currentCol(), 0);
  // An empty required box is enough for NoProfile to be true, even with computed rows still on the
  // grid.
  filled.setBoxText(Box::YCont, "");
  EXPECT_TRUE(NoProfile(filled));
}

// The trapezoid's side caption is the same in both unit systems, while type 4 names a height in
// the current unit. Types 2 and 3 hide the side row but still carry a caption.
TEST(ChannelType, MenuChoiceSetsMarksTitleCaptionsAndSideRow) {
  struct Case {
    int index;
    bool si;
    const char* title;
    const char* size;
    bool sideVisible;
    const char* side;
  } cases[] = {{1, false, "TRAPEZOIDAL CHANNEL", "Width", true, "Side Slope, m"},
               {1, true, "TRAPEZOIDAL CHANNEL", "Width", true, "Side Slope, m"},
               {2, false, "CIRCULAR CHANNEL", "Diameter", false, "Side Slope, m"},
               {3, false, "U-SHAPED CHANNEL", "Diameter", false, "Side Slope, m"},
               {4, false, "ELONGATED CIRCULAR CHANNEL", "Diameter", true, "Side Height, ft"},
               {4, true, "ELONGATED CIRCULAR CHANNEL", "Diameter", true, "Side Height, m"}};
  for (const Case& c : cases) {
    MemoryForm form;
    form.setBoxText(Box::Slope, "1.5");
    // The units are chosen before the type, so the caption of type 4 has to be derived from the
    // unit already in force.
    if (c.si) ChooseSIUnits(form);
    SelectChannelType(form, c.index);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(form.isChannelTypeChecked(TypeAt(i)), i == c.index);
    EXPECT_EQ(form.title(), c.title);
    EXPECT_FALSE(form.isTitleBlinking());
    EXPECT_TRUE(form.isTitleVisible());
    EXPECT_EQ(form.diamWidthCaption(), c.size);
    EXPECT_EQ(form.isSideRowVisible(), c.sideVisible);
    EXPECT_EQ(form.sideCaption(), c.side);
    EXPECT_EQ(form.boxText(Box::Slope), "1.5");  // never converted or cleared
  }
}

TEST(ChannelType, UnitsChangeOnlyTheElongatedSideCaption) {
  MemoryForm form;
  ChooseSIUnits(form);
  EXPECT_TRUE(form.isSIChecked());
  EXPECT_FALSE(form.isEnglishChecked());
  EXPECT_EQ(form.title(), kPlaceholderTitle);
  SelectChannelType(form, 4);
  EXPECT_EQ(form.sideCaption(), "Side Height, m");
  ChooseEnglishUnits(form);
  EXPECT_EQ(form.sideCaption(), "Side Height, ft");
  SelectChannelType(form, 1);
  ChooseSIUnits(form);
  EXPECT_EQ(form.sideCaption(), "Side Slope, m");
  SelectChannelType(form, 0);
  SelectChannelType(form, static_cast<int>(kShapeFacts.size()) + 1);
  EXPECT_TRUE(form.isChannelTypeChecked(TypeAt(1)));
}

// With no type checked the dialog starts at type 1 and proposes an empty name. Applying an empty
// name still selects the type, blanks the title and stops its blinking.
TEST(ChannelType, CustomNameDialog) {
  MemoryForm form;
  EXPECT_EQ(CustomNamePreselection(form), TypeAt(1));
  EXPECT_EQ(CustomNameProposal(form), "");
  ApplyCustomChannelName(form, "", CustomNamePreselection(form));
  EXPECT_TRUE(form.isChannelTypeChecked(TypeAt(1)));
  EXPECT_EQ(form.title(), "");
  EXPECT_FALSE(form.isTitleBlinking());

  SelectChannelType(form, 2);
  EXPECT_EQ(CustomNamePreselection(form), TypeAt(2));
  EXPECT_EQ(CustomNameProposal(form), "CIRCULAR CHANNEL");
  ApplyCustomChannelName(form, "Culvert 7", TypeAt(4));
  EXPECT_EQ(form.title(), "Culvert 7");  // the type's title does not replace it
  EXPECT_TRUE(form.isChannelTypeChecked(TypeAt(4)));
  EXPECT_TRUE(form.isSideRowVisible());
}

TEST(ResultsGrid, ColumnWidthsFollowThePanel) {
  MemoryForm form;
  // The 3 makes the integer division by 7 round to nearest: 5895 - 457 = 5438, a seventh is
  // 776.86, and 5441 / 7 gives 777.
  for (int c = 0; c < kGridCols; ++c) EXPECT_EQ(form.columnWidthTwips(c), (5895 - 457 + 3) / 7);
  form.setGridPanelWidthTwips(9000);
  // The widths derive from the panel, so the grid is set up again after the panel width changes.
  SetupResultsGrid(form);
  EXPECT_EQ(form.columnWidthTwips(6), 1220);  // (9000 - 457) / 7 = 1220.4
  for (int c = 0; c < kGridCols; ++c) EXPECT_EQ(form.cellText(0, c), kGridHeadings[c]);
}

// 3.385 has no exact float; the stored value is slightly below it and prints as 3.38, not 3.39.
TEST(Format, FixedTwoDecimals) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0.5, "0.50"},     {-3, "-3.00"}, {1234567.891, "1234567.89"}, {0, "0.00"},
               {static_cast<float>(3.385), "3.38"},
               // what rounds to zero has no sign, in double and in float
               {-0.001, "0.00"}, {-0.0, "0.00"}, {-0.004999, "0.00"}, {-0.005001, "-0.01"},
               {-1e-7, "0.00"}, {static_cast<float>(-1e-7), "0.00"}, {static_cast<float>(-0.0049), "0.00"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFixed2(c.v), c.text);
}

// Both forms against printf for floats (but "0.00" where printf gives "-0.00"): a sweep over every sign, exponent and mantissa, every exact
// tie (the odd eighths, rounded half to even) with its neighbours, and the edges of the fast path.
TEST(Format, EveryFloatAsPrintfGivesIt) {
  std::vector<float> values;
  // The counter needs 64 bits, because a 32-bit one would wrap before reaching 2^32. The odd
  // stride gives about 262000 patterns whose low mantissa bits vary.
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 16411)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  // An odd number of eighths ends in .125, .375, .625 or .875, exactly halfway between two
  // hundredths and exact in a float. 0.125 has to give 0.12 and 0.375 has to give 0.38, while the
  // neighbours go to the nearer side.
  for (int eighths = 1; eighths < 20000; eighths += 2) {
    const float tie = eighths / 8.0f;
    for (float v : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, INFINITY)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (float v : {0.0f, -0.0f, 0.125f, 0.375f, 2.675f, -2.675f, 0.005f, -0.005f, 0.015f, -0.004f, 1e-45f,
                  -1e-45f, 0x1p50f, std::nextafter(0x1p50f, 0.0f), 1e15f, 4294967295.0f, 42949672.0f,
                  FLT_MAX, -FLT_MAX, 3.385f, 123456.789f})
    values.push_back(v);

  int mismatches = 0;
  Fixed2Buffer buf;
  for (float v : values) {
    // The sweep over bit patterns also produces infinities and NaNs, which are left out of the
    // comparison.
    if (!std::isfinite(v)) continue;
    char printed[64];
    // FLT_MAX prints 39 digits, a point and two decimals, so 64 characters leave room for the sign
    // and the terminator.
    std::snprintf(printed, sizeof printed, "%.2f", static_cast<double>(v));
    const std::string_view want = std::string_view(printed) == "-0.00" ? "0.00" : printed;
    const std::string_view viaBuffer = FormatFixed2(v, buf);
    const std::string viaString = FormatFixed2(static_cast<double>(v));
    if ((viaBuffer != want || viaString != want) && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << v << ": " << viaBuffer << " and " << viaString << ", want " << want;
  }
}

}  // namespace
}  // namespace corvane
