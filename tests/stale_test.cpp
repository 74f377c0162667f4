// SPDX-License-Identifier: GPL-3.0-or-later
// Results that no longer belong to the inputs: what counts as a change, and what save, export and
// the printed report write for each answer to the question.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/profilefile.h"
#include "files/reportlines.h"
#include "files/tablecsv.h"
#include "form/commands.h"
#include "form/memoryform.h"
#include "form/staleresults.h"
#include "support/worked_example.h"

namespace corvane {
namespace {

using testdata::TypeWorkedExample;

// Everything a command on the profile writes out: the file, the table and the report's texts.
std::string Written(MainView& view) {
  std::string out = FormatProfile(view) + "\n--\n" + FormatTableCsv(view) + "\n--\n";
  for (const ReportLine& line : ReportLines(view, "today")) {
    for (const ReportItem& item : line.items) out += item.text + "|";
    out += "\n";
  }
  return out;
}

MemoryForm Computed(const std::function<void(MemoryForm&)>& type) {
  MemoryForm form;
  type(form);
  ComputeProfile(form);
  return form;
}

struct StaleCase {
  const char* name;
  std::function<void(MemoryForm&)> change;
  bool computesAgain;  // whether the changed inputs give a profile
};

const StaleCase kStaleCases[] = {
    {"units", [](MemoryForm& f) { ChooseSIUnits(f); }, true},
    {"discharge", [](MemoryForm& f) { EnterBoxText(f, Box::Q, "900"); }, true},
    {"type", [](MemoryForm& f) { SelectChannelType(f, ChannelType::Circular); }, true},
    {"named type", [](MemoryForm& f) { ApplyCustomChannelName(f, "CANAL", ChannelType::UShaped); }, true},
    {"side slope", [](MemoryForm& f) { EnterBoxText(f, Box::Slope, "1.5"); }, true},
    // A refused compute leaves the table of the inputs before.
    {"refused length",
     [](MemoryForm& f) {
       EnterBoxText(f, Box::XL, "-500");
       ComputeProfile(f);
     },
     false},
};

class StaleResults : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleResults, EachAnswerWritesOneProfileWithItsOwnInputs) {
  MemoryForm form = Computed([](MemoryForm& f) { TypeWorkedExample(f); });
  const std::string before = Written(form);
  ASSERT_FALSE(ResultsStale(form));
  GetParam().change(form);
  ASSERT_TRUE(ResultsStale(form));
  form.clearMessages();

  // Kept: the computed profile with the inputs, units, shape and title it was computed from, and
  // the window left as the user made it.
  const std::string boxes = form.boxText(Box::XL) + form.boxText(Box::Q) + form.title();
  {
    ProfileTarget target(form);
    ASSERT_TRUE(target.resolve(StaleChoice::KeepComputed));
    EXPECT_EQ(Written(target.view()), before);
    EXPECT_EQ(form.boxText(Box::XL) + form.boxText(Box::Q) + form.title(), boxes);
    EXPECT_TRUE(ResultsStale(form));
  }
  EXPECT_FALSE(ProfileTarget(form).resolve(StaleChoice::Cancel));
  EXPECT_TRUE(ResultsStale(form));
  EXPECT_TRUE(form.messages().empty());

  // Computed again: what a fresh window computes from the inputs shown.
  MemoryForm fresh;
  SelectChannelType(fresh, CheckedChannelType(form).value());
  if (form.isSIChecked()) ChooseSIUnits(fresh);
  for (Box box : kAllBoxes) fresh.setBoxText(box, form.boxText(box));
  fresh.setTitle(form.title());
  ComputeProfile(fresh);
  ProfileTarget again(form);
  EXPECT_EQ(again.resolve(StaleChoice::ComputeAgain), GetParam().computesAgain);
  if (GetParam().computesAgain) {
    EXPECT_FALSE(ResultsStale(form));
    EXPECT_EQ(&again.view(), &form);
    EXPECT_EQ(Written(form), Written(fresh));
    EXPECT_NE(Written(form), before);
  } else {
    // The refusal again, and the old table stays stale.
    EXPECT_EQ(form.messages(), fresh.messages());
    EXPECT_TRUE(ResultsStale(form));
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleResults, ::testing::ValuesIn(kStaleCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

// What is no change: the control depth a compute writes, an emptied side slope (a rectangle's
// "0"), the hidden side box of a pipe, the title, and inputs put back as they were.
TEST(StaleResults, WhatIsNoChange) {
  MemoryForm form = Computed([](MemoryForm& f) { TypeWorkedExample(f); });
  EXPECT_EQ(form.boxText(Box::YCont), "3.38");
  EXPECT_FALSE(ResultsStale(form));
  const std::string before = Written(form);
  ApplyCustomChannelName(form, "MILL RACE", std::nullopt);
  EXPECT_FALSE(ResultsStale(form));
  EnterBoxText(form, Box::Q, "900");
  ChooseSIUnits(form);
  SelectChannelType(form, ChannelType::Circular);
  EXPECT_TRUE(ResultsStale(form));
  EnterBoxText(form, Box::Q, "500");
  ChooseEnglishUnits(form);
  SelectChannelType(form, ChannelType::Trapezoidal);
  EXPECT_FALSE(ResultsStale(form));

  MemoryForm rectangle = Computed([](MemoryForm& f) {
    TypeWorkedExample(f);
    f.setBoxText(Box::Slope, "");
  });
  EXPECT_EQ(rectangle.boxText(Box::Slope), "0");
  rectangle.setBoxText(Box::Slope, "");
  EXPECT_FALSE(ResultsStale(rectangle));

  MemoryForm pipe = Computed([](MemoryForm& f) {
    TypeWorkedExample(f);
    SelectChannelType(f, ChannelType::Circular);
  });
  pipe.setBoxText(Box::Slope, "7");
  EXPECT_FALSE(ResultsStale(pipe));

  // Unchanged, every answer writes the window's own bytes.
  MemoryForm same = Computed([](MemoryForm& f) { TypeWorkedExample(f); });
  for (StaleChoice choice : {StaleChoice::ComputeAgain, StaleChoice::KeepComputed, StaleChoice::Cancel}) {
    ProfileTarget target(same);
    EXPECT_TRUE(target.resolve(choice));
    EXPECT_EQ(&target.view(), &same);
    EXPECT_EQ(Written(target.view()), before);
  }
  // A view that cannot ask cancels.
  EnterBoxText(same, Box::Q, "900");
  EXPECT_FALSE(ProfileTarget(same).resolve());
}

// A profile opened from a file is stale once its inputs are edited, and kept as it was opened.
TEST(StaleResults, OpenedProfile) {
  MemoryForm form = Computed([](MemoryForm& f) { TypeWorkedExample(f, "5"); });
  MemoryForm opened;
  OpenProfileBytes(opened, FormatProfile(form));
  ASSERT_NE(opened.computedProfile(), nullptr);
  EXPECT_FALSE(ResultsStale(opened));
  const std::string bytes = FormatProfile(opened);
  EnterBoxText(opened, Box::RN, "0.02");
  EXPECT_TRUE(ResultsStale(opened));
  ProfileTarget target(opened);
  ASSERT_TRUE(target.resolve(StaleChoice::KeepComputed));
  EXPECT_EQ(FormatProfile(target.view()), bytes);
}

}  // namespace
}  // namespace corvane
