// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's session as the page drives it, natively: the same code the module runs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/cli.h"
#include "support/worked_example.h"
#include "engine/shape.h"
#include "web/session.h"

namespace corvane {
namespace {

using nlohmann::json;
using testing::RunCli;
using web::Session;

// The worked example as a user types it into the page.
void TypeWorkedExample(Session& s) {
  // ASSERT_TRUE can only be used in a function returning void, and a failure leaves just this
  // helper: the calling test carries on with the form partly filled.
  ASSERT_TRUE(s.selectChannelType("trapezoidal"));
  const std::vector<std::pair<const char*, const char*>> boxes = {
      {"txtXL", "500"}, {"txtQ", "500"}, {"txtD", "10"}, {"txtRN", "0.013"}, {"txtSO", "0.001"}, {"txtSlope", "2"}};
  for (auto [box, text] : boxes) ASSERT_TRUE(s.setBoxText(box, text)) << box;
}

// These must hold the same values as the boxes in TypeWorkedExample, since the tests compare the
// two results directly. The bed slope 0.001 goes in txtSO and --slope, while the side slope 2 goes
// in txtSlope and --side.
const std::vector<std::string> kWorkedArgs = {"compute", "--shape", "trapezoidal", "--length", "500", "--discharge",
                                              "500", "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2"};

// Takes args by value, so each call extends its own copy and the shared kWorkedArgs stays as it
// is.
std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

TEST(WebSession, WorkedExampleShowsWhatTheWindowShows) {
  Session s;
  EXPECT_EQ(s.labelText("lblChanTitle"), "CHOOSE A CHANNEL TYPE");
  TypeWorkedExample(s);
  s.compute();
  EXPECT_EQ(s.takeMessages(), "[]");
  EXPECT_EQ(s.labelText("lblNormalDepth"), "4.04");
  EXPECT_EQ(s.labelText("lblNormalArea"), "73.10");
  EXPECT_EQ(s.labelText("lblCriticalDepth"), "3.38");
  EXPECT_EQ(s.labelText("lblCriticalArea"), "56.75");
  EXPECT_EQ(s.labelText("lblControl"), "downstream");
  // Nobody typed in this box: compute() filled it with the critical depth, the same 3.38 as in
  // lblCriticalDepth.
  EXPECT_EQ(s.boxText("txtYCont"), "3.38");
  const auto& rows = testdata::kWorkedRowsControlEmpty;
  // Profile rows start at grid row 1, so rows[0] is checked against row 1. Cells are joined by
  // single spaces to match the expected strings.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string joined;
    for (int c = 0; c < kGridCols; ++c) joined += (c ? " " : "") + s.cellText(static_cast<int>(r) + 1, c);
    EXPECT_EQ(joined, rows[r]) << "row " << r + 1;
  }
  // The row after the last expected one must be blank, otherwise a profile that ran too long would
  // pass.
  EXPECT_EQ(s.cellText(static_cast<int>(rows.size()) + 1, 0), "");
  // The JSON and text are corvane-cli's for the same command.
  EXPECT_EQ(json::parse(s.formJson()), json::parse(RunCli(With(kWorkedArgs, {"--format", "json"})).out));
  // Compared byte for byte, unlike the JSON above, which is parsed first so that spacing and key
  // order don't count.
  EXPECT_EQ(s.summaryText(), RunCli(kWorkedArgs).out);
  const json view = json::parse(s.viewJson())["view"];
  EXPECT_EQ(view["diamWidthCaption"], "Width");
  EXPECT_EQ(view["sideCaption"], "Side Slope, m");
  EXPECT_EQ(view["sideRowVisible"], true);
  EXPECT_EQ(view["titleBlinking"], false);
  EXPECT_EQ(view["headings"], json::parse(R"(["Distance","Depth","Energy","Area","Velocity","Top","F+M"])"));
}

// The page's menu and dialog come from the shape table; the jump's refusal of a channel without
// its four depths is worded as the table says the shape's failure is.
TEST(WebSession, ShapesAndTheirWordingComeFromTheTable) {
  const json shapes = json::parse(web::ShapesJson());
  ASSERT_EQ(shapes.size(), kShapeFacts.size());
  for (std::size_t i = 0; i < kShapeFacts.size(); ++i) {
    const ShapeFacts& facts = kShapeFacts[i];
    std::string menu(facts.menuCaption);
    std::erase(menu, '&');
    EXPECT_EQ(shapes[i], (json{{"name", facts.cliName}, {"menu", menu}, {"option", facts.optionCaption},
                               {"help", facts.menuHelp}}));
  }
  EXPECT_EQ(shapes[4]["menu"], "Box");

  for (ChannelType type : kAllChannelTypes) {
    Session s;
    ASSERT_TRUE(s.selectChannelType(std::string(FactsOf(type).cliName)));
    // A roughness whose friction coefficient leaves the float range: every driver fails at its start.
    for (auto [box, text] : {std::pair{"txtXL", "500"}, {"txtQ", "20"}, {"txtD", "3"},
                             {"txtRN", "1000000000000000000000"}, {"txtSO", "0.001"}, {"txtSlope", "1"}})
      ASSERT_TRUE(s.setBoxText(box, text));
    EXPECT_EQ(s.jumpDefaults(), "null");
    const json messages = json::parse(s.takeMessages());
    ASSERT_EQ(messages.size(), 1u) << FactsOf(type).cliName;
    EXPECT_EQ(messages[0]["text"], GeometryMessage(type).text) << FactsOf(type).cliName;
  }
}

TEST(WebSession, TypedTextRunsTheInputFilter) {
  Session s;
  TypeWorkedExample(s);
  // "discharge" and "txtQ" reach the same box. The result is true even though "5x" is refused,
  // because it reports that the box exists; the refusal shows as an emptied box, not the earlier
  // 500, and a queued message.
  EXPECT_TRUE(s.setBoxText("discharge", "5x"));
  EXPECT_EQ(s.boxText("txtQ"), "");
  const json messages = json::parse(s.takeMessages());
  // Must stop here on a wrong count, since indexing a const json array past its end is undefined.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["title"], "Input Error");
  EXPECT_EQ(messages[0]["icon"], "exclamation");
  EXPECT_EQ(s.takeMessages(), "[]");  // taken once
  EXPECT_FALSE(s.setBoxText("txtNothing", "1"));
  EXPECT_FALSE(s.selectChannelType("oval"));
  EXPECT_FALSE(s.chooseUnits("imperial"));
  EXPECT_EQ(s.boxText("txtNothing"), "");
  EXPECT_EQ(s.labelText("lblNothing"), "");
}

TEST(WebSession, SaveOpenAndExportGiveTheDesktopsBytes) {
  Session s;
  // With nothing computed, saving and exporting return empty text and queue a message. Each queue
  // is emptied before the next call, so index 0 is that call's own message.
  EXPECT_TRUE(s.saveFlo().empty());
  EXPECT_EQ(json::parse(s.takeMessages())[0]["title"], "Saving Error");
  EXPECT_TRUE(s.exportCsv().empty());
  EXPECT_EQ(json::parse(s.takeMessages())[0]["title"], "Exporting Error");

  TypeWorkedExample(s);
  s.compute();
  const std::string flo = s.saveFlo();
  EXPECT_EQ(flo, RunCli(With(kWorkedArgs, {"--format", "flo"})).out);
  // rfind with position 0 can match only at the start, so this checks just the first line and its
  // CRLF ending.
  EXPECT_EQ(s.exportCsv().rfind("Channel Type,Trapezoidal\r\n", 0), 0u);

  // Opened again in a new page: the same window, and the same file when saved.
  Session t;
  // The folders are dropped from the path, and the file name then drives both proposed names
  // below.
  t.openFlo(flo, "/home/me/Culvert 7.flo");
  EXPECT_EQ(t.takeMessages(), "[]");
  EXPECT_EQ(json::parse(t.formJson()), json::parse(s.formJson()));
  EXPECT_EQ(t.saveFlo(), flo);
  EXPECT_EQ(t.saveName(), "Culvert 7.flo");
  EXPECT_EQ(t.exportName(), "Culvert 7.csv");

  Session damaged;
  // openFlo reports a bad file through the message queue, and the result labels stay empty.
  damaged.openFlo("TRAPEZOIDAL CHANNEL\nnothing more", "x.flo");
  EXPECT_EQ(json::parse(damaged.takeMessages()).size(), 1u);
  EXPECT_EQ(damaged.labelText("lblNormalDepth"), "");
}

// Results of other inputs: the page asks, and the Session writes what the answer chose; a kept
// profile is written with its own inputs until the inputs change again.
TEST(WebSession, StaleResultsAreWrittenAsTheAnswerChose) {
  Session s;
  TypeWorkedExample(s);
  s.compute();
  const std::string flo = s.saveFlo(), csv = s.exportCsv(), report = s.reportJson("today");
  EXPECT_FALSE(s.resultsStale());
  EXPECT_TRUE(s.resolveStale("cancel"));  // nothing to ask
  ASSERT_TRUE(s.chooseUnits("si"));
  EXPECT_TRUE(s.resultsStale());
  EXPECT_FALSE(s.resolveStale("cancel"));
  EXPECT_TRUE(s.resolveStale("keep"));
  EXPECT_EQ(s.saveFlo(), flo);
  EXPECT_EQ(s.exportCsv(), csv);
  EXPECT_EQ(s.reportJson("today"), report);
  ASSERT_TRUE(s.setBoxText("txtQ", "900"));
  EXPECT_NE(s.saveFlo(), flo);  // a change since: the keeping is over
  EXPECT_TRUE(s.resolveStale("compute"));
  EXPECT_FALSE(s.resultsStale());
  EXPECT_EQ(s.saveFlo(), RunCli(With(kWorkedArgs, {"--units", "si", "--discharge", "900", "--control", "3.38",
                                                   "--format", "flo"})).out);
  EXPECT_EQ(s.takeMessages(), "[]");
  EXPECT_EQ(json::parse(s.staleQuestion())["title"], "Results Out of Date");
}

TEST(WebSession, ProposedNamesComeFromTheFileElseTheTitle) {
  // An empty file means the names come from the title. There, characters such as colon, slash and
  // quotes don't survive, runs of spaces shrink to one, and leading dots go; a blank title gives
  // no name. With a file, only the last extension is swapped for the export, so pipe.v2.flo gives
  // pipe.v2.csv, and plain gains .csv but is saved as plain.
  const struct {
    const char* title;
    const char* file;
    const char* save;
    const char* csv;
  } cases[] = {
      {"TRAPEZOIDAL CHANNEL", "", "TRAPEZOIDAL CHANNEL.flo", "TRAPEZOIDAL CHANNEL.csv"},
      {"Culvert: A/B  \"north\"", "", "Culvert A B north.flo", "Culvert A B north.csv"},
      {"..hidden", "", "hidden.flo", "hidden.csv"},
      {"  ", "", "", ""},
      {"Brücke 3", "", "Brücke 3.flo", "Brücke 3.csv"},
      {"any", "C:\\work\\pipe.v2.flo", "pipe.v2.flo", "pipe.v2.csv"},
      {"any", "plain", "plain", "plain.csv"},
  };
  for (const auto& c : cases) {
    Session s;
    TypeWorkedExample(s);
    s.applyCustomName(c.title, "");
    if (*c.file) s.savedAs(c.file);
    EXPECT_EQ(s.saveName(), c.save) << c.title << " " << c.file;
    EXPECT_EQ(s.exportName(), c.csv) << c.title << " " << c.file;
  }
}

TEST(WebSession, CopyTakesHeadingsAndTheRowsThatHoldData) {
  Session s;
  EXPECT_EQ(s.copyText(1, 0, 5, 6), "");  // nothing computed
  TypeWorkedExample(s);
  s.compute();
  // Corners (2, 1) and (1, 0) cover rows 1 to 2 and columns 0 to 1. Cells are split by tabs, lines
  // by newlines, with none after the last line.
  EXPECT_EQ(s.copyText(2, 1, 1, 0), "Distance\tDepth\n0.00\t3.38\n1.07\t3.43");  // corners in any order
  // Rows past the profile are left out; the block is clamped to the grid.
  EXPECT_EQ(s.copyText(14, 6, 60, 6), "F+M\n228.62");
}

TEST(WebSession, AnalysisRatingAndJumpAreCorvaneClisJson) {
  Session s;
  EXPECT_EQ(s.analysisJson(), "null");
  TypeWorkedExample(s);
  s.compute();
  EXPECT_EQ(json::parse(s.analysisJson()), json::parse(RunCli(With(kWorkedArgs, {"--format", "json"})).out)["analysis"]);
  const std::vector<std::string> channel = {"--shape", "trapezoidal", "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2"};
  std::vector<std::string> rating = {"rating"};
  rating.insert(rating.end(), channel.begin(), channel.end());
  // corvane-cli's JSON, and beside it the case a printed window heads its page with.
  json rated = json::parse(s.ratingJson("100", "500", "4"));
  EXPECT_EQ(rated["caseLines"][2], "Width = 10.00 ft, Side Slope = 2.00, Manning's n = 0.013, Invert Slope = 0.001");
  rated.erase("caseLines");
  EXPECT_EQ(rated, json::parse(RunCli(With(rating, {"--from", "100", "--to", "500", "--steps", "4", "--format", "json"})).out));
  std::vector<std::string> jump = {"jump", "--length", "500", "--discharge", "500"};
  jump.insert(jump.end(), channel.begin(), channel.end());
  for (auto [up, down] : {std::pair{"1.5", "4"}, std::pair{"9", "4"}}) {
    json located = json::parse(s.jumpJson(up, down));
    const json cli = json::parse(RunCli(With(jump, {"--upstream", up, "--downstream", down, "--format", "json"})).out);
    if (cli["messages"].empty()) {
      EXPECT_EQ(located["caseLines"].back(), "Critical Depth = " + cli["criticalDepth"].get<std::string>() +
                                                 " ft, Normal Depth = " + cli["normalDepth"].get<std::string>() + " ft");
    }
    located.erase("caseLines");
    EXPECT_EQ(located, cli) << up << " " << down;
  }
}

TEST(WebSession, CommandLineRunsInProcessWithItsStandardInput) {
  const web::CliRun run = web::RunCli(With(kWorkedArgs, {"--format", "csv"}), "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, RunCli(With(kWorkedArgs, {"--format", "csv"})).out);
  // The "-" argument makes batch read its table from the second parameter, which stands in for
  // standard input.
  const web::CliRun batch = web::RunCli({"batch", "--format", "csv", "-"},
                                        "shape,length,discharge,width,n,slope,side\ntrapezoidal,500,500,10,0.013,0.001,2\n");
  EXPECT_EQ(batch.status, 0);
  EXPECT_NE(batch.out.find("4.04"), std::string::npos) << batch.out;
  // A bad option comes back as status 2 in the result, without ending the test process.
  EXPECT_EQ(web::RunCli({"compute", "--bogus"}, "").status, 2);
}

}  // namespace
}  // namespace corvane
