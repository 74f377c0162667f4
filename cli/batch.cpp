#include "cli/batch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/caseinput.h"
#include "cli/report.h"
#include "engine/commands.h"
#include "engine/grid.h"
#include "engine/memoryform.h"

namespace corvane::cli {
namespace {

// Splits one CSV line; quoted fields may hold commas and doubled quotes.
bool SplitCsv(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields.push_back(std::move(field));
  return true;
}

// A JSON number as the plain decimal text a user would type.
std::string PlainNumber(double v) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return ec == std::errc{} ? std::string(buf, end) : std::string();
}

std::string ParseJsonCase(const std::string& line, CaseInput& input) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
  if (error.error != QJsonParseError::NoError) return "not valid JSON: " + error.errorString().toStdString();
  if (!doc.isObject()) return "not a JSON object";
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key().toStdString();
    std::string value;
    if (it.value().isString()) value = it.value().toString().toStdString();
    else if (it.value().isDouble()) value = PlainNumber(it.value().toDouble());
    else if (it.value().isNull()) continue;
    else return "the value of '" + key + "' is neither a text nor a number";
    if (!SetCaseField(input, key, std::move(value))) return "unknown option '" + key + "'";
  }
  return {};
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

constexpr const char* kCsvHeading =
    "line,units,shape,title,length,discharge,width,n,slope,control,side,"
    "normalDepth,normalArea,criticalDepth,criticalArea,controlLocation,rows,"
    "endDistance,endDepth,endEnergy,endArea,endVelocity,endTop,endFM,messages,error";

void WriteCsvResult(std::ostream& out, long lineNo, const MemoryForm& form) {
  out << lineNo << ',' << UnitsName(form) << ',' << ShapeName(form) << ',' << CsvField(form.title());
  for (Box box : kAllBoxes) out << ',' << CsvField(form.boxText(box));
  for (ResultLabel label : kAllResultLabels) out << ',' << CsvField(form.labelText(label));
  const int rows = form.profileRowCount();
  out << ',' << rows;
  for (int c = 0; c < kGridCols; ++c) out << ',' << (rows ? form.cellText(rows, c) : std::string());
  std::string titles;
  for (const Message& m : form.messages()) titles += (titles.empty() ? "" : "; ") + m.title;
  out << ',' << CsvField(titles) << ",\n";
}

void WriteCsvError(std::ostream& out, long lineNo, const std::string& error) {
  out << lineNo << std::string(25, ',') << CsvField(error) << '\n';
}

void WriteJsonError(std::ostream& out, long lineNo, const std::string& error) {
  QJsonObject o;
  o["line"] = static_cast<double>(lineNo);
  o["error"] = QString::fromStdString(error);
  out << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() << '\n';
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, BatchFormat format) {
  if (format == BatchFormat::Csv) out << kCsvHeading << '\n';
  std::string line;
  std::vector<std::string> heading, fields;
  bool sawHeading = false, anyTrouble = false;
  long lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;

    CaseInput input;
    std::string error;
    if (line[line.find_first_not_of(" \t")] == '{') {
      error = ParseJsonCase(line, input);
    } else if (!sawHeading) {
      sawHeading = true;
      if (!SplitCsv(line, heading)) heading.clear();
      for (const std::string& name : heading) {
        CaseInput probe;
        if (!SetCaseField(probe, name, {})) {
          error = "unknown column '" + name + "'";
          heading.clear();
          break;
        }
      }
      if (error.empty()) continue;
    } else if (heading.empty()) {
      error = "no valid heading line names the columns";
    } else if (!SplitCsv(line, fields)) {
      error = "unbalanced quotes";
    } else if (fields.size() != heading.size()) {
      error = "expected " + std::to_string(heading.size()) + " fields, found " + std::to_string(fields.size());
    } else {
      for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].empty()) SetCaseField(input, heading[i], std::move(fields[i]));
    }

    MemoryForm form;
    if (error.empty()) error = ApplyCase(form, input);
    if (!error.empty()) {
      anyTrouble = true;
      if (format == BatchFormat::Csv) WriteCsvError(out, lineNo, error);
      else WriteJsonError(out, lineNo, error);
      continue;
    }
    ComputeProfile(form);
    anyTrouble = anyTrouble || !form.messages().empty();
    if (format == BatchFormat::Csv) WriteCsvResult(out, lineNo, form);
    else out << FormatJson(form, false) << '\n';
  }
  return anyTrouble ? 1 : 0;
}

}  // namespace corvane::cli
