// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program as a user of the terminal sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"
#include "cli/batch.h"
#include "form/commands.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "outputs/profileformats.h"
#include "tests/support/cli.h"

namespace {

using corvane::testing::Outcome;
using corvane::testing::RunCli;

using nlohmann::json;

// Parsing throws on malformed JSON, so output that is not one whole document fails the calling
// test. This json type sorts its keys; tests about key order parse with ordered_json instead.
json Json(const Outcome& o) { return json::parse(o.out); }

// Tests edit copies of this list by position: index 4 is the length, index 6 the discharge and the
// last element the format. Keep those places when adding options, or append them in the test
// itself.
const std::vector<std::string> kWorked = {"compute", "--shape", "trapezoidal", "--length", "500",
                                          "--discharge", "500", "--width", "10", "--n", "0.013",
                                          "--slope", "0.001", "--side", "2", "--format", "json"};

// The values are read as strings because the program writes them as formatted texts. No control
// depth is given, yet inputs.control comes back as 3.38, the depth computed for it. Column 6 of a
// row is the F+M column of the CSV heading.
TEST(Cli, WorkedExampleAsJson) {
  Outcome o = RunCli(kWorked);
  ASSERT_EQ(o.status, 0) << o.err;
  json j = Json(o);
  EXPECT_EQ(j["units"].get<std::string>(), "english");
  EXPECT_EQ(j["shape"].get<std::string>(), "trapezoidal");
  EXPECT_EQ(j["title"].get<std::string>(), "TRAPEZOIDAL CHANNEL");
  EXPECT_EQ(j["inputs"]["control"].get<std::string>(), "3.38");
  EXPECT_EQ(j["results"]["normalDepth"].get<std::string>(), "4.04");
  EXPECT_EQ(j["results"]["control"].get<std::string>(), "downstream");
  json rows = j["rows"];
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[1][0].get<std::string>(), "1.07");
  EXPECT_EQ(rows[13][6].get<std::string>(), "228.62");
  EXPECT_TRUE(j["messages"].empty());
}

TEST(Cli, MessagesAndExitStatus) {
  // No shape: the grid is cleared and the channel-type message is the one box shown.
  Outcome none = RunCli({"compute", "--length", "500", "--discharge", "500", "--width", "10", "--n", "0.013",
                      "--slope", "0.001", "--format", "json"});
  EXPECT_EQ(none.status, 1);
  json j = Json(none);
  EXPECT_TRUE(j["shape"].is_null());
  EXPECT_EQ(j["title"].get<std::string>(), "CHOOSE A CHANNEL TYPE");
  json msgs = j["messages"];
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["title"].get<std::string>(), "Channel Type Unknown");
  EXPECT_EQ(msgs[0]["icon"].get<std::string>(), "exclamation");

  // A rejected box text empties the box, exactly as typing it would.
  std::vector<std::string> bad = kWorked;
  bad[4] = "50O";
  Outcome rejected = RunCli(bad);
  EXPECT_EQ(rejected.status, 1);
  json rm = Json(rejected)["messages"];
  ASSERT_EQ(rm.size(), 2u);
  EXPECT_EQ(rm[0]["title"].get<std::string>(), "Input Error");
  EXPECT_EQ(rm[1]["title"].get<std::string>(), "Insufficient Input Data");
  EXPECT_EQ(rm[1]["text"].get<std::string>(),
            "All values for channel geometry must be entered \rbefore calculating a water-surface profile.");
  EXPECT_EQ(Json(rejected)["inputs"]["length"].get<std::string>(), "");

  // A number beyond the float range (1e39 and up) gets its box's own message.
  const std::pair<const char*, const char*> tooLarge[] = {
      {"--length", "Channel Length Error\nThe channel length is too large to be computed."},
      {"--discharge", "Discharge Error\nThe discharge is too large to be computed."},
      {"--width", "Width Error\nThe width is too large to be computed."},
      {"--n", "Manning's N Error\nManning's N is too large to be computed."},
      {"--slope", "Slope Error\nThe invert slope is too large to be computed."},
      {"--control", "Control Depth Error\nThe control depth is too large to be computed."},
      {"--side", "Side Slope Error\nThe side slope is too large to be computed."},
  };
  for (const auto& [option, message] : tooLarge) {
    for (const std::string& number : {"1" + std::string(39, '0'), "-1" + std::string(400, '0')}) {
      std::vector<std::string> huge = kWorked;
      huge.insert(huge.end(), {option, number});
      json hm = Json(RunCli(huge))["messages"];
      ASSERT_EQ(hm.size(), 1u) << option;
      EXPECT_EQ(hm[0]["title"].get<std::string>() + "\n" + hm[0]["text"].get<std::string>(), message);
    }
  }
  // And so do the rating curve's and the jump's boxes.
  const std::string big = "1" + std::string(39, '0');
  const std::pair<std::vector<std::string>, const char*> analyses[] = {
      {{"rating", "--from", big, "--to", big + "0"}, "From is too large a discharge to be computed."},
      {{"rating", "--from", "2", "--to", big}, "To is too large a discharge to be computed."},
      {{"jump", "--upstream", big, "--downstream", "3.2"}, "The upstream depth is too large to be computed."},
      {{"jump", "--upstream", "0.8", "--downstream", big}, "The downstream depth is too large to be computed."},
  };
  for (auto [args, text] : analyses) {
    args.insert(args.end(), {"--shape", "trapezoidal", "--width", "10", "--n", "0.013", "--slope", "0.001", "--side",
                             "0", "--format", "json"});
    if (args[0] == "rating") args.insert(args.end(), {"--steps", "2"});
    else args.insert(args.end(), {"--length", "500", "--discharge", "200"});
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.status, 1) << o.err;
    ASSERT_EQ(Json(o)["messages"].size(), 1u) << o.out << o.err;
    EXPECT_EQ(Json(o)["messages"][0]["text"].get<std::string>(), text);
  }
  std::vector<std::string> circular = kWorked;
  circular.insert(circular.end(), {"--shape", "circular", "--width", "1" + std::string(39, '0')});
  EXPECT_EQ(Json(RunCli(circular))["messages"][0]["title"].get<std::string>(), "Diameter Error");

  // Other formats put the messages on stderr.
  std::vector<std::string> text = bad;
  text.back() = "text";
  Outcome t = RunCli(text);
  EXPECT_EQ(t.status, 1);
  EXPECT_NE(t.err.find("Input Error\nOnly numbers can be used in this field."), std::string::npos);
}

// Manning's discharge at the normal depth y, with the program's stored exponents, for a circle of
// diameter D with walls of height h between its halves; its largest value over the upper half of
// the section is the full-flow capacity.
double CapacityByManning(double D, double h, double n, double S0) {
  const double r = D / 2;
  const auto circle = [&](double y, double& A, double& P) {
    const double theta = 2 * std::acos(1 - y / r);
    A = r * r / 2 * (theta - std::sin(theta));
    P = r * theta;
  };
  double best = 0;
  for (int i = 0; i <= 200000; ++i) {
    const double y = (D + h) * (0.5 + 0.5 * i / 200000.0);
    double A, P;
    if (y <= r) circle(y, A, P);
    else if (y <= r + h) A = M_PI * r * r / 2 + D * (y - r), P = M_PI * r + 2 * (y - r);
    else circle(y - h, A, P), A += D * h, P += 2 * h;
    best = std::max(best, 1.486 / n * std::sqrt(S0) * std::pow(A, 3.333 / 2) / std::pow(P, 1.333 / 2));
  }
  return best;
}

