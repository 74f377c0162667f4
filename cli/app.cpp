#include "cli/app.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#if CORVANE_CLI_PDF
#include <QGuiApplication>
#endif

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/batch.h"
#include "cli/report.h"
#include "engine/commands.h"
#include "engine/memoryform.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"
#if CORVANE_CLI_PDF
#include "report/reportpdf.h"
#endif

namespace corvane::cli {
namespace {

constexpr const char* kUsage =
    "usage: corvane-cli compute [--units english|si]\n"
    "                           [--shape trapezoidal|circular|ushaped|elongated]\n"
    "                           [--length T] [--discharge T] [--width T] [--n T] [--slope T]\n"
    "                           [--control T] [--side T] [--title T]\n"
    "                           [--format text|json|csv|flo|pdf] [-o FILE]\n"
    "       corvane-cli open FILE [--format text|json|csv|flo|pdf] [-o FILE]\n"
    "       corvane-cli batch [--format csv|jsonl] FILE|-\n"
    "\n"
    "Each T is the text typed into that box of the window; an omitted box stays empty.\n"
    "pdf is the printed report, written to the FILE of -o.\n"
    "Exit status: 0 no message, 1 one or more messages (shown in the output), 2 usage error.\n";

// Box options in the order of the window's boxes.
constexpr const char* kBoxOptions[] = {"length", "discharge", "width", "n", "slope", "control", "side"};

struct Usage {
  std::string what;
};

int UsageError(std::ostream& err, const std::string& what) {
  err << "corvane-cli: " << what << "\n" << kUsage;
  return 2;
}

std::optional<int> ShapeIndex(const std::string& name) {
  if (name == "trapezoidal") return 1;
  if (name == "circular") return 2;
  if (name == "ushaped") return 3;
  if (name == "elongated") return 4;
  return std::nullopt;
}

// A carriage return alone would overwrite the line on a terminal.
std::string TerminalText(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

#if CORVANE_CLI_PDF
// The report's fonts need a graphical application; without a screen named, the offscreen one.
// Null when one is running already, or when a non-graphical one is (then fonts cannot be had).
std::unique_ptr<QGuiApplication> GuiApplicationForPdf(bool& usable) {
  if (QCoreApplication::instance()) {
    usable = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    return nullptr;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "corvane-cli";
  static char* argv[] = {name, nullptr};
  usable = true;
  return std::make_unique<QGuiApplication>(argc, argv);
}
#endif

// The chosen output of the form, or its messages on stderr for the formats that have no place
// for them. The flo format is the save command's: refused without a profile, and written to a
// file through the same atomic save with the same messages; pdf is the report export's, alike.
int Emit(MemoryForm& form, const std::string& format, const std::string& outPath, std::ostream& out,
         std::ostream& err) {
  std::string text;
  bool handled = false;  // nothing (more) to write: refused, or saved by SaveProfile
  if (format == "pdf") {
#if CORVANE_CLI_PDF
    if (NoProfile(form)) {
      form.showMessage(CatalogueMessage(MessageId::ExportingError));
    } else {
      bool usable = false;
      const auto app = GuiApplicationForPdf(usable);
      if (!usable) {
        err << "corvane-cli: the pdf format needs a graphical Qt application\n";
        return 2;
      }
      ExportReportPdf(form, outPath);
    }
#endif
    handled = true;
  } else if (format == "json") text = FormatJson(form, true);
  else if (format == "csv") text = FormatCsv(form);
  else if (format == "text") text = FormatText(form);
  else if (NoProfile(form)) {
    form.showMessage(CatalogueMessage(MessageId::SavingError));
    handled = true;
  } else if (outPath.empty()) {
    text = FormatProfile(form);
  } else {
    SaveProfile(form, outPath);
    handled = true;
  }
  if (format != "json")
    for (const Message& m : form.messages()) err << m.title << "\n" << TerminalText(m.text) << "\n";
  if (handled) {
    // the messages above are the whole outcome
  } else if (outPath.empty()) {
    out << text;
  } else {
    std::ofstream f(outPath, std::ios::binary);
    f << text;
    if (!f) {
      err << "corvane-cli: cannot write " << outPath << "\n";
      return 2;
    }
  }
  return form.messages().empty() ? 0 : 1;
}

int RunBatchCommand(const QCommandLineParser& parser, const QStringList& positional, std::ostream& out,
                    std::ostream& err) {
  if (positional.size() != 2) return UsageError(err, "batch takes one FILE, or - for standard input");
  const QString format = parser.isSet("format") ? parser.value("format") : QString("jsonl");
  if (format != "csv" && format != "jsonl") return UsageError(err, "batch writes csv or jsonl");
  const BatchFormat batchFormat = format == "csv" ? BatchFormat::Csv : BatchFormat::JsonLines;
  const std::string path = positional[1].toLocal8Bit().toStdString();
  if (path == "-") return RunBatch(std::cin, out, batchFormat);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "corvane-cli: cannot read " << path << "\n";
    return 2;
  }
  return RunBatch(in, out, batchFormat);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const char* name : kBoxOptions) parser.addOption(QCommandLineOption(QString(name), {}, "T"));
  parser.addOption(QCommandLineOption("units", {}, "U"));
  parser.addOption(QCommandLineOption("shape", {}, "S"));
  parser.addOption(QCommandLineOption("title", {}, "T"));
  parser.addOption(QCommandLineOption("format", {}, "F", "text"));
  parser.addOption(QCommandLineOption("o", {}, "FILE"));
  parser.addOption(QCommandLineOption(QStringList{"h", "help"}));

  QStringList list{"corvane-cli"};
  for (const std::string& a : args) list << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
  if (!parser.parse(list)) return UsageError(err, parser.errorText().toStdString());
  if (parser.isSet("help")) {
    out << kUsage;
    return 0;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError(err, "no command given");
  const std::string command = positional.front().toStdString();
  const std::string format = parser.value("format").toStdString();
  if (command == "batch") return RunBatchCommand(parser, positional, out, err);
#if CORVANE_CLI_PDF
  constexpr bool kPdf = true;
#else
  constexpr bool kPdf = false;
#endif
  if (format == "pdf" && !kPdf) return UsageError(err, "this build writes no pdf");
  if (format != "text" && format != "json" && format != "csv" && format != "flo" && format != "pdf")
    return UsageError(err, "unknown format '" + format + "'");
  const std::string outPath = parser.value("o").toLocal8Bit().toStdString();
  if (format == "pdf" && outPath.empty()) return UsageError(err, "the pdf format needs -o FILE");

  MemoryForm form;
  if (command == "compute") {
    if (positional.size() != 1) return UsageError(err, "compute takes no file");
    if (parser.isSet("units")) {
      const QString units = parser.value("units");
      if (units == "si") ChooseSIUnits(form);
      else if (units == "english") ChooseEnglishUnits(form);
      else return UsageError(err, "unknown units '" + units.toStdString() + "'");
    }
    if (parser.isSet("shape")) {
      const auto index = ShapeIndex(parser.value("shape").toStdString());
      if (!index) return UsageError(err, "unknown shape '" + parser.value("shape").toStdString() + "'");
      SelectChannelType(form, *index);
    }
    if (parser.isSet("title"))
      ApplyCustomChannelName(form, parser.value("title").toStdString(), CustomNamePreselection(form));
    for (int i = 0; i < 7; ++i)
      if (parser.isSet(kBoxOptions[i])) form.setBoxText(kAllBoxes[i], parser.value(kBoxOptions[i]).toStdString());
    ComputeProfile(form);
    return Emit(form, format, outPath, out, err);
  }
  if (command == "open") {
    if (positional.size() != 2) return UsageError(err, "open takes one FILE");
    OpenProfile(form, positional[1].toLocal8Bit().toStdString());
    return Emit(form, format, outPath, out, err);
  }
  return UsageError(err, "unknown command '" + command + "'");
}

}  // namespace corvane::cli
