// The window's commands on the in-memory form: what each message leaves on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/boxread.h"
#include "engine/commands.h"
#include "engine/format.h"
#include "engine/grid.h"
#include "engine/memoryform.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

struct Inputs {
  const char* length = "500";
  const char* discharge = "500";
  const char* width = "10";
  const char* n = "0.013";
  const char* slope = "0.001";
  const char* control = "";
  const char* side = "2";
};

void Type(MemoryForm& form, const Inputs& in) {
  const char* texts[] = {in.length, in.discharge, in.width, in.n, in.slope, in.control, in.side};
  for (int i = 0; i < 7; ++i) form.setBoxText(kAllBoxes[i], texts[i]);
}

MemoryForm WorkedExample(const char* control = "") {
  MemoryForm form;
  SelectChannelType(form, 1);
  Inputs in;
  in.control = control;
  Type(form, in);
  return form;
}

TEST(BoxReading, LeadingNumberRule) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"", 0}, {"-", 0}, {".", 0}, {"-.", 0}, {"  12.5", 12.5}, {"12abc", 12},
               {"-.5", -0.5}, {"+3", 3}, {"1.2.3", 1.2}, {"abc", 0}, {"5.", 5}};
  for (const Case& c : cases) EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(ReadLeadingNumber("1" + std::string(400, '0'))));
}

TEST(NumericFilter, AcceptsNumbersAndTheirBeginnings) {
  for (const char* text : {"", ".", "-", "-.", "-.5", "12", "12.", "0.013", ".5", "-0"}) {
    MemoryForm form;
    form.setBoxText(Box::Q, text);
    EXPECT_EQ(form.boxText(Box::Q), text);
    EXPECT_TRUE(form.messages().empty()) << text;
  }
}

TEST(NumericFilter, RejectsTheWholeTextWithBeepAndMessage) {
  for (const char* text : {"12a", "a", "1.2.3", "--1", "+1", " 1", "1 ", "1e5", "1,5", "5-"}) {
    MemoryForm form;
    form.setBoxText(Box::Q, text);
    EXPECT_EQ(form.boxText(Box::Q), "") << text;
    EXPECT_EQ(form.beeps(), 1) << text;
    ASSERT_EQ(form.messages().size(), 1u) << text;
    EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::InputError));
  }
}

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
  };
  for (const Case& c : cases) {
    MemoryForm form = WorkedExample();
    ComputeProfile(form);  // a profile on screen that must survive the refusal
    ASSERT_TRUE(form.messages().empty());
    Type(form, c.in);
    ComputeProfile(form);
    ASSERT_EQ(form.messages().size(), 1u);
    EXPECT_EQ(form.messages()[0], CatalogueMessage(c.id));
    EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "3.38");
    EXPECT_EQ(form.profileRowCount(), 14);
  }
}

TEST(Compute, NoChannelTypeClearsThenRefuses) {
  MemoryForm form = WorkedExample();
  ComputeProfile(form);
  form.setChannelTypeChecked(1, false);
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::ChannelTypeUnknown));
  EXPECT_EQ(form.profileRowCount(), 0);
  for (ResultLabel l : kAllResultLabels) EXPECT_EQ(form.labelText(l), "");
  EXPECT_EQ(form.cellText(0, 0), "Distance");
}

TEST(Compute, WritesBackControlDepthAndEmptySide) {
  MemoryForm form = WorkedExample();
  form.setBoxText(Box::Slope, "");
  ComputeProfile(form);
  EXPECT_EQ(form.boxText(Box::Slope), "0");  // computed as a rectangle
  EXPECT_EQ(form.boxText(Box::YCont), form.labelText(ResultLabel::CriticalDepth));

  MemoryForm circ;
  SelectChannelType(circ, 2);
  Type(circ, {.width = "3", .side = "abc-ignored"});
  circ.clearMessages();
  circ.setBoxText(Box::Slope, "7");
  ComputeProfile(circ);
  EXPECT_EQ(circ.boxText(Box::Slope), "7");
}

TEST(Compute, ValueBeyondFloatRangeIsAnUnexpectedError) {
  MemoryForm form = WorkedExample();
  form.setBoxText(Box::Q, "1" + std::string(40, '0'));
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::UnknownError));
  EXPECT_EQ(form.messages()[0].icon, MessageIcon::Information);
}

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
  form.setBoxText(Box::Q, "20");
  ComputeProfile(form);
  ASSERT_EQ(form.messages().size(), 1u);
  EXPECT_EQ(form.messages()[0], CatalogueMessage(MessageId::GeometryLong));
  EXPECT_EQ(form.labelText(ResultLabel::CriticalDepth), "1.43");
  EXPECT_EQ(form.boxText(Box::YCont), "4.00");
}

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
  filled.setBoxText(Box::Slope, "");
  EXPECT_FALSE(NoProfile(filled));
  EXPECT_EQ(filled.currentRow(), 1);
  EXPECT_EQ(filled.currentCol(), 0);
  filled.setBoxText(Box::YCont, "");
  EXPECT_TRUE(NoProfile(filled));
}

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
    if (c.si) ChooseSIUnits(form);
    SelectChannelType(form, c.index);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(form.isChannelTypeChecked(i), i == c.index);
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
  SelectChannelType(form, 5);
  EXPECT_TRUE(form.isChannelTypeChecked(1));
}

TEST(ChannelType, CustomNameDialog) {
  MemoryForm form;
  EXPECT_EQ(CustomNamePreselection(form), 1);
  EXPECT_EQ(CustomNameProposal(form), "");
  ApplyCustomChannelName(form, "", CustomNamePreselection(form));
  EXPECT_TRUE(form.isChannelTypeChecked(1));
  EXPECT_EQ(form.title(), "");
  EXPECT_FALSE(form.isTitleBlinking());

  SelectChannelType(form, 2);
  EXPECT_EQ(CustomNamePreselection(form), 2);
  EXPECT_EQ(CustomNameProposal(form), "CIRCULAR CHANNEL");
  ApplyCustomChannelName(form, "Culvert 7", 4);
  EXPECT_EQ(form.title(), "Culvert 7");  // the type's title does not replace it
  EXPECT_TRUE(form.isChannelTypeChecked(4));
  EXPECT_TRUE(form.isSideRowVisible());
}

TEST(ResultsGrid, ColumnWidthsFollowThePanel) {
  MemoryForm form;
  for (int c = 0; c < kGridCols; ++c) EXPECT_EQ(form.columnWidthTwips(c), (5895 - 457 + 3) / 7);
  form.setGridPanelWidthTwips(9000);
  SetupResultsGrid(form);
  EXPECT_EQ(form.columnWidthTwips(6), 1220);  // (9000 - 457) / 7 = 1220.4
  for (int c = 0; c < kGridCols; ++c) EXPECT_EQ(form.cellText(0, c), kGridHeadings[c]);
}

TEST(Format, FixedTwoDecimals) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0.5, "0.50"}, {-3, "-3.00"}, {-0.001, "-0.00"}, {1234567.891, "1234567.89"},
               {0, "0.00"}, {static_cast<float>(3.385), "3.38"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFixed2(c.v), c.text);
}

}  // namespace
}  // namespace corvane