// A conduit given more than it carries flowing free: the letter's crown as normal depth and its
// profile, beside the message that gives the capacity; a discharge it carries gets none.
TEST(Cli, BeyondTheFullFlowCapacityTheMessageGivesIt) {
  struct Case {
    std::vector<std::string> args;
    double D, h, n, S0;
    bool beyond;
  };
  const std::vector<std::string> pipe = {"compute", "--shape", "circular", "--length", "500", "--width", "3",
                                         "--n", "0.013", "--slope", "0.001", "--format", "json"};
  const std::vector<std::string> elongated = {"compute", "--shape", "elongated", "--length", "126.89", "--width",
                                              "5.67", "--n", "0.035", "--slope", "0.00041", "--side", "7.77",
                                              "--format", "json"};
  const auto with = [](std::vector<std::string> args, const char* q) {
    args.insert(args.end(), {"--discharge", q});
    return args;
  };
  const Case cases[] = {{with(pipe, "50"), 3, 0, 0.013, 0.001, true},
                        {with(pipe, "22.5"), 3, 0, 0.013, 0.001, false},
                        {with(elongated, "90"), 5.67, 7.77, 0.035, 0.00041, false},
                        {with(elongated, "110"), 5.67, 7.77, 0.035, 0.00041, true}};
  for (const Case& c : cases) {
    const Outcome o = RunCli(c.args);
    const json j = Json(o);
    SCOPED_TRACE(c.args[2] + " " + c.args.back());
    EXPECT_EQ(o.status, c.beyond ? 1 : 0);
    if (!c.beyond) {
      EXPECT_FALSE(j["rows"].empty());
      EXPECT_TRUE(j["messages"].empty());
      continue;
    }
    char capacity[32];
    std::snprintf(capacity, sizeof capacity, "%.2f cfs", CapacityByManning(c.D, c.h, c.n, c.S0));
    const std::string lead = "The discharge exceeds the full-flow capacity of the conduit, " + std::string(capacity) +
                             ": \rit flows full, under pressure.";
    ASSERT_FALSE(j["messages"].empty());
    const json& m = j["messages"].back();
    EXPECT_EQ(m["title"].get<std::string>(), "Beyond Full-Flow Capacity");
    if (c.h == 0) {
      // The crown as the letter's normal depth, with its profile.
      char crown[32];
      std::snprintf(crown, sizeof crown, "%.2f", c.D);
      EXPECT_EQ(j["results"]["normalDepth"].get<std::string>(), crown);
      EXPECT_FALSE(j["rows"].empty());
      EXPECT_EQ(j["messages"].size(), 1u);
      EXPECT_EQ(m["text"].get<std::string>(),
                lead + "\r\rThe normal depth shown is its crown, and the profile is traced as open-channel flow.");
    } else {
      // An elongated section's search fails at its crown: the geometry message, then the capacity.
      EXPECT_EQ(j["messages"].size(), 2u);
      EXPECT_EQ(j["messages"][0]["title"].get<std::string>(), "Invalid Channel Geometry");
      EXPECT_EQ(m["text"].get<std::string>(), lead);
    }
  }
  // The issue's pipe: 22.69 cfs.
  EXPECT_NE(Json(RunCli(cases[0].args))["messages"][0]["text"].get<std::string>().find("22.69 cfs"), std::string::npos);

  // A box carries most just below its crown, wetting its floor and walls: b H and b + 2 H there.
  const double b = 4, H = 3;
  char box[32];
  std::snprintf(box, sizeof box, "%.2f cfs",
                1.486 / 0.013 * std::sqrt(0.001) * std::pow(b * H, 3.333 / 2) / std::pow(b + 2 * H, 1.333 / 2));
  const Outcome o = RunCli({"compute", "--shape", "box", "--length", "500", "--discharge", "60", "--width", "4",
                            "--side", "3", "--n", "0.013", "--slope", "0.001", "--format", "json"});
  EXPECT_EQ(o.status, 1);
  const json boxMessages = Json(o)["messages"];
  ASSERT_EQ(boxMessages.size(), 1u);
  EXPECT_NE(boxMessages[0]["text"].get<std::string>().find(std::string("conduit, ") + box + ":"), std::string::npos);
}

// A discharge below the smallest normal float has lost its digits: one message naming it, not a
// geometry failure of every depth search (in the window's arithmetic it would compute nothing).
TEST(Cli, DischargeBelowTheFloatRangeIsNamed) {
  const std::string tiny = "0." + std::string(40, '0') + "1";  // 1e-41
  const std::string vanishing = "0." + std::string(60, '0') + "1";  // 0 as a float
  // The two texts differ as floats: 1e-41 survives as a subnormal, 1e-61 becomes zero. Both must
  // end in the same message, so a check for zero alone would not do.
  for (const std::string& q : {tiny, vanishing}) {
    std::vector<std::string> args = kWorked;
    // These options follow the ones already in the list, and the expected message concerns the
    // second discharge, so the later of two equal options must win.
    args.insert(args.end(), {"--discharge", q, "--format", "json"});
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.status, 1);
    const json messages = Json(o)["messages"];
    ASSERT_EQ(messages.size(), 1u) << o.out;
    EXPECT_EQ(messages[0]["title"].get<std::string>(), "Discharge Error");
    EXPECT_EQ(messages[0]["text"].get<std::string>(), "The discharge is too small to be computed.");
  }
  // A rating takes its discharges from a range, so the message names From instead. To and the step
  // count are valid, which keeps it the only message.
  const Outcome rating = RunCli({"rating", "--shape", "circular", "--width", "3", "--n", "0.013", "--slope", "0.001",
                                 "--from", tiny, "--to", "2", "--steps", "2", "--format", "json"});
  EXPECT_EQ(rating.status, 1);
  const json r = Json(rating);
  EXPECT_TRUE(r["rows"].empty()) << rating.out;
  ASSERT_EQ(r["messages"].size(), 1u);
  EXPECT_EQ(r["messages"][0]["text"].get<std::string>(), "From is too small a discharge to be computed.");
}

// A negative value ends with the message naming its box and no row; a negative slope computes.
TEST(Cli, NegativeValuesAreRefusedBeforeComputing) {
  // A null title marks the one option whose negative value must compute.
  struct Case {
    const char* option;
    const char* title;
  } cases[] = {{"--length", "Channel Length Error"}, {"--discharge", "Discharge Error"},
               {"--width", "Width Error"},           {"--n", "Manning's N Error"},
               {"--control", "Control Depth Error"}, {"--slope", nullptr}};
  for (const Case& c : cases) {
    std::vector<std::string> args = kWorked;
    // The worked example has no control option, so an empty one is added to let the search below
    // find each option in the table.
    args.insert(args.end(), {"--control", ""});
    const auto at = std::find(args.begin(), args.end(), c.option) - args.begin();
    // Puts a minus before the value and a 1 after it: a length of 500 becomes -5001 and a slope of
    // 0.001 becomes -0.0011. The added digit matters for the empty control depth, which becomes -1
    // and not a lone minus sign.
    args[static_cast<std::size_t>(at) + 1] = std::string("-") + args[static_cast<std::size_t>(at) + 1] + "1";
    const Outcome o = RunCli(args);
    const json j = Json(o);
    // With a negative slope the run succeeds, but there is no normal depth, and its text is four
    // dashes.
    if (!c.title) {
      EXPECT_EQ(o.status, 0) << o.out;
      EXPECT_EQ(j["results"]["normalDepth"].get<std::string>(), "----");
      continue;
    }
    EXPECT_EQ(o.status, 1) << c.option;
    ASSERT_EQ(j["messages"].size(), 1u) << c.option;
    EXPECT_EQ(j["messages"][0]["title"].get<std::string>(), c.title);
    EXPECT_TRUE(j["rows"].empty()) << c.option;
  }
}

