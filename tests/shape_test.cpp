// SPDX-License-Identifier: GPL-3.0-or-later
// Every part of the program that tells the shapes apart takes what it says from the one table of
// shape facts: the window's captions and side row, the drivers' failure wording, the crown of the
// rating curve, the jump and the drawn section, the side value of the analysis and of a file.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/analysis.h"
#include "form/commands.h"
#include "engine/crosssection.h"
#include "form/memoryform.h"
#include "engine/profile.h"
#include "engine/rating.h"
#include "engine/shape.h"
#include "files/profilefile.h"

namespace corvane {
namespace {

// The table itself, as the window, the files and the report show it.
struct Expected {
  ChannelType type;
  bool closed;
  const char* sizeCaption;
  const char* englishSideCaption;  // empty: no side row
  const char* siSideCaption;
  double crown;  // of Problem's section; 0 for an open shape
  MessageId sizeError;
};

constexpr Expected kExpected[] = {
    {ChannelType::Trapezoidal, false, "Width", "Side Slope, m", "Side Slope, m", 0, MessageId::WidthError},
    {ChannelType::Circular, true, "Diameter", "", "", 4, MessageId::DiameterError},
    {ChannelType::UShaped, false, "Diameter", "", "", 0, MessageId::DiameterError},
    {ChannelType::Elongated, true, "Diameter", "Side Height, ft", "Side Height, m", 4 + 2.5, MessageId::DiameterError},
    {ChannelType::Box, true, "Span", "Rise, ft", "Rise, m", 2.5, MessageId::SpanError},
};

ChannelProblem Problem(ChannelType type) {
  ChannelProblem p;
  p.channelType = type;
  p.length = 500;
  p.discharge = 50;
  p.width = 4;
  p.manningN = 0.013f;
  p.invertSlope = 0.001f;
  p.sideSlope = 1.5f;
  p.sideHeight = 2.5;
  return p;
}

class ShapeFactsTest : public ::testing::TestWithParam<Expected> {};

TEST_P(ShapeFactsTest, TableHoldsTheShapesFacts) {
  const Expected& e = GetParam();
  const ShapeFacts& facts = FactsOf(e.type);
  EXPECT_EQ(facts.type, e.type);
  EXPECT_EQ(IsClosed(e.type), e.closed);
  EXPECT_EQ(facts.sizeCaption, e.sizeCaption);
  EXPECT_EQ(HasSideRow(e.type), std::string(e.englishSideCaption) != "");
  EXPECT_EQ(SideCaption(e.type, UnitSystem::English), e.englishSideCaption);
  EXPECT_EQ(SideCaption(e.type, UnitSystem::SI), e.siSideCaption);
  EXPECT_EQ(ChannelTypeOfMenuIndex(MenuIndexOf(e.type)), e.type);
}

TEST_P(ShapeFactsTest, WindowShowsTheTablesCaptions) {
  const ChannelType type = GetParam().type;
  MemoryForm form;
  SelectChannelType(form, type);
  EXPECT_EQ(form.diamWidthCaption(), FactsOf(type).sizeCaption);
  EXPECT_EQ(form.isSideRowVisible(), HasSideRow(type));
  if (HasSideRow(type)) { EXPECT_EQ(form.sideCaption(), SideCaption(type, UnitSystem::English)); }
  ChooseSIUnits(form);
  if (HasSideRow(type)) { EXPECT_EQ(form.sideCaption(), SideCaption(type, UnitSystem::SI)); }
  ChooseEnglishUnits(form);
  if (HasSideRow(type)) { EXPECT_EQ(form.sideCaption(), SideCaption(type, UnitSystem::English)); }
}

TEST_P(ShapeFactsTest, ClosedShapesHaveTheirCrownEverywhere) {
  const ChannelType type = GetParam().type;
  const ChannelProblem p = Problem(type);
  const double crown = GetParam().crown;

  const ChannelShape bound(p);
  EXPECT_EQ(bound.closed(), IsClosed(type));
  EXPECT_EQ(bound.height(), IsClosed(type) ? static_cast<float>(crown) : 100.0f);

  const std::optional<double> drawn = SectionCrown(DimsOf(p));
  EXPECT_EQ(drawn.has_value(), IsClosed(type));
  if (drawn) { EXPECT_DOUBLE_EQ(*drawn, crown); }
  // A closed outline ends where it began; an open one at the top of both walls.
  const CrossSectionShape section = CrossSection(DimsOf(p), 1.0, 8.0);
  ASSERT_FALSE(section.outline.empty());
  EXPECT_EQ(section.outline.front().x == section.outline.back().x, IsClosed(type));

  const RatingOutcome rating = ComputeRating(p, "10", "20", "2");
  ASSERT_FALSE(rating.refusal);
  EXPECT_EQ(rating.curve.crown.has_value(), IsClosed(type));
  if (rating.curve.crown) { EXPECT_EQ(*rating.curve.crown, static_cast<float>(crown)); }
}

// The double-precision geometry agrees with the section functions the profiles use, depth by
// depth, and a closed section's full geometry is the crown's without a top width; the momentum
// function from its first moment is the profiles' F+M.
TEST_P(ShapeFactsTest, ExactGeometryIsTheSectionsOwn) {
  const ChannelType type = GetParam().type;
  const ChannelProblem p = Problem(type);
  const ChannelShape bound(p);
  const SectionDims dims = DimsOf(p);
  const double top = IsClosed(type) ? GetParam().crown : 6.0;
  for (double y = 0.05 * top; y < top; y += 0.0625 * top) {
    SCOPED_TRACE(y);
    const float depth = static_cast<float>(y);
    const ExactGeometry at = ExactGeometryAt(dims, depth);
    EXPECT_NEAR(at.A, bound.Area(depth), 2e-4 * at.A);  // the profiles' single precision and stored pi
    EXPECT_NEAR(at.T, bound.TopWidth(depth), 2e-4 * (at.T + 1));
    const double g = p.units == UnitSystem::English ? 32.2 : 9.81;
    const double fm = double(p.discharge) * p.discharge / (g * at.A) + (at.A * depth - at.M0);
    EXPECT_NEAR(fm, bound.Momentum(depth), 1e-3 * fm);  // the elongated F+M's stored centroids
  }
  const ExactGeometry full = ExactFullGeometry(dims);
  if (IsClosed(type)) {
    EXPECT_EQ(full.T, 0.0);
    EXPECT_NEAR(full.A, bound.Area(static_cast<float>(top)), 2e-4 * full.A);
    EXPECT_GT(full.P, ExactGeometryAt(dims, 0.999 * top).P);
  }
}

// A negative size is refused by the compute and by the analyses with the table's wording; a side
// value that must be positive (the rise) is refused as the size is.
TEST_P(ShapeFactsTest, NegativeSizesAreRefusedWithTheTablesMessage) {
  const Expected& e = GetParam();
  const auto refusal = [&](const char* width, const char* side) {
    MemoryForm form;
    SelectChannelType(form, e.type);
    // A discharge every shape carries below its crown: beyond that a conduit's compute says so.
    for (const auto& [box, text] : {std::pair{Box::XL, "500"}, {Box::Q, "5"}, {Box::D, width}, {Box::RN, "0.013"},
                                    {Box::SO, "0.001"}, {Box::Slope, side}})
      form.setBoxText(box, text);
    ComputeProfile(form);
    return form.messages().empty() ? std::string() : form.messages().back().title;
  };
  EXPECT_EQ(refusal("-4", "1"), CatalogueMessage(e.sizeError).title);
  EXPECT_EQ(refusal("", "1"), CatalogueMessage(MessageId::InsufficientInput).title);
  if (const std::optional<MessageId> side = FactsOf(e.type).sideError) {
    EXPECT_EQ(refusal("4", "-1"), CatalogueMessage(*side).title);
    EXPECT_EQ(refusal("4", "0"), CatalogueMessage(MessageId::InsufficientInput).title);
    EXPECT_EQ(refusal("4", ""), CatalogueMessage(MessageId::InsufficientInput).title);
  }
  EXPECT_EQ(refusal("4", "1"), "");
}

TEST_P(ShapeFactsTest, FailuresAreWordedAsTheTableSays) {
  const ChannelType type = GetParam().type;
  ChannelProblem p = Problem(type);
  p.invertSlope = 0;  // no friction coefficient: every driver stops at its start
  const GeometryFailure wording = IsClosed(type) ? GeometryFailure::Long : GeometryFailure::Short;
  EXPECT_EQ(FailureOf(type), wording);
  EXPECT_EQ(ChannelProfile(p).failure, wording);
  EXPECT_EQ(ChannelDepths(p).failure, wording);
}

TEST_P(ShapeFactsTest, SideValueIsTheOneTheTableNames) {
  const ChannelType type = GetParam().type;
  const ChannelProblem p = Problem(type);
  const double expected = FactsOf(type).side == SideMeaning::SideSlope ? 1.5
                          : FactsOf(type).side == SideMeaning::None    ? 0.0
                                                                       : 2.5;
  EXPECT_EQ(SideValue(p), expected);
  EXPECT_EQ(DimsOf(p).side, expected);

  // A saved file has the side line exactly when the shape has a side row.
  MemoryForm form;
  SelectChannelType(form, type);
  form.setBoxText(Box::Slope, "1.5");
  const std::string file = FormatProfile(form);
  EXPECT_EQ(file.rfind(FactsOf(type).fileLine1, 0), 0u);
  if (HasSideRow(type)) { EXPECT_NE(file.find(FactsOf(type).sideHeading), std::string::npos); }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeFactsTest, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           return std::string(FactsOf(info.param.type).cliName);
                         });

}  // namespace
}  // namespace corvane
