// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli rating and jump: the same numbers as the engine gives the windows, in each format,
// with compute's exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "form/commands.h"
#include "engine/format.h"
#include "engine/jump.h"
#include "form/memoryform.h"
#include "engine/rating.h"
#include "tests/support/cli.h"
#include "form/viewanalyses.h"

namespace corvane {
namespace {

using testing::Outcome;
using testing::RunCli;

using nlohmann::json;

// Runs the rating and jump commands through RunCli and compares the status, output and error text
// with what ComputeRating and LocateJump give for the same pipe. Args builds the command line from
// kPipe, and PipeForm puts the same width 3, n 0.013 and slope 0.001 into a form, so the two must
// change together. Most expected numbers are therefore computed in the same run; only titles, a
// few texts and the exit statuses are fixed here.
const std::vector<std::string> kPipe = {"--shape", "circular", "--width", "3", "--n", "0.013", "--slope", "0.001"};

// The command has to stand first; the pipe's options follow it, then the test's own. A test that
// must leave out one of the pipe's options cannot use this and spells out its arguments.
std::vector<std::string> Args(std::string command, std::vector<std::string> more) {
  std::vector<std::string> args{std::move(command)};
  args.insert(args.end(), kPipe.begin(), kPipe.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Length and discharge stay empty for a rating, which takes its discharges from the range instead;
// LocateJump needs both.
MemoryForm PipeForm(const char* length = "", const char* q = "") {
  MemoryForm form;
  SelectChannelType(form, 2);
  form.setBoxText(Box::XL, length);
  form.setBoxText(Box::Q, q);
  form.setBoxText(Box::D, "3");
  form.setBoxText(Box::RN, "0.013");
  form.setBoxText(Box::SO, "0.001");
  return form;
}

TEST(CliRating, JsonRowsAreTheEnginesRows) {
  // Twelve steps of (80 - 2) / 12 = 6.5 cfs, both ends included, give 13 rows. The range goes far
  // enough to pass the pipe's capacity, so rows with and without a message are compared.
  const Outcome o = RunCli(Args("rating", {"--from", "2", "--to", "80", "--steps", "12", "--format", "json"}));
  EXPECT_EQ(o.status, 0) << o.err;
  const json j = json::parse(o.out);
  EXPECT_EQ(j["units"], "english");
  EXPECT_EQ(j["shape"], "circular");
  // The inputs come back as the texts that were typed, not as numbers.
  EXPECT_EQ(j["inputs"]["from"], "2");
  EXPECT_EQ(j["inputs"]["steps"], "12");
  EXPECT_EQ(j["inputs"]["width"], "3");
  EXPECT_TRUE(j["messages"].empty());
  const RatingOutcome engine = ComputeRating(PipeForm(), "2", "80", "12");
  // Stops the test on a mismatch, because the loop indexes the constant JSON array, where an index
  // past the end is undefined.
  ASSERT_EQ(j["rows"].size(), engine.curve.rows.size());
  // The order must be that of RatingRow::depths, since the loop pairs both by index.
  const char* keys[] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea"};
  for (std::size_t i = 0; i < engine.curve.rows.size(); ++i) {
    const RatingRow& row = engine.curve.rows[i];
    const json& r = j["rows"][i];
    EXPECT_EQ(r["discharge"], row.discharge);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r[keys[k]], row.depths[k]);
    EXPECT_EQ(r["normalVelocity"], row.normalVelocity);
    EXPECT_EQ(r["froude"], row.froude);
    // A row without a note has null here, not an empty text.
    EXPECT_EQ(r["message"], row.note ? json(row.note->title) : json(nullptr));
  }
  EXPECT_EQ(j["rows"].back()["normalDepth"], "3.00");  // beyond the pipe's capacity
  EXPECT_EQ(j["rows"].back()["message"], "Beyond Full-Flow Capacity");
}

TEST(CliRating, TextCsvAndFile) {
  const Outcome text = RunCli(Args("rating", {"--from", "2", "--to", "20", "--steps", "3"}));
  EXPECT_EQ(text.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(text.out.rfind("CIRCULAR CHANNEL\nEnglish Units\n", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("Critical Depth"), std::string::npos);
  const Outcome csv = RunCli(Args("rating", {"--from", "2", "--to", "20", "--steps", "3", "--format", "csv"}));
  const RatingOutcome engine = ComputeRating(PipeForm(), "2", "20", "3");
  // The command ends its lines with a bare \n, while the rating window's export uses \r\n.
  EXPECT_EQ(csv.out, RatingTable(engine.curve, ',', "\n", true));
  // A heading and four rows: three steps have four ends.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 5);

  const std::string path = ::testing::TempDir() + "rating.csv";
  // A file left by an earlier run must not pass for this one's.
  std::remove(path.c_str());
  const Outcome file = RunCli(Args("rating", {"--from", "2", "--to", "20", "--steps", "3", "--format", "csv", "-o", path}));
  EXPECT_EQ(file.status, 0);
  EXPECT_TRUE(file.out.empty());
  // Binary mode keeps line ends untouched, so the file is compared byte for byte with what went to
  // standard output.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv.out);
}

TEST(CliRating, MessagesAndExitStatus) {
  // Refused ranges and channels: exit 1, the message in the JSON or on stderr.
  struct Case {
    std::vector<std::string> args;
    const char* title;
  } cases[] = {
      {Args("rating", {"--from", "20", "--to", "2", "--steps", "3", "--format", "json"}), "Rating Curve Error"},
      {Args("rating", {"--from", "2", "--to", "20", "--steps", "5000", "--format", "json"}), "Rating Curve Error"},
      {Args("rating", {"--from", "2", "--to", "20", "--format", "json"}), "Rating Curve Error"},
      {{"rating", "--shape", "circular", "--n", "0.013", "--slope", "0.001", "--from", "1", "--to", "2", "--steps", "1",
        "--format", "json"},
       "Insufficient Input Data"},
  };
  // In order: a descending range, 5000 steps, no steps at all, and a pipe without its width.
  for (const Case& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, 1);
    const json j = json::parse(o.out);
    ASSERT_EQ(j["messages"].size(), 1u) << o.out;
    EXPECT_EQ(j["messages"][0]["title"], c.title);
    EXPECT_TRUE(j["rows"].empty());
  }
  const Outcome text = RunCli(Args("rating", {"--from", "20", "--to", "2", "--steps", "3"}));
  EXPECT_EQ(text.status, 1);
  // The blank before the line break is part of the message.
  EXPECT_NE(text.err.find("Rating Curve Error\nFrom and To must be discharges greater than zero, \nwith From"),
            std::string::npos)
      << text.err;
  // Usage errors: exit 2.
  EXPECT_EQ(RunCli(Args("rating", {"--from", "2", "--to", "20", "--steps", "3", "--format", "pdf"})).status, 2);
  EXPECT_EQ(RunCli({"rating", "--shape", "oval", "--from", "2", "--to", "20", "--steps", "3"}).status, 2);
}

TEST(CliJump, JsonMatchesTheEngine) {
  const Outcome o = RunCli(Args("jump", {"--length", "200", "--discharge", "20", "--upstream", "0.6", "--downstream",
                                         "2.3", "--format", "json"}));
  EXPECT_EQ(o.status, 0) << o.err;
  const json j = json::parse(o.out);
  const JumpResult engine = LocateJump(PipeForm("200", "20"), "0.6", "2.3");
  // The checks below dereference the jump, so the test has to stop without one.
  ASSERT_TRUE(engine.jump);
  EXPECT_EQ(j["outcome"], "jump");
  EXPECT_EQ(j["jump"]["station"], FormatFixed2(engine.jump->station));
  EXPECT_EQ(j["jump"]["depthBefore"], FormatFixed2(engine.jump->depthBefore));
  EXPECT_EQ(j["jump"]["depthAfter"], FormatFixed2(engine.jump->depthAfter));
  EXPECT_EQ(j["jump"]["froudeBefore"], FormatFixed2(engine.jump->froudeBefore));
  EXPECT_EQ(j["jump"]["energyLoss"], FormatFixed2(engine.jump->energyLoss));
  EXPECT_EQ(j["jump"]["length"], FormatFixed2(engine.jump->length));
  EXPECT_TRUE(j["messages"].empty());
  // json sorts the keys of an object, so the output is parsed again as ordered_json, which keeps
  // them as written.
  const std::vector<std::string> keys = {"outcome", "jump", "messages"};
  const auto ordered = nlohmann::ordered_json::parse(o.out);
  auto it = ordered.begin();
  for (const std::string& k : keys) EXPECT_EQ((it++).key(), k);
}

TEST(CliJump, OutcomesRefusalsAndText) {
  // A tailwater that drowns the gate: no jump.
  const Outcome drowned = RunCli(Args("jump", {"--length", "200", "--discharge", "20", "--upstream", "1.3",
                                               "--downstream", "2.99", "--format", "json"}));
  // Drowned is an answer, not a refusal, hence status 0.
  EXPECT_EQ(drowned.status, 0);
  EXPECT_EQ(json::parse(drowned.out)["outcome"], "drowned");
  EXPECT_TRUE(json::parse(drowned.out)["jump"].is_null());
  // Depths on the wrong side of critical: exit 1, both depths in the message.
  const Outcome refused = RunCli(Args("jump", {"--length", "200", "--discharge", "20", "--upstream", "2",
                                               "--downstream", "2.3", "--format", "json"}));
  EXPECT_EQ(refused.status, 1);
  const json r = json::parse(refused.out);
  EXPECT_EQ(r["messages"][0]["title"], "Upstream Depth Error");
  // The JSON keeps the \r that separates the lines inside a message. The upstream depth of 2.00 is
  // refused because it lies above the critical 1.43.
  EXPECT_NE(r["messages"][0]["text"].get<std::string>().find("Upstream depth = 2.00 ft\rCritical depth = 1.43 ft"),
            std::string::npos);
  const Outcome text = RunCli(Args("jump", {"--length", "200", "--discharge", "20", "--upstream", "0.6",
                                            "--downstream", "2.3"}));
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("  Outcome: jump\n  Station = "), std::string::npos) << text.out;
  const Outcome missing = RunCli(Args("jump", {"--discharge", "20", "--upstream", "0.6", "--downstream", "2.3"}));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Insufficient Input Data"), std::string::npos);
  // Length, discharge and depths are missing too, but the unknown format decides: 2, not the 1 of
  // missing data.
  EXPECT_EQ(RunCli(Args("jump", {"--format", "csv"})).status, 2);
}

}  // namespace
}  // namespace corvane