// The box by name on every command: compute with its depths (hand values in the engine's tests),
// its file, its refusals and the crown's failure, a batch line, the rating curve past its capacity
// and a jump, where the conjugate depth follows from the Froude number before it.
TEST(Cli, BoxOnEveryCommand) {
  const std::vector<std::string> box = {"--shape", "box", "--length", "300", "--discharge", "30", "--width", "4",
                                        "--n", "0.013", "--slope", "0.001"};
  const auto compute = [&](std::vector<std::string> more, const char* format = "json") {
    std::vector<std::string> args = {"compute"};
    args.insert(args.end(), box.begin(), box.end());
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--format", format});
    return RunCli(args);
  };
  const Outcome o = compute({"--side", "3"});
  ASSERT_EQ(o.status, 0) << o.out;
  const json j = Json(o);
  EXPECT_EQ(j["title"].get<std::string>(), "BOX CULVERT");
  EXPECT_EQ(j["results"]["normalDepth"].get<std::string>(), "2.06");
  EXPECT_EQ(j["results"]["criticalDepth"].get<std::string>(), "1.20");
  EXPECT_EQ(j["analysis"]["profileType"].get<std::string>(), "M2");
  EXPECT_EQ(compute({"--side", "3"}, "flo").out.rfind("BOX CULVERT\r\n", 0), 0u);
  EXPECT_NE(compute({"--side", "3"}, "text").out.find("Rise, ft         3"), std::string::npos);

  const auto refusal = [&](std::vector<std::string> more) {
    const Outcome r = compute(std::move(more));
    EXPECT_EQ(r.status, 1);
    const json m = Json(r)["messages"];
    return m.empty() ? std::string() : m[0]["title"].get<std::string>();
  };
  EXPECT_EQ(refusal({"--side", "-3"}), "Rise Error");
  EXPECT_EQ(refusal({"--side", "0"}), "Insufficient Input Data");
  EXPECT_EQ(refusal({}), "Insufficient Input Data");
  EXPECT_EQ(refusal({"--side", "3", "--control", "3.5"}), "Invalid Channel Geometry");
  std::vector<std::string> negativeSpan = box;
  negativeSpan[7] = "-4";
  negativeSpan.insert(negativeSpan.begin(), "compute");
  negativeSpan.insert(negativeSpan.end(), {"--side", "3", "--format", "json"});
  EXPECT_EQ(Json(RunCli(negativeSpan))["messages"][0]["title"].get<std::string>(), "Span Error");

  std::istringstream in("{\"shape\":\"box\",\"length\":300,\"discharge\":30,\"width\":4,\"n\":0.013,"
                        "\"slope\":0.001,\"side\":3}\n");
  std::ostringstream out;
  EXPECT_EQ(corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines), 0);
  EXPECT_EQ(json::parse(out.str())["rows"], j["rows"]);

  const json rating = Json(RunCli({"rating", "--shape", "box", "--width", "4", "--n", "0.013", "--slope", "0.001",
                                   "--side", "3", "--from", "30", "--to", "60", "--steps", "1", "--format", "json"}));
  EXPECT_EQ(rating["rows"][0]["normalDepth"], j["results"]["normalDepth"]);
  EXPECT_TRUE(rating["rows"][0]["message"].is_null());
  EXPECT_EQ(rating["rows"][1]["normalDepth"].get<std::string>(), "3.00");
  EXPECT_EQ(rating["rows"][1]["message"].get<std::string>(), "Beyond Full-Flow Capacity");

  const json jump = Json(RunCli({"jump", "--shape", "box", "--length", "300", "--discharge", "30", "--width", "4",
                                 "--n", "0.013", "--slope", "0.001", "--side", "3", "--upstream", "0.6",
                                 "--downstream", "1.9", "--format", "json"}));
  ASSERT_EQ(jump["outcome"].get<std::string>(), "jump");
  const double y1 = std::stod(jump["jump"]["depthBefore"].get<std::string>());
  const double fr = std::stod(jump["jump"]["froudeBefore"].get<std::string>());
  EXPECT_NEAR(fr, 30 / (4 * y1) / std::sqrt(32.2 * y1), 0.03);
  EXPECT_NEAR(std::stod(jump["jump"]["depthAfter"].get<std::string>()),
              y1 / 2 * (std::sqrt(1 + 8 * fr * fr) - 1), 0.03);
}

TEST(Cli, UsageErrors) {
  // Each list breaks one rule of the command line: no command, an unknown one, an unknown value or
  // option, a missing value, a stray file, or an option that does not go with opening a file.
  // Status 2 sets these apart from status 1, which reports trouble with the case itself.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"compute", "--shape", "hexagonal"}, {"compute", "--format", "xml"},
           {"compute", "--units", "imperial"}, {"compute", "--bogus"}, {"compute", "--length"},
           {"compute", "extra"}, {"compute", "--title", "a\nb"}, {"batch", "--jobs", "0", "-"},
           {"batch", "--jobs", "many", "-"}, {"open", "x.flo", "--shape", "circular"}}) {
    Outcome o = RunCli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
  // The first line says what was wrong.
  const std::pair<std::vector<std::string>, std::string> reasons[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"compute", "extra"}, "compute takes no file"},
      {{"compute", "--bogus", "1"}, "unknown option '--bogus'"},
      {{"open"}, "open takes one FILE"},
      {{"open", "a.flo", "b.flo"}, "open takes one FILE"},
      {{"batch"}, "batch takes one FILE, or - for standard input"},
      {{"compute", "--shape", "hexagonal"}, "unknown shape 'hexagonal'"},
      {{"batch", "--jobs", "0x10", "-"}, "--jobs takes 1 to 1024"},
      {{"batch", "--jobs", "1e1", "-"}, "--jobs takes 1 to 1024"},
      {{"batch", "--jobs", "4.0", "-"}, "--jobs takes 1 to 1024"},
      {{"batch", "--jobs", "0", "-"}, "--jobs takes 1 to 1024"},
      {{"batch", "--jobs", "1025", "-"}, "--jobs takes 1 to 1024"},
  };
  // Only the text up to the first newline is compared, since the usage text follows it. The --jobs
  // entries pin plain decimal digits within 1 to 1024: 4.0 is refused although it is a whole
  // number, and 1025 is the first value too large.
  for (const auto& [args, reason] : reasons) {
    const std::string err = RunCli(args).err;
    EXPECT_EQ(err.substr(0, err.find('\n')), "corvane-cli: " + reason);
  }
}

