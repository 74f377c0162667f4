// The headless program as a user of the terminal sees it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "cli/batch.h"

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = corvane::cli::Run(args, out, err);
  return {status, out.str(), err.str()};
}

QJsonObject Json(const Outcome& o) { return QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object(); }

const std::vector<std::string> kWorked = {"compute", "--shape", "trapezoidal", "--length", "500",
                                          "--discharge", "500", "--width", "10", "--n", "0.013",
                                          "--slope", "0.001", "--side", "2", "--format", "json"};

TEST(Cli, WorkedExampleAsJson) {
  Outcome o = RunCli(kWorked);
  ASSERT_EQ(o.status, 0) << o.err;
  QJsonObject j = Json(o);
  EXPECT_EQ(j["units"].toString(), "english");
  EXPECT_EQ(j["shape"].toString(), "trapezoidal");
  EXPECT_EQ(j["title"].toString(), "TRAPEZOIDAL CHANNEL");
  EXPECT_EQ(j["inputs"].toObject()["control"].toString(), "3.38");
  EXPECT_EQ(j["results"].toObject()["normalDepth"].toString(), "4.04");
  EXPECT_EQ(j["results"].toObject()["control"].toString(), "downstream");
  QJsonArray rows = j["rows"].toArray();
  ASSERT_EQ(rows.size(), 14);
  EXPECT_EQ(rows[1].toArray()[0].toString(), "1.07");
  EXPECT_EQ(rows[13].toArray()[6].toString(), "228.62");
  EXPECT_TRUE(j["messages"].toArray().isEmpty());
}

TEST(Cli, MessagesAndExitStatus) {
  // No shape: the grid is cleared and the channel-type message is the one box shown.
  Outcome none = RunCli({"compute", "--length", "500", "--discharge", "500", "--width", "10", "--n", "0.013",
                      "--slope", "0.001", "--format", "json"});
  EXPECT_EQ(none.status, 1);
  QJsonObject j = Json(none);
  EXPECT_TRUE(j["shape"].isNull());
  EXPECT_EQ(j["title"].toString(), "CHOOSE A CHANNEL TYPE");
  QJsonArray msgs = j["messages"].toArray();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0].toObject()["title"].toString(), "Channel Type Unknown");
  EXPECT_EQ(msgs[0].toObject()["icon"].toString(), "exclamation");

  // A rejected box text empties the box, exactly as typing it would.
  std::vector<std::string> bad = kWorked;
  bad[4] = "50O";
  Outcome rejected = RunCli(bad);
  EXPECT_EQ(rejected.status, 1);
  QJsonArray rm = Json(rejected)["messages"].toArray();
  ASSERT_EQ(rm.size(), 2);
  EXPECT_EQ(rm[0].toObject()["title"].toString(), "Input Error");
  EXPECT_EQ(rm[1].toObject()["title"].toString(), "Insufficient Input Data");
  EXPECT_EQ(rm[1].toObject()["text"].toString(),
            "All values for channel geometry must be entered \rbefore calculating a water-surface profile.");
  EXPECT_EQ(Json(rejected)["inputs"].toObject()["length"].toString(), "");

  std::vector<std::string> huge = kWorked;
  huge[6] = "1" + std::string(40, '0');
  QJsonArray hm = Json(RunCli(huge))["messages"].toArray();
  ASSERT_EQ(hm.size(), 1);
  EXPECT_EQ(hm[0].toObject()["title"].toString(), "Unknown error");

  // Other formats put the messages on stderr.
  std::vector<std::string> text = bad;
  text.back() = "text";
  Outcome t = RunCli(text);
  EXPECT_EQ(t.status, 1);
  EXPECT_NE(t.err.find("Input Error\nOnly numbers can be used in this field."), std::string::npos);
}

TEST(Cli, UsageErrors) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"compute", "--shape", "hexagonal"}, {"compute", "--format", "xml"},
           {"compute", "--units", "imperial"}, {"compute", "--bogus"}, {"compute", "--length"},
           {"compute", "extra"}}) {
    Outcome o = RunCli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
}

TEST(Cli, SurvivesAnyOptionText) {
  const std::string texts[] = {std::string(100000, '9'), std::string(5000, '.'), "\xff\xfe\x01", "-" , "1e999",
                               std::string(1, '\0') + "5"};
  for (const std::string& t : texts) {
    for (const char* opt : {"--length", "--side", "--title", "--control"}) {
      std::vector<std::string> args = kWorked;
      args.push_back(opt);
      args.push_back(t);
      Outcome o = RunCli(args);
      EXPECT_TRUE(o.status == 0 || o.status == 1) << opt;
    }
  }
}

TEST(Cli, CsvHasHeadingRowAndTheGrid) {
  std::vector<std::string> args = kWorked;
  args.back() = "csv";
  Outcome o = RunCli(args);
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "Distance,Depth,Energy,Area,Velocity,Top,F+M");
  EXPECT_NE(o.out.find("\n0.00,3.38,4.59,56.75,8.81,23.54,219.92\n"), std::string::npos);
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
  EXPECT_EQ(corvane::cli::RunBatch(in, out, corvane::cli::BatchFormat::JsonLines), 1);
  std::istringstream lines(out.str());
  std::vector<QJsonObject> records;
  for (std::string line; std::getline(lines, line);)
    records.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0]["rows"].toArray().size(), 7);  // the same texts as compute
  EXPECT_EQ(records[0]["rows"].toArray()[6].toArray()[1].toString(), "4.66");
  EXPECT_EQ(records[1]["line"].toInt(), 3);
  EXPECT_EQ(records[1]["error"].toString(), "unknown shape 'hexagonal'");
  EXPECT_EQ(records[2]["line"].toInt(), 4);
  EXPECT_EQ(records[3]["results"].toObject()["normalDepth"].toString(), "2.33");  // numbers as typed text
  EXPECT_EQ(records[4]["error"].toString(), "unknown option 'colour'");
  EXPECT_TRUE(records[5].contains("error"));
  EXPECT_EQ(records[6]["messages"].toArray()[0].toObject()["title"].toString(), "Input Error");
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
  EXPECT_EQ(lines[1],
            "2,english,trapezoidal,\"Main, lower reach\",500,500,10,0.013,0.001,3.38,2,4.04,73.10,3.38,56.75,"
            "downstream,14,500.00,3.94,4.72,70.46,7.10,25.76,228.62,,");
  EXPECT_EQ(lines[2], "3,,,,,,,,,,,,,,,,,,,,,,,,,\"expected 8 fields, found 2\"");
  EXPECT_NE(lines[3].find(",3.00,"), std::string::npos);  // a pipe too small: normal depth at the crown
}

TEST(CliBatch, CommandLine) {
  EXPECT_EQ(RunCli({"batch"}).status, 2);
  EXPECT_EQ(RunCli({"batch", "/nonexistent/cases.csv"}).status, 2);
  EXPECT_EQ(RunCli({"batch", "--format", "text", "-"}).status, 2);
}

}  // namespace

namespace {

std::string ReadGolden(const std::string& name) {
  std::ifstream f(std::string(CORVANE_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(CliGolden, JsonOutputByteForByte) {
  EXPECT_EQ(RunCli(kWorked).out, ReadGolden("worked-example.json"));
  EXPECT_EQ(RunCli({"compute", "--shape", "circular", "--length", "500", "--discharge", "20", "--width", "3",
                    "--n", "0.013", "--slope", "0.001", "--control", "4", "--format", "json"})
                .out,
            ReadGolden("circular-above-crown.json"));
}

}  // namespace
