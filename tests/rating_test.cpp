// SPDX-License-Identifier: GPL-3.0-or-later
// Rating curves: every row is what the compute command shows with that discharge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "form/commands.h"
#include "form/memoryform.h"
#include "engine/rating.h"
#include "form/viewanalyses.h"
#include "messages/catalogue.h"

namespace corvane {
namespace {

// One channel as the texts a user would type, plus the discharge range of its rating. The rows
// below fill it by position, so the field order is part of their meaning. The text in side goes
// into Box::Slope for every type: a side slope for the trapezoid, a wall height for the elongated
// section.
struct Channel {
  const char* name;
  int type;
  bool si;
  const char *width, *n, *slope, *side;
  const char *from, *to, *steps;
};

// Fills a fresh form with everything but the discharge. Box::Q stays untouched because a rating
// takes its discharges from the range, and the compute runs below set their own. The from, to and
// steps texts are not used here, so tests that pass a range directly leave them empty.
MemoryForm Form(const Channel& c) {
  MemoryForm form;
  SelectChannelType(form, c.type);
  if (c.si) ChooseSIUnits(form);
  form.setBoxText(Box::XL, "500");
  form.setBoxText(Box::D, c.width);
  form.setBoxText(Box::RN, c.n);
  form.setBoxText(Box::SO, c.slope);
  form.setBoxText(Box::Slope, c.side);
  return form;
}

// Same order as RatingRow::depths, so that index i means the same quantity in both: depths[0] is
// the normal depth and depths[2] the critical depth.
const ResultLabel kDepthLabels[4] = {ResultLabel::NormalDepth, ResultLabel::NormalArea,
                                     ResultLabel::CriticalDepth, ResultLabel::CriticalArea};

// The compute command serves as the oracle: each row's discharge text is typed into a second form
// for the same channel, and the labels that come out must equal the row's texts exactly, not
// within a tolerance.
TEST(RatingCurve, EveryRowIsWhatComputeShowsWithThatDischarge) {
  // The check after the loop picks the last entry as channels[8], so a channel inserted before it
  // must move that index too.
  const Channel channels[] = {
      {"worked-example trapezoid", 1, false, "10", "0.013", "0.001", "2", "50", "1000", "40"},
      {"rectangle, empty side box", 1, false, "10", "0.013", "0.001", "", "1", "400", "25"},
      {"adverse trapezoid", 1, false, "10", "0.013", "-0.001", "2", "50", "1000", "19"},
      {"pipe beyond its capacity", 2, false, "3", "0.013", "0.001", "", "2", "80", "39"},
      {"SI pipe", 2, true, "1.2", "0.013", "0.002", "", "0.05", "3", "30"},
      {"U-shape", 3, false, "3", "0.013", "0.001", "", "1", "120", "30"},
      {"elongated", 4, false, "3", "0.013", "0.001", "1.5", "1", "150", "30"},
      {"elongated, adverse", 4, true, "1", "0.015", "-0.0005", "0.5", "0.01", "2", "20"},
      {"elongated with an unusable wall height", 4, false, "3", "0.013", "0.001",
       "10000000000000000000000000000000000000000", "1", "2", "2"},
  };
  for (const Channel& c : channels) {
    SCOPED_TRACE(c.name);
    MemoryForm form = Form(c);
    const RatingOutcome out = ComputeRating(form, c.from, c.to, c.steps);
    ASSERT_FALSE(out.refusal) << out.refusal->text;
    // Steps count intervals, not rows: 50 to 1000 in 40 steps is 41 rows, 23.75 apart.
    ASSERT_EQ(out.curve.rows.size(), std::stoul(c.steps) + 1);
    // Both ends must come back as the text that was typed, with no drift from adding up the steps.
    EXPECT_EQ(out.curve.rows.front().discharge, c.from);
    EXPECT_EQ(out.curve.rows.back().discharge, c.to);
    for (const RatingRow& row : out.curve.rows) {
      SCOPED_TRACE(row.discharge);
      // A new form for each row, so labels and messages of the previous discharge cannot pass for
      // this one's.
      MemoryForm compute = Form(c);
      compute.setBoxText(Box::Q, row.discharge);
      ASSERT_EQ(compute.boxText(Box::Q), row.discharge);  // a text the box accepts
      ComputeProfile(compute);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(row.depths[i], compute.labelText(kDepthLabels[i])) << i;
      if (row.message) {
        ASSERT_FALSE(compute.messages().empty());
        EXPECT_EQ(*row.message, compute.messages().front());
      } else {
        // The profile stepping may still stop; the depths have all been shown by then.
        EXPECT_FALSE(compute.labelText(ResultLabel::CriticalArea).empty());
      }
    }
  }
  // The last channel fails before any depth: each row carries the compute command's message.
  const RatingOutcome failing = ComputeRating(Form(channels[8]), "1", "2", "2");
  for (const RatingRow& row : failing.curve.rows) {
    ASSERT_TRUE(row.message);
    EXPECT_EQ(*row.message, CatalogueMessage(MessageId::GeometryLong));
    EXPECT_EQ(row.depths[2], "");
  }
}

TEST(RatingCurve, VelocityAndFroudeNumberAtTheNormalDepth) {
  // A rectangle: V = Q / (b yn), Fr = V / sqrt(g yn).
  MemoryForm form = Form({"", 1, false, "10", "0.013", "0.001", "0", "", "", ""});
  const RatingOutcome out = ComputeRating(form, "10", "1000", "9");
  ASSERT_FALSE(out.refusal);
  for (const RatingRow& row : out.curve.rows) {
    ASSERT_TRUE(row.normalDepth);
    // V comes from the numeric normalDepth, since the depth text is already rounded. The 10
    // repeats the width given to the form. The tolerance of 0.006 leaves room for velocity and
    // Froude texts rounded to two decimals, which are off by up to 0.005.
    const double yn = *row.normalDepth, V = row.dischargeValue / (10 * yn);
    EXPECT_NEAR(std::stod(row.normalVelocity), V, 0.006) << row.discharge;
    EXPECT_NEAR(std::stod(row.froude), V / std::sqrt(32.2 * yn), 0.006) << row.discharge;
  }
  // No normal depth on an adverse slope, and no Froude number for a pipe flowing full.
  MemoryForm adverse = Form({"", 1, false, "10", "0.013", "-0.001", "0", "", "", ""});
  const RatingRow a = ComputeRating(adverse, "10", "20", "1").curve.rows[0];
  EXPECT_EQ(a.normalVelocity, "----");
  EXPECT_EQ(a.froude, "----");
  MemoryForm pipe = Form({"", 2, false, "3", "0.013", "0.001", "", "", "", ""});
  // One step gives two rows: 20 cfs still runs partly full, 60 cfs is more than the pipe carries,
  // so its depth is the diameter and its Froude number a dash.
  const RatingOutcome full = ComputeRating(pipe, "20", "60", "1");
  EXPECT_NE(full.curve.rows[0].froude, "----");
  EXPECT_EQ(full.curve.rows[1].depths[0], "3.00");
  EXPECT_EQ(full.curve.rows[1].froude, "----");
  ASSERT_TRUE(full.curve.crown);
  EXPECT_EQ(*full.curve.crown, 3.0f);
}

// Manning's discharge at depth y of a pipe of diameter D on slope S, in double from the circle's
// own geometry: (1.486 / n) A R^(2/3) sqrt(S).
double PipeDischarge(double y, double D, double n, double S) {
  // theta is half the angle the water surface spans at the centre, in radians. At y = D / 2 it is
  // pi / 2, which gives A = pi D^2 / 8 and P = pi D / 2, the half circle. y must be above 0, where
  // A / P would be 0 / 0, and at most D.
  const double theta = std::acos(1 - 2 * y / D);
  const double A = D * D / 4 * (theta - std::sin(theta) * std::cos(theta)), P = D * theta;
  return 1.486 / n * A * std::pow(A / P, 2.0 / 3.0) * std::sqrt(S);
}

// D = 3 ft, n = 0.013, S = 0.001 carries at most about 22.7 cfs at normal depth: from 24 cfs on
// the pipe flows full, and every such row says so in its Message column, in CSV and JSON alike.
TEST(RatingCurve, RowsBeyondAConduitsCapacitySaySo) {
  MemoryForm pipe = Form({"", 2, false, "3", "0.013", "0.001", "", "", "", ""});
  // 29 steps from 2 to 60 put the rows 2 cfs apart, so 22 is the last within the capacity and 24
  // the first beyond it.
  const RatingOutcome out = ComputeRating(pipe, "2", "60", "29");
  ASSERT_FALSE(out.refusal);
  double most = 0;
  // The maximum is searched for because a circular pipe carries most a little below the crown:
  // full, this one takes only about 21.1 cfs. Starting at i = 1 avoids the undefined depth 0.
  for (int i = 1; i < 3000; ++i) most = std::max(most, PipeDischarge(3.0 * i / 3000, 3, 0.013, 0.001));
  ASSERT_TRUE(out.curve.capacity);
  EXPECT_NEAR(*out.curve.capacity, most, 0.005 * most);
  const Message& beyond = CatalogueMessage(MessageId::RatingBeyondCapacity);
  const std::string csv = RatingTable(out.curve, ',', "\n", true);
  for (const RatingRow& row : out.curve.rows) {
    SCOPED_TRACE(row.discharge);
    const bool surcharged = row.dischargeValue > most;
    EXPECT_EQ(row.dischargeValue >= 24, surcharged);
    EXPECT_FALSE(row.message);  // no message box: a compute shows none
    // The note belongs to the rating alone, while message mirrors what the compute command
    // reports; the last cell shows the note's title.
    EXPECT_EQ(row.note.has_value(), surcharged);
    EXPECT_EQ(RatingCells(row)[7], surcharged ? beyond.title : "");
    if (surcharged) {
      EXPECT_EQ(row.depths[0], "3.00");
      EXPECT_EQ(row.froude, "----");
      // The leading line break ties the match to the start of a row; without it, a search for
      // "4,3.00," would also hit "24,3.00,".
      const std::size_t line = csv.find("\n" + row.discharge + ",3.00,");
      ASSERT_NE(line, std::string::npos);
      // Searching from line + 1 skips the break just matched and finds the one that ends this row.
      // The title and the comma before it must be the last characters ahead of it.
      const std::size_t end = csv.find('\n', line + 1);
      EXPECT_EQ(csv.substr(end - beyond.title.size() - 1, beyond.title.size() + 1), "," + beyond.title);
    }
  }
  // An open channel, and a pipe within its capacity, have no capacity to mark.
  EXPECT_FALSE(ComputeRating(pipe, "2", "20", "9").curve.capacity);
  MemoryForm open = Form({"", 3, false, "3", "0.013", "0.001", "", "", "", ""});
  const RatingOutcome u = ComputeRating(open, "2", "200", "9");
  EXPECT_FALSE(u.curve.capacity);
  for (const RatingRow& row : u.curve.rows) EXPECT_FALSE(row.note);
}

// Six significant digits, never an exponent: 1234567 becomes 1234570, with a zero holding the
// place, and 999999.6 rounds up to 1000000.
TEST(RatingCurve, DischargesAreSixDigitPlainDecimals) {
  struct Case {
    double q;
    const char* text;
  } cases[] = {{0.1, "0.1"},         {20, "20"},           {1234567, "1234570"}, {999999.6, "1000000"},
               {12.3456789, "12.3457"}, {0.000123456789, "0.000123457"},   {1e20, "100000000000000000000"},
               {0.30000000000000004, "0.3"}, {100, "100"}};
  for (const Case& c : cases) EXPECT_EQ(DischargeText(c.q), c.text) << c.q;
  // Ten steps of a tenth: no 0.30000000000000004 in the box.
  MemoryForm form = Form({"", 1, false, "10", "0.013", "0.001", "2", "", "", ""});
  // In doubles 0.1 + 2 * 0.1 is 0.30000000000000004; the row must read 0.3.
  const RatingOutcome out = ComputeRating(form, "0.1", "1.1", "10");
  ASSERT_EQ(out.curve.rows.size(), 11u);
  EXPECT_EQ(out.curve.rows[2].discharge, "0.3");
  EXPECT_EQ(out.curve.rows[10].discharge, "1.1");
}

TEST(RatingCurve, RefusesUnusableRangesAndSteps) {
  MemoryForm form = Form({"", 1, false, "10", "0.013", "0.001", "2", "", "", ""});
  const Message& range = CatalogueMessage(MessageId::RatingRangeError);
  const Message& steps = CatalogueMessage(MessageId::RatingStepsError);
  const Message& number = CatalogueMessage(MessageId::InputError);
  struct Case {
    const char *from, *to, *steps;
    const Message& message;
  } cases[] = {
      {"100", "10", "20", range}, {"10", "10", "20", range},  {"0", "10", "20", range},
      {"-5", "10", "20", range},  {"", "10", "20", range},    {"10", "", "20", range},
      {"10", "1e3", "20", number}, {"1", "1e99", "2", number}, {" 1", "2 ", "1", number},
      {"10", "100", "0", steps},  {"10", "100", "1001", steps}, {"10", "100", "2.5", steps},
      {"10", "100", "", steps},   {"10", "100", "-3", steps},  {"10", "100", "abc", number},
  };
  for (const Case& c : cases) {
    const RatingOutcome out = ComputeRating(form, c.from, c.to, c.steps);
    ASSERT_TRUE(out.refusal) << c.from << " " << c.to << " " << c.steps;
    EXPECT_EQ(*out.refusal, c.message) << c.from << " " << c.to << " " << c.steps;
    EXPECT_TRUE(out.curve.rows.empty());
  }
  const std::string huge = "1" + std::string(40, '0');
  EXPECT_EQ(*ComputeRating(form, "1", huge, "2").refusal, CatalogueMessage(MessageId::RatingToTooLarge));
  EXPECT_EQ(ComputeRating(form, "1", "2", "1000").curve.rows.size(), 1001u);
  EXPECT_EQ(ComputeRating(form, "1", "2", "1.").curve.rows.size(), 2u);
}

TEST(RatingCurve, RefusesAnIncompleteChannelAsComputeDoes) {
  struct Case {
    const char* what;
    Box box;
    const char* text;
    MessageId id;
  } cases[] = {
      {"no width", Box::D, "", MessageId::RatingInsufficientInput},
      {"no n", Box::RN, "", MessageId::RatingInsufficientInput},
      {"no slope", Box::SO, "", MessageId::SlopeError},
      {"width beyond the float range", Box::D, "1000000000000000000000000000000000000000000",
       MessageId::WidthTooLarge},
  };
  for (const Case& c : cases) {
    MemoryForm form = Form({"", 1, false, "10", "0.013", "0.001", "2", "", "", ""});
    form.setBoxText(c.box, c.text);
    const RatingOutcome out = ComputeRating(form, "1", "2", "1");
    ASSERT_TRUE(out.refusal) << c.what;
    EXPECT_EQ(*out.refusal, CatalogueMessage(c.id)) << c.what;
  }
  // Length and discharge are not needed; the channel type is.
  MemoryForm form = Form({"", 1, false, "10", "0.013", "0.001", "2", "", "", ""});
  form.setBoxText(Box::XL, "");
  EXPECT_FALSE(ComputeRating(form, "1", "2", "1").refusal);
  MemoryForm untyped;
  untyped.setBoxText(Box::D, "10");
  untyped.setBoxText(Box::RN, "0.013");
  untyped.setBoxText(Box::SO, "0.001");
  EXPECT_EQ(*ComputeRating(untyped, "1", "2", "1").refusal, CatalogueMessage(MessageId::ChannelTypeUnknown));
  // The window is only read.
  EXPECT_EQ(form.boxText(Box::Slope), "2");
  EXPECT_TRUE(form.messages().empty());
}

}  // namespace
}  // namespace corvane