// Whatever the user typed or a file held reaches the terminal, a CSV or a JSON text with its
// controls escaped (C0, DEL, C1): no OSC 52 clipboard write, no C1 CSI.
TEST(Cli, ControlsAreEscapedInEveryChannel) {
  const std::string controls = "\x1b]52;c;aGk=\x07\x7f\xc2\x9b" "2J";
  const std::string escaped = "\\u001b]52;c;aGk=\\u0007\\u007f\\u009b2J";
  const auto raw = [](const std::string& s) {
    return s.find_first_of("\x1b\x07\x7f") != std::string::npos || s.find("\xc2\x9b") != std::string::npos;
  };
  std::vector<std::string> title = kWorked;
  title.insert(title.end(), {"--title", "\xce\xa9" + controls});  // refused: not Windows-1252
  const std::vector<std::string> stderrCases[] = {
      {"x" + controls},
      {"compute", "--x" + controls},
      {"compute", "--format", controls},
      {"compute", "--shape", controls},
      {"compute", "--units", controls},
      title,
      {"open", "/no-such-folder/" + controls + ".flo"},
      {"batch", "/no-such-folder/" + controls + ".csv"},
  };
  for (const std::vector<std::string>& args : stderrCases) {
    const Outcome o = RunCli(args);
    EXPECT_FALSE(raw(o.err)) << o.err;
    EXPECT_NE(o.err.find(escaped), std::string::npos) << o.err;
  }

  // A title of Windows-1252 characters with C0 controls computes; its CSV field is escaped.
  std::istringstream csv("shape,length,discharge,width,n,slope,side,title\n"
                         "trapezoidal,500,500,10,0.013,0.001,2,\x1b]52;c;aGk=\x07\n"
                         "oval\x1b[2J,500,500,10,0.013,0.001,2,x\n");
  std::ostringstream csvOut;
  corvane::cli::RunBatch(csv, csvOut, corvane::cli::BatchFormat::Csv);
  EXPECT_FALSE(raw(csvOut.str())) << csvOut.str();
  EXPECT_NE(csvOut.str().find(",\\u001b]52;c;aGk=\\u0007,"), std::string::npos) << csvOut.str();
  EXPECT_NE(csvOut.str().find("unknown shape 'oval\\u001b[2J'"), std::string::npos) << csvOut.str();

  // JSON escapes C1 and DEL as well as C0.
  std::istringstream jsonl("{\"sh\x7f\xc2\x9bpe\":1}\n");
  std::ostringstream jsonOut;
  corvane::cli::RunBatch(jsonl, jsonOut, corvane::cli::BatchFormat::JsonLines);
  EXPECT_EQ(jsonOut.str(), "{\"line\":1,\"error\":\"unknown option 'sh\\u007f\\u009bpe'\"}\n");
  EXPECT_EQ(json::parse(jsonOut.str())["error"].get<std::string>(), "unknown option 'sh\x7f\xc2\x9bpe'");
}

// The call scripts make most is computed without CLI11 or a stream: it gives what Run gives, and
// it is taken only when it is that call, every other going to Run.
TEST(Cli, QuickComputeIsRunsCompute) {
  const auto with = [](std::vector<std::string> more, std::vector<std::string> args = kWorked) {
    args.resize(args.size() - 2);  // the worked example without its --format json
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<std::vector<std::string>> quick = {
      kWorked, with({}), with({"--format", "text"}), with({"--format", "csv"}), with({"--format", "table-csv"}),
      with({"--units", "si", "--title", "MY CHANNEL \xc3\x98", "--control", "3"}),
      with({"--format", "json"}, {"compute", "--length", "500", "--discharge", "500", "--width", "10", "x", "y"}),
      {"compute", "--format", "json"},                                                   // messages, in the JSON
      {"compute", "--shape", "circular", "--length", "100", "--discharge", "900", "--width", "2", "--n", "0.013",
       "--slope", "0.01", "--format", "json"},                                           // beyond the pipe's capacity
      {"compute", "--shape", "box", "--length", "300", "--discharge", "40", "--width", "4", "--n", "0.013",
       "--slope", "0.001", "--side", "3", "--format", "csv"}};
  const std::vector<std::vector<std::string>> others = {
      {"compute"}, {}, {"--format", "json", "compute"}, with({"--slope", "-0.001"}), with({"--title", "compute"}),
      with({"--title", "++"}), with({"--title", ""}), with({"--format", "flo"}), with({"--format", "pdf"}),
      with({"--format", "long-section-svg"}), with({"--format", "xml"}), with({"--length=500"}),
      with({"-length", "500"}), with({"--length", "600"}), with({"--help", "x"}), with({"--version", "x"}),
      with({"--format"}), with({"-o", "x.json"}), with({"--shape", "oval"}), with({"--units", "metric"}),
      with({"--title", "\xce\xa9"}), with({"--upstream", "1"}), with({"--input", "x"}),
      {"compute", "--length", "500", "--format", "text"},                                // a message on stderr
      {"open", "--format", "json"}, {"rating", "--shape", "box"}};
  const auto quickOf = [](const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return corvane::cli::QuickCompute(argv);
  };
  for (const auto& args : quick) {
    const std::optional<corvane::cli::QuickOutcome> got = quickOf(args);
    ASSERT_TRUE(got) << ::testing::PrintToString(args);
    const Outcome run = RunCli(args);
    EXPECT_EQ(got->status, run.status) << ::testing::PrintToString(args);
    EXPECT_EQ(got->out, run.out) << ::testing::PrintToString(args);
    EXPECT_EQ(run.err, "") << ::testing::PrintToString(args);
  }
  for (const auto& args : others) EXPECT_FALSE(quickOf(args)) << ::testing::PrintToString(args);

  // Lines of option and value pairs drawn at random, now and then a word either parser might
  // stumble on: whatever is taken gives Run's.
  const std::vector<std::string> names = {"--shape", "--units", "--length", "--discharge", "--width", "--n",
                                          "--slope", "--side", "--control", "--title", "--format"};
  const std::vector<std::string> odd = {"--x", "-n", "--n=2", "-h", "--", "--o", "-1", "++", "compute", "", "--help"};
  const auto valuesOf = [](const std::string& name) -> std::vector<std::string> {
    if (name == "--format") return {"json", "csv", "text", "table-csv", "flo"};
    if (name == "--units") return {"si", "english"};
    if (name == "--shape") return {"trapezoidal", "circular", "ushaped", "elongated", "box"};
    return {"500", "10", "0.013", "0.001", "2", "0", "1e39", "0x10", "+5", "a b", "4"};
  };
  std::mt19937 random(31);
  const auto any = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const auto oddOne = [&] { return std::uniform_int_distribution<int>(0, 49)(random) == 0; };
  int taken = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> args = {"compute"};
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (int n = std::uniform_int_distribution<int>(0, 10)(random); n > 0; --n) {
      const std::string& name = oddOne() ? shuffled[0] : shuffled[static_cast<std::size_t>(n)];  // or twice
      args.push_back(oddOne() ? any(odd) : name);
      args.push_back(oddOne() ? any(odd) : any(valuesOf(name)));
    }
    const std::optional<corvane::cli::QuickOutcome> got = quickOf(args);
    if (!got) continue;
    ++taken;
    const Outcome run = RunCli(args);
    ASSERT_EQ(got->status, run.status) << ::testing::PrintToString(args);
    ASSERT_EQ(got->out, run.out) << ::testing::PrintToString(args);
    ASSERT_EQ(run.err, "") << ::testing::PrintToString(args);
  }
  EXPECT_GT(taken, 100);  // the draw reaches the quick path, not only its refusals
}

// The profile's JSON is written as it is made: the same values as a document of the form's own
// texts, in valid UTF-8 with no raw DEL or C1, compact and pretty alike, for awkward texts too.
TEST(Cli, ProfileJsonHoldsTheFormsTexts) {
  const auto form = [](int type, std::vector<std::string> boxes, std::string title, bool compute) {
    auto f = std::make_unique<corvane::MemoryForm>();
    if (type) corvane::SelectChannelType(*f, type);
    for (std::size_t i = 0; i < boxes.size(); ++i) f->setBoxText(corvane::kAllBoxes[i], boxes[i]);
    if (!title.empty()) f->setTitle(title);
    if (compute) corvane::ComputeProfile(*f);
    return f;
  };
  const std::string awkward = "q\"b\\s\x01\x1b[2J\x7f\xc2\x9b\xc3\x98\xff\xfe end";
  std::vector<std::unique_ptr<corvane::MemoryForm>> forms;
  forms.push_back(form(1, {"500", "500", "10", "0.013", "0.001", "", "2"}, "", true));
  forms.push_back(form(0, {"500", "500", "10", "0.013", "0.001"}, "", true));         // a message, no shape
  forms.push_back(form(2, {"100", "5", "2", "0.013", "0.01"}, awkward, true));        // S2 from upstream
  forms.push_back(form(3, {awkward, "", "", "", "", awkward, awkward}, awkward, false));  // no profile
  forms.push_back(form(5, {"300", "40", "4", "0.013", "0.001", "", "3"}, "", true));
  for (const auto& f : forms) {
    json expected = json::object();
    expected["units"] = corvane::outputs::UnitsName(*f);
    const std::string shape = corvane::outputs::ShapeName(*f);
    expected["shape"] = shape.empty() ? json(nullptr) : json(shape);
    expected["title"] = f->title();
    const char* inputs[] = {"length", "discharge", "width", "n", "slope", "control", "side"};
    for (int i = 0; i < 7; ++i) expected["inputs"][inputs[i]] = f->boxText(corvane::kAllBoxes[i]);
    const char* results[] = {"normalDepth", "normalArea", "criticalDepth", "criticalArea", "control"};
    for (int i = 0; i < 5; ++i) expected["results"][results[i]] = f->labelText(corvane::kAllResultLabels[i]);
    expected["rows"] = json::array();
    for (int r = 1; r <= f->profileRowCount(); ++r) {
      json row = json::array();
      for (int c = 0; c < corvane::kGridCols; ++c) row.push_back(f->cellText(r, c));
      expected["rows"].push_back(row);
    }
    expected["messages"] = json::array();
    for (const corvane::Message& m : f->messages()) expected["messages"].push_back(json{{"title", m.title}, {"text", m.text}});
    // Through text with the library's own replacement of bytes that are no UTF-8.
    expected = json::parse(expected.dump(-1, ' ', false, json::error_handler_t::replace));

    const std::string compact = corvane::outputs::FormatJson(*f, false);
    const std::string pretty = corvane::outputs::FormatJson(*f, true);
    for (const std::string* text : {&compact, &pretty}) {
      EXPECT_EQ(text->find_first_of("\x7f\x01\x1b"), std::string::npos) << *text;
      EXPECT_EQ(text->find("\xc2\x9b"), std::string::npos) << *text;
      const json got = json::parse(*text);
      for (const char* key : {"units", "shape", "title", "inputs", "results", "rows"}) EXPECT_EQ(got[key], expected[key]) << key;
      ASSERT_EQ(got["messages"].size(), expected["messages"].size());
      for (std::size_t i = 0; i < got["messages"].size(); ++i) {
        EXPECT_EQ(got["messages"][i]["title"], expected["messages"][i]["title"]);
        EXPECT_EQ(got["messages"][i]["text"], expected["messages"][i]["text"]);
      }
      EXPECT_EQ(got["analysis"].is_null(), f->profileRowCount() == 0);
    }
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // One layout: the pretty text is the compact text's document laid out again.
    EXPECT_EQ(pretty, corvane::outputs::JsonText(corvane::outputs::Json::parse(compact), true) + "\n");
    EXPECT_EQ(compact, corvane::outputs::JsonText(corvane::outputs::Json::parse(compact), false));
  }
}

TEST(Cli, SurvivesAnyOptionText) {
  // The NUL text is built from a count and a character because a literal starting with NUL would
  // give an empty string.
  const std::string texts[] = {std::string(100000, '9'), std::string(5000, '.'), "\xff\xfe\x01", "-" , "1e999",
                               std::string(1, '\0') + "5"};
  for (const std::string& t : texts) {
    for (const char* opt : {"--length", "--side", "--title", "--control"}) {
      // Appending to a fresh copy overrides the valid value with the odd one, so one option is
      // tried at a time. The lone "-" must be taken as the option's value, not as an option or a
      // file.
      std::vector<std::string> args = kWorked;
      args.push_back(opt);
      args.push_back(t);
      Outcome o = RunCli(args);
      // Bytes that are no text, or a NUL, make a title no profile file can hold: refused as a usage error.
      if (std::string_view(opt) == "--title" && (t == "\xff\xfe\x01" || t.find('\0') != std::string::npos))
        EXPECT_EQ(o.status, 2);
      else EXPECT_TRUE(o.status == 0 || o.status == 1) << opt;
    }
  }
}

// A title as a JSON text, its bytes otherwise as they are (bytes that are no UTF-8 included).
std::string JsonTitleMember(const std::string& title) {
  std::string out = "\"title\":\"";
  for (char c : title) {
    // Only the backslash is added here; the quote or backslash itself is still appended by the
    // else branch below.
    if (c == '"' || c == '\\') out += '\\';
    // Where char is signed, bytes from 0x80 up are negative and would pass this test without the
    // cast, so the UTF-8 bytes of a title would be escaped wrongly.
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// compute refuses them as usage errors, a batch case with an error record of the same reason.
TEST(Cli, TitlesAProfileFileCannotHoldAreRefused) {
  // The last member is a fragment that the error text must contain; it stays empty for titles that
  // are accepted.
  struct Case {
    std::string title;
    int status;
    std::string errHas;
  };
  // A hex escape takes in every hex digit that follows it, so the d after \xbc is written \x64 and
  // "byte" is a literal of its own. The NUL title is given its length, 8, because it would
  // otherwise end after "nul".
  const Case cases[] = {
      {"Culvert A, Main St", 0, ""},
      {"Caf\xc3\xa9 S\xc3\xbc\x64 \xe2\x80\x93 \xe2\x82\xac", 0, ""},  // all in Windows-1252
      {"two\nlines", 2, "line break"},
      {"carriage\rreturn", 2, "line break"},
      {"Kanal \xce\xa9mega", 2, "'Kanal \xce\xa9mega' holds characters a profile file cannot hold"},
      {"bad\xff" "byte", 2, "cannot hold"},
      {std::string("nul\0byte", 8), 2, "cannot hold"},
  };
  // Each title goes through compute first and then, if it can be written as JSON, through a batch
  // of one line, and the two outcomes are compared.
  for (const Case& c : cases) {
    std::vector<std::string> args = kWorked;
    args.insert(args.end(), {"--title", c.title});
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.status, c.status) << c.title;
    if (c.status == 0) {
      EXPECT_EQ(Json(o)["title"].get<std::string>(), c.title);
    } else {
      EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("usage:"), std::string::npos);
      EXPECT_EQ(o.out, "");
    }

    if (c.title.find('\xff') != std::string::npos) continue;  // no JSON text: a CSV batch's case, in OutputIsValidUtf8WhateverTheInputBytes
    std::istringstream in("{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"500\",\"width\":\"10\","
                          "\"n\":\"0.013\",\"slope\":\"0.001\",\"side\":\"2\"," + JsonTitleMember(c.title) + "}\n");
    std::ostringstream out;
    // The same refused title gives status 2 from compute but 1 from a batch, where it is one
    // failed case and not a wrong command line.
    EXPECT_EQ(corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines), c.status == 0 ? 0 : 1);
    const json record = json::parse(out.str());
    if (c.status == 0) {
      EXPECT_EQ(record["title"].get<std::string>(), c.title);
    } else {
      ASSERT_TRUE(record.contains("error")) << out.str();
      const std::string reason = o.err.substr(0, o.err.find('\n'));
      EXPECT_NE(record["error"].get<std::string>().find(c.errHas), std::string::npos) << out.str();
      // Apart from the program name in front, the first stderr line of compute and the batch's
      // error text must be equal. For the title holding a NUL only the fragment above is checked.
      if (c.title.find('\0') == std::string::npos) {
        EXPECT_EQ("corvane-cli: " + record["error"].get<std::string>(), reason);
      }
    }
  }
}

TEST(Cli, HelpExplainsEveryOptionAndVersionAnswers) {
  for (const char* flag : {"--help", "-h"}) {
    // Help must win over other complaints: batch without a file is a usage error, yet batch with
    // the flag gives status 0, an empty stderr and the usage on standard output.
    for (std::vector<std::string> args : {std::vector<std::string>{flag}, {"compute", flag}, {"batch", flag}}) {
      const Outcome o = RunCli(args);
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.err, "");
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(o.out.rfind("usage: corvane-cli compute", 0), 0u) << o.out;
      for (const char* has : {"--units english|si", "--length T", "--discharge T", "ft3/s or m3/s",
                              "the diameter of the circular", "side slope m", "side height", "Manning's",
                              "--title T", "--format F", "-o FILE", "--jobs N", "standard input",
                              "Examples:\n  corvane-cli compute --shape trapezoidal"})
        EXPECT_NE(o.out.find(has), std::string::npos) << has;
    }
  }
  const Outcome v = RunCli({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("corvane-cli ", 0), 0u);
  // "corvane-cli " is 12 characters long, so index 12 is the first one of the version and must be
  // a digit. The size is tested first to keep the index within the text.
  EXPECT_TRUE(v.out.size() > 13 && std::isdigit(static_cast<unsigned char>(v.out[12]))) << v.out;
}

// The analysis is the last key, one object per grid row; the keys before it are as they were.
TEST(Cli, JsonAnalysisFollowsTheMessages) {
  // ordered_json keeps the keys as they were written; the sorting type would hide a change in
  // their order.
  const nlohmann::ordered_json worked = nlohmann::ordered_json::parse(RunCli(kWorked).out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : worked.items()) keys.push_back(key);
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], "messages");
  EXPECT_EQ(keys.back(), "analysis");
  const nlohmann::ordered_json& analysis = worked["analysis"];
  std::vector<std::string> analysisKeys;
  for (const auto& [key, value] : analysis.items()) analysisKeys.push_back(key);
  EXPECT_EQ(analysisKeys, (std::vector<std::string>{"slope", "profileType", "rows"}));
  EXPECT_EQ(analysis["slope"], "mild");
  EXPECT_EQ(analysis["profileType"], "M2");
  ASSERT_EQ(analysis["rows"].size(), worked["rows"].size());
  // The dump pins key order as well as values. Station 500.00 is the downstream end, where the bed
  // counts as zero, so the surface equals the depth of 3.38.
  EXPECT_EQ(analysis["rows"][0].dump(),
            R"({"station":"500.00","froude":"1.00","regime":"critical","surface":"3.38","energyLine":"4.59"})");
  // The bed rises 500 x 0.001 = 0.50 to this upstream end, so the depth of 3.94 gives a surface of
  // 4.44 and the energy of 4.72 an energy line of 5.22.
  EXPECT_EQ(analysis["rows"][13].dump(),
            R"({"station":"0.00","froude":"0.76","regime":"subcritical","surface":"4.44","energyLine":"5.22"})");

  // No profile: null. An opened profile has one too.
  std::vector<std::string> empty = {"compute", "--shape", "trapezoidal", "--format", "json"};
  EXPECT_TRUE(Json(RunCli(empty))["analysis"].is_null());
  const json opened = Json(RunCli({"open", CORVANE_TEST_DATA "/circular.flo", "--format", "json"}));
  ASSERT_TRUE(opened["analysis"].is_object());
  EXPECT_EQ(opened["analysis"]["rows"].size(), opened["rows"].size());
  // Batch records keep their keys.
  std::istringstream in("{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"500\",\"width\":\"10\","
                        "\"n\":\"0.013\",\"slope\":\"0.001\",\"side\":\"2\"}\n");
  // The same case is run as a batch line, whose record must not gain the new key.
  std::ostringstream out;
  corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines);
  EXPECT_FALSE(json::parse(out.str()).contains("analysis"));
}

TEST(Cli, TableCsvHasHeadingRowAndTheGrid) {
  std::vector<std::string> args = kWorked;
  args.back() = "table-csv";
  Outcome o = RunCli(args);
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "Distance,Depth,Energy,Area,Velocity,Top,F+M");
  EXPECT_NE(o.out.find("\n0.00,3.38,4.59,56.75,8.81,23.54,219.92\n"), std::string::npos);
}

// One CSV from one program: the csv format is the window's Export Table as CSV (the page's test
// holds the bytes against its download).
TEST(Cli, CsvIsTheWindowsExport) {
  std::vector<std::string> args = kWorked;
  args.back() = "csv";
  const Outcome o = RunCli(args);
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.out.substr(0, o.out.find("\r\n")), "Channel Type,Trapezoidal");
  // The headings name their units, as the window's export writes them.
  EXPECT_NE(o.out.find("\r\n\"Distance, ft\",\"Depth, ft\",\"Energy, ft\",\"Area, ft\u00B2\",\"Velocity, ft/s\",\"Top, ft\","
                       "\"F+M, ft\u00B3\"\r\n0.00,3.38,4.59,56.75,8.81,23.54,219.92\r\n"),
            std::string::npos);
}

}  // namespace

namespace {

TEST(CliBatch, GoodAndBadLinesEachGetARecord) {
  std::istringstream in(
      "{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"500\",\"width\":\"10\",\"n\":\"0.013\","
      "\"slope\":\"0.001\",\"side\":\"2\",\"control\":\"5\"}\n"
      "\n"
      "{\"shape\":\"hexagonal\"}\n"
      "{\"length\":\n"
      "{\"shape\":\"circular\",\"length\":500,\"discharge\":20,\"width\":3,\"n\":0.013,\"slope\":0.001}\r\n"
      "{\"shape\":\"circular\",\"colour\":\"red\"}\n"
      "{\"shape\":\"circular\",\"length\":[1]}\n"
      "{\"shape\":\"circular\",\"length\":\"5x\"}\n");
  std::ostringstream out;
  // One bad case is enough for status 1, yet the lines after it are still run.
  EXPECT_EQ(corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines), 1);
  std::istringstream lines(out.str());
  std::vector<json> records;
  for (std::string line; std::getline(lines, line);)
    records.push_back(json::parse(line));
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0]["rows"].size(), 7u);  // the same texts as compute
  EXPECT_EQ(records[0]["rows"][6][1].get<std::string>(), "4.66");
  EXPECT_EQ(records[1]["line"].get<int>(), 3);
  EXPECT_EQ(records[1]["error"].get<std::string>(), "unknown shape 'hexagonal'");
  EXPECT_EQ(records[2]["line"].get<int>(), 4);
  // This line ends in CRLF and gives its values as JSON numbers; both are accepted.
  EXPECT_EQ(records[3]["results"]["normalDepth"].get<std::string>(), "2.33");  // numbers as typed text
  EXPECT_EQ(records[4]["error"].get<std::string>(), "unknown option 'colour'");
  EXPECT_TRUE(records[5].contains("error"));
  // A value of "5x" is not a broken line: it is run like typed text and ends with a message in a
  // normal record, while a wrong key or a list as a value gives an error record.
  EXPECT_EQ(records[6]["messages"][0]["title"].get<std::string>(), "Input Error");
}

TEST(CliBatch, CsvWithHeadingLine) {
  std::istringstream in(
      "shape,length,discharge,width,n,slope,side,title\n"
      "trapezoidal,500,500,10,0.013,0.001,2,\"Main, lower reach\"\n"
      "trapezoidal,500\n"
      "circular,500,60,3,0.013,0.001,,\n");
  std::ostringstream out;
  corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::Csv);
  std::vector<std::string> lines;
  std::istringstream ls(out.str());
  for (std::string line; std::getline(ls, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  // The title holds a comma and is therefore quoted again on output. After the 14, the number of
  // rows, come the figures of the last row, at distance 500.00.
  EXPECT_EQ(lines[1],
            "2,english,trapezoidal,\"Main, lower reach\",500,500,10,0.013,0.001,3.38,2,4.04,73.10,3.38,56.75,"
            "downstream,14,500.00,3.94,4.72,70.46,7.10,25.76,228.62,,");
  // A failed line keeps its place in the columns: the number comes first, the error text last, and
  // the fields between are empty.
  EXPECT_EQ(lines[2], "3,,,,,,,,,,,,,,,,,,,,,,,,,\"expected 8 fields, found 2\"");
  EXPECT_NE(lines[3].find(",3.00,"), std::string::npos);  // a pipe too small: normal depth at the crown
}

// A text a spreadsheet would run as a formula is marked as text in every CSV the program writes;
// numbers, negative ones too, stay numbers.
TEST(CliBatch, CsvTextsASpreadsheetWouldRunAreMarked) {
  std::istringstream in(
      "shape,length,discharge,width,n,slope,side,title\n"
      "trapezoidal,500,500,10,0.013,-0.001,2,=cmd|' /C calc'!A0\n");
  std::ostringstream out;
  corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::Csv);
  // Drops the heading line so that the prefix test below starts at the record.
  const std::string record = out.str().substr(out.str().find('\n') + 1);
  // The title starting with = gets an apostrophe in front, while the slope of -0.001 starts with a
  // minus but is a number and stays bare.
  EXPECT_EQ(record.rfind("2,english,trapezoidal,'=cmd|' /C calc'!A0,500,500,10,0.013,-0.001,", 0), 0u) << record;
  // The dashes that stand for no normal depth begin with a minus and are no number, so they are
  // marked too.
  EXPECT_NE(record.find(",'----,"), std::string::npos) << record;  // no normal depth on an adverse slope

  const Outcome rating = RunCli({"rating", "--shape", "circular", "--width", "3", "--n", "0.013", "--slope", "-0.001",
                                 "--from", "2", "--to", "4", "--steps", "1", "--format", "csv"});
  EXPECT_NE(rating.out.find("\n2,'----,'----,"), std::string::npos) << rating.out;
  // A marked field has the apostrophe between the comma and the dashes, so finding this text would
  // mean that one had been left unmarked.
  EXPECT_EQ(rating.out.find(",----"), std::string::npos) << rating.out;
}

// Splits at newlines only, so carriage returns and NULs stay in the lines. A newline at the end
// adds no empty last line, and the size is therefore the number of records.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The worked example as one batch line; with no control depth given, it too computes 14 rows.
const std::string kCase =
    "{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"500\",\"width\":\"10\",\"n\":\"0.013\","
    "\"slope\":\"0.001\",\"side\":\"2\"}";

// A byte-order mark before the first line is no part of it; a NUL in a JSON line is an error,
// not the end of the line.
TEST(CliBatch, ByteOrderMarkAndNul) {
  const std::string bom = "\xEF\xBB\xBF";
  std::istringstream csv(bom + "shape,length,discharge,width,n,slope,side\ntrapezoidal,500,500,10,0.013,0.001,2\n");
  std::ostringstream csvOut;
  EXPECT_EQ(corvane::cli::RunBatch(csv, csvOut, corvane::cli::BatchFormat::Csv), 0) << csvOut.str();
  EXPECT_EQ(Lines(csvOut.str()).size(), 2u);

  std::istringstream jsonl(bom + kCase + "\n" + kCase.substr(0, kCase.size() - 1) + std::string(1, '\0') +
                           ",\"shape\":\"oval\"}\n");
  std::ostringstream jsonOut;
  EXPECT_EQ(corvane::cli::RunBatch(jsonl, jsonOut, corvane::cli::BatchFormat::JsonLines), 1);
  const std::vector<std::string> lines = Lines(jsonOut.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["rows"].size(), 14u) << lines[0];
  EXPECT_EQ(json::parse(lines[1])["error"].get<std::string>(),
            "a NUL byte at byte " + std::to_string(kCase.size()) + " of the line: no JSON text holds one");
}

TEST(CliBatch, LinesLongerThanTheBoundGetAnErrorRecordAndAreSkipped) {
  using corvane::cli::kMaxBatchLine;
  // A case padded with blanks to exactly the bound still runs, with a CRLF line end too.
  const std::string atBound = kCase + std::string(kMaxBatchLine - kCase.size(), ' ');
  const std::string overBound = std::string(kMaxBatchLine + 1, 'x');
  // Several bounds long, so the rest of the line must be skipped over more than one bound's worth
  // of bytes, and a NUL must not be taken for the end of the line.
  const std::string nuls(3 * kMaxBatchLine, '\0');
  // The first case is at the bound before its carriage return, so that character must not count
  // towards the length. Good cases stand between the long lines to show that reading resumes at
  // the right place.
  std::istringstream in(atBound + "\r\n" + overBound + "\n" + kCase + "\n" + nuls + "\r\n" + atBound + "\n" +
                        std::string(5 * kMaxBatchLine, '{'));  // the last, without a line end
  std::ostringstream out;
  EXPECT_EQ(corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines), 1);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 6u);
  // The padded and plain cases give their full 14 rows, so skipping a long line took nothing from
  // its neighbours.
  for (int i : {0, 2, 4}) EXPECT_EQ(json::parse(lines[i])["rows"].size(), 14u) << i;
  // The error quotes just the first 80 bytes, which keeps the record short however long the line
  // was.
  const std::string quoted = "line longer than 1 MiB, starting '" + std::string(80, 'x') + "...'";
  EXPECT_EQ(lines[1], "{\"line\":2,\"error\":\"" + quoted + "\"}");
  EXPECT_EQ(json::parse(lines[3])["line"].get<int>(), 4);
  EXPECT_EQ(json::parse(lines[3])["error"].get<std::string>(),
            "line longer than 1 MiB, starting '" + std::string(80, '\0') + "...'");
  // The last line has no line end and still gets its record.
  EXPECT_EQ(json::parse(lines[5])["line"].get<int>(), 6);
  EXPECT_LT(out.str().size(), 3 * kMaxBatchLine + 10000);  // the results hold the padded cases once
}

TEST(CliBatch, OutputIsValidUtf8WhateverTheInputBytes) {
  // CSV rows and JSON objects are mixed in one input. The form is told line by line, and the
  // format argument sets only how the records are written.
  std::istringstream in(
      "shape,length,discharge,width,n,slope,side,title\n"
      "trapezoidal,500,500,10,0.013,0.001,2,Bad \xff\xfe title\n"
      "trapezoidal,500,500,10,0.013,0.001,2,\xc3\n"
      "\xff\xfe,1\n"
      "{\"title\":\"\xff\"}\n"
      "{\"sh\xffpe\":1}\n");
  std::ostringstream out;
  corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u);
  std::vector<json> records;
  for (const std::string& line : lines) records.push_back(json::parse(line));  // throws on bad UTF-8
  // Titles of bytes that are no text are refused, as compute refuses them; the record quotes them.
  EXPECT_EQ(records[0]["error"].get<std::string>(),
            "the title 'Bad \xef\xbf\xbd\xef\xbf\xbd title' holds characters a profile file cannot hold (it keeps "
            "the Windows-1252 characters only)");
  EXPECT_TRUE(records[1].contains("error")) << lines[1];
  EXPECT_EQ(records[2]["error"].get<std::string>(), "expected 8 fields, found 2");
  for (int i : {3, 4}) EXPECT_TRUE(records[i].contains("error")) << lines[i];
}

TEST(CliBatch, AReadFailureEndsTheBatchAfterTheLinesDoneWithStatus2) {
  // Two whole lines and the first 20 bytes of a third. The cut line must give no record, because
  // it was never read to its end.
  const std::string input = kCase + "\n{\"shape\":\"oval\"}\n" + kCase.substr(0, 20);
  std::size_t sent = 0;
  // Stands in for a read call: it returns the number of bytes delivered, or -1 with errno set once
  // the input is used up. It never returns 0, so the batch sees a failure and not the end of the
  // input.
  const corvane::cli::ByteReader failing = [&](char* buffer, std::size_t) -> std::ptrdiff_t {
    if (sent == input.size()) {
      errno = EIO;
      return -1;
    }
    // A few bytes a call, so that the failure comes in the middle of a line.
    const std::size_t n = std::min<std::size_t>(7, input.size() - sent);
    std::memcpy(buffer, input.data() + sent, n);
    sent += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  for (int jobs : {1, 4}) {
    // The reader holds this counter by reference, so without the reset the second run would fail
    // on its first call.
    sent = 0;
    std::ostringstream out, err;
    // The second line is already a failed case, worth status 1; the read failure outranks it.
    EXPECT_EQ(corvane::cli::RunBatch(failing, out, err, corvane::cli::BatchFormat::JsonLines, jobs, "cases.jsonl"),
              2);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["rows"].size(), 14u);
    EXPECT_EQ(json::parse(lines[1])["error"].get<std::string>(), "unknown shape 'oval'");
    EXPECT_EQ(err.str(), "corvane-cli: cannot read cases.jsonl: " + std::string(std::strerror(EIO)) + "\n");
  }
}

TEST(CliBatch, AnyNumberOfJobsWritesTheSameBytes) {
  // Good and bad cases of every kind, over many chunks of work.
  std::string csv = "{\"shape\":\"circular\",\"length\":500,\"discharge\":20,\"width\":3,\"n\":0.013,\"slope\":0.001}\n"
                    "shape,length,discharge,width,n,slope,side,title\n";
  // Starts at 1 for the JSON case on the first line; the heading after it gives no record.
  std::size_t records = 1;
  for (int i = 0; i < 3000; ++i) {
    // Adds 1 unless the line is blank. Of the 428 values with i % 7 == 5, only i = 5 also has i %
    // 500 == 5 and makes an overlong line; the other 427 are blank. That leaves 1 + 3000 - 427 =
    // 2574 records. Keep this condition in step with case 5 below.
    records += i % 7 != 5 || i % 500 == 5;
    switch (i % 7) {
      case 0: csv += "trapezoidal,500," + std::to_string(100 + i) + ",10,0.013,0.001,2,\"Reach " + std::to_string(i) + ", left\"\n"; break;
      case 1: csv += "circular,500," + std::to_string(i % 40) + ",3,0.013,0.001,,\n"; break;
      case 2: csv += "elongated,300,40,4,0.015,0.002,1.5,\n"; break;
      case 3: csv += "hexagonal,1,2,3,4,5,6,7\n"; break;
      case 4: csv += "trapezoidal,5x0\n"; break;
      case 5: csv += i % 500 == 5 ? std::string(corvane::cli::kMaxBatchLine + 10, 'y') + "\n" : "\n"; break;
      case 6: csv += "{\"shape\":\"ushaped\",\"length\":200,\"discharge\":" + std::to_string(i % 30) +
                     ",\"width\":2,\"n\":0.013,\"slope\":0.004}\n"; break;
    }
  }
  for (auto format : {corvane::cli::BatchFormat::Csv, corvane::cli::BatchFormat::JsonLines}) {
    std::string outputs[3];
    int statuses[3];
    // The single-job run comes first because its output is what the other two are compared with.
    const int jobs[3] = {1, 8, 3};
    for (int k = 0; k < 3; ++k) {
      std::istringstream in(csv);
      std::ostringstream out;
      statuses[k] = corvane::cli::RunBatch(in, out, format, jobs[k]);
      outputs[k] = out.str();
    }
    EXPECT_EQ(statuses[0], 1);
    // CSV output has one line more than the records, its heading.
    EXPECT_EQ(Lines(outputs[0]).size(), records + (format == corvane::cli::BatchFormat::Csv ? 1 : 0));
    for (int k : {1, 2}) {
      EXPECT_EQ(statuses[k], statuses[0]);
      // Comparing inside EXPECT_TRUE keeps a failure from printing both outputs, which run to
      // thousands of lines.
      EXPECT_TRUE(outputs[k] == outputs[0]) << "--jobs " << jobs[k] << " differs";
    }
  }
}

TEST(CliBatch, CommandLine) {
  EXPECT_EQ(RunCli({"batch"}).status, 2);
  EXPECT_EQ(RunCli({"batch", "/nonexistent/cases.csv"}).status, 2);
  // A folder can be named but not read as a file, so the failure comes after the heading has been
  // written.
  const Outcome folder = RunCli({"batch", "--format", "csv", CORVANE_TEST_DATA});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "corvane-cli: cannot read " CORVANE_TEST_DATA ": Is a directory\n");
  // The first newline is also the last character, which proves there is exactly one line.
  EXPECT_EQ(folder.out.find('\n'), folder.out.size() - 1);  // the heading line alone
  // The text format exists for compute but is no batch format.
  EXPECT_EQ(RunCli({"batch", "--format", "text", "-"}).status, 2);
}

}  // namespace

namespace {

// Binary mode keeps the line ends as stored, which a comparison byte by byte needs. A file that
// cannot be opened reads as an empty string, so the comparison fails against any real output.
std::string ReadGolden(const std::string& name) {
  std::ifstream f(std::string(CORVANE_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(CliGolden, JsonOutputByteForByte) {
  EXPECT_EQ(RunCli(kWorked).out, ReadGolden("worked-example.json"));
  // Options may come before the command too, in any order, with their values attached or not.
  EXPECT_EQ(RunCli({"--format", "json", "--shape=trapezoidal", "--length", "500", "compute", "--discharge", "500",
                    "--width", "10", "--n", "0.013", "--slope", "0.001", "--side", "2"})
                .out,
            ReadGolden("worked-example.json"));
  // The same case with single dashes, and with one value joined by an equals sign, must give the
  // very same bytes.
  EXPECT_EQ(RunCli({"-format", "json", "-shape", "trapezoidal", "compute", "-length", "500", "-discharge=500",
                    "-width", "10", "-n", "0.013", "-slope", "0.001", "-side", "2"})
                .out,
            ReadGolden("worked-example.json"));
  // The control depth of 4 exceeds the diameter of 3, so the profile starts above the top of the
  // pipe.
  EXPECT_EQ(RunCli({"compute", "--shape", "circular", "--length", "500", "--discharge", "20", "--width", "3",
                    "--n", "0.013", "--slope", "0.001", "--control", "4", "--format", "json"})
                .out,
            ReadGolden("circular-above-crown.json"));
}

}  // namespace
