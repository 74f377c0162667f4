// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/app.h"

#include "cli/cli11.h"
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "cli/batch.h"
#include "outputs/caseinput.h"
#include "cli/drawn.h"
#include "outputs/analysisformats.h"
#include "outputs/culvertformats.h"
#include "outputs/profileformats.h"
#include "engine/boxread.h"
#include "engine/culvertinput.h"
#include "engine/shape.h"
#include "form/commands.h"
#include "engine/jump.h"
#include "engine/rating.h"
#include "engine/texts.h"
#include "form/memoryform.h"
#include "form/viewanalyses.h"
#include "files/tablecsv.h"
#include "files/atomicfile.h"
#include "files/crossingfile.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"

namespace corvane::cli {
// The texts and formats this program shares with the page and the Python module.
using namespace corvane::outputs;
namespace {

// corvane-cli's names of the shapes, in the menu's order, with `between` between them and `last`
// before the last.
std::string ShapeNames(std::string_view between, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < kShapeFacts.size(); ++i) {
    // The separator is written before a name, so the first gets none. With names a, b and c,
    // ShapeNames(", ", " or ") gives "a, b or c"; a list of two uses only `last`.
    if (i > 0) out += i + 1 == kShapeFacts.size() ? last : between;
    out += kShapeFacts[i].cliName;
  }
  return out;
}

// The usage after its first two lines, which name the units and the shapes.
constexpr const char* kUsageRest =
    "                           [--length T] [--discharge T] [--width T] [--n T] [--slope T]\n"
    "                           [--control T] [--side T] [--title T]\n"
    "                           [--format text|json|csv|table-csv|flo|pdf|long-section-svg]\n"
    "                           [-o FILE]\n"
    "       corvane-cli open FILE [--format text|json|csv|table-csv|flo|pdf|long-section-svg] [-o FILE]\n"
    "       corvane-cli batch [--format csv|jsonl] [--jobs N] FILE|-\n"
    "       corvane-cli rating [--units ..] [--shape ..] [--width T] [--n T] [--slope T] [--side T]\n"
    "                          --from Q1 --to Q2 --steps N [--format text|json|csv] [-o FILE]\n"
    "       corvane-cli jump [--units ..] [--shape ..] [--length T] [--discharge T] [--width T]\n"
    "                        [--n T] [--slope T] [--side T] --upstream Y1 --downstream Y2\n"
    "                        [--format text|json]\n"
    "\n"
    "Each T is the text typed into that box of the window; an omitted box stays empty.\n"
    "pdf is the printed report, long-section-svg the long section and the control row's\n"
    "cross-section as SVG; both are written to the FILE of -o.\n"
    "Exit status: 0 no message, 1 one or more messages (shown in the output), 2 usage error.\n";

const std::string& Usage() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::string usage = "usage: corvane-cli compute [--units " +
                                   std::string(UnitsCliName(UnitSystem::English)) + "|" +
                                   std::string(UnitsCliName(UnitSystem::SI)) + "]\n" +
                                   "                           [--shape " + ShapeNames("|", "|") + "]\n" + kUsageRest;
  return usage;
}

constexpr const char* kExamples =
    "Examples:\n"
    "  corvane-cli compute --shape trapezoidal --length 500 --discharge 500 --width 10 \\\n"
    "      --n 0.013 --slope 0.001 --side 2 --format json\n"
    "  corvane-cli compute --units si --shape circular --length 150 --discharge 0.5 --width 0.9 \\\n"
    "      --n 0.013 --slope 0.002 --format flo -o culvert.flo\n"
    "  corvane-cli open culvert.flo --format pdf -o culvert.pdf\n"
    "  corvane-cli batch --format csv cases.csv > results.csv\n"
    "  corvane-cli rating --shape circular --width 3 --n 0.013 --slope 0.001 \\\n"
    "      --from 2 --to 60 --steps 29 --format csv -o pipe-rating.csv\n"
    "  corvane-cli jump --shape trapezoidal --length 500 --discharge 200 --width 10 --n 0.013 \\\n"
    "      --slope 0.001 --side 0 --upstream 0.8 --downstream 3.2\n"
    "  corvane-cli culvert --diameter 4 --n 0.012 --length 200 --inlet-invert 100 \\\n"
    "      --outlet-invert 99 --discharge 150 --from 20 --to 300 --crest 106 --crest-length 60\n";

// Thrown while a command checks its options or types them into the form, and turned into exit
// status 2 by the last handler in Run. It derives from nothing, so the CLI11 handlers there do not
// catch it.
struct UsageError {
  std::string what;
};

// What the user typed comes back in the text, escaped for the terminal.
int ShowUsageError(std::ostream& err, const std::string& what) {
  err << "corvane-cli: " << EscapedText(what, true) << "\n" << Usage();
  return 2;
}

// A carriage return alone would overwrite the line on a terminal.
std::string TerminalText(std::string text) {
  // Done before the escaping, so EscapedText meets line feeds only; a CR LF pair becomes two line
  // breaks.
  std::replace(text.begin(), text.end(), '\r', '\n');
  return EscapedText(text, true);
}

// The -o FILE of every format: replaced whole or left as it was, a failure shown as the save
// command shows it.
void WriteOutputFile(MemoryForm& form, const std::string& path, MessageId failure, const std::string& bytes) {
  // The lambda holds bytes by reference, which is enough only while it is called before this
  // function returns.
  SaveReportingFailure(form, path, failure, [&bytes] { return bytes; });
}

// A subcommand: the options it adds to its CLI11 app, and what it does once they are parsed.
// A new command (say `rating`) is a class like these and one line in Run's table.
class Command {
 public:
  // Run owns the commands as unique_ptr<Command>, so they are destroyed through this base.
  virtual ~Command() = default;
  virtual const char* name() const = 0;
  virtual const char* about() const = 0;
  // The usage error for files given where there are none, or too many or too few.
  virtual std::string fileUsage() const { return std::string(name()) + " takes no file"; }
  // Called once, before parsing. The options are bound to the command's own members, which CLI11
  // fills during the parse, so the command must stay at the same address until then.
  virtual void define(CLI::App& app) = 0;
  virtual int run(std::ostream& out, std::ostream& err) = 0;
};

// The formats written as they are made, not saved or drawn.
bool IsShownFormat(std::string_view format) {
  return format == "text" || format == "json" || format == "csv" || format == "table-csv";
}

// What a shown format shows of a form; none for the others.
std::optional<std::string> ShownText(const MemoryForm& form, std::string_view format) {
  if (format == "json") return FormatJson(form, true);
  if (format == "csv") return FormatTableCsv(form);
  if (format == "table-csv") return FormatCsv(form);
  if (format == "text") return FormatText(form);
  return std::nullopt;
}

// --format and -o of the commands that show one form.
class FormOutput {
 public:
  void define(CLI::App& app) {
    app.add_option("--format", m_format,
                   "text: a summary for the terminal; json: every box, result, row and message;\n"
                   "csv: what the window's Export Table as CSV writes (the inputs, the results,\n"
                   "the table); table-csv: the table alone; flo: the profile file the window\n"
                   "saves; pdf: the printed report (needs -o); long-section-svg: the long section\n"
                   "and the control row's cross-section (needs -o). Default: text")
        ->type_name("F");
    app.add_option("-o", m_path,
                   "write to FILE instead of standard output: the file is replaced whole,\n"
                   "or left as it was when writing fails")
        ->type_name("FILE");
  }

  // Refuses what cannot be written before anything is computed.
  void check() const {
    if (!IsShownFormat(m_format) && m_format != "flo" && !IsDrawnFormat(m_format))
      throw UsageError{"unknown format " + Quoted(m_format)};
    if (IsDrawnFormat(m_format) && m_path.empty()) throw UsageError{"the " + m_format + " format needs -o FILE"};
  }

  // The chosen output of the form, or its messages on stderr for the formats that have no place
  // for them. The flo format is the save command's: refused without a profile, and written through
  // the same atomic save with the same messages; a drawn format is the export's, alike.
  int write(MemoryForm& form, std::ostream& out, std::ostream& err) const {
    std::string text;
    bool written = false;  // nothing (more) to write: refused, or saved already
    if (IsDrawnFormat(m_format)) {
      if (NoProfile(form)) {
        form.showMessage(CatalogueMessage(MessageId::ExportingError));
      } else {
        const Drawing drawing = Draw(form, m_format);
        if (!drawing.failure.empty()) {
          err << "corvane-cli: cannot write " << m_format << ": " << EscapedText(drawing.failure) << "\n";
          return 2;
        }
        if (drawing.drawn) WriteOutputFile(form, m_path, MessageId::ExportError, drawing.bytes);
      }
      written = true;
    } else if (std::optional<std::string> shown = ShownText(form, m_format)) {
      text = std::move(*shown);
    } else if (NoProfile(form)) {
      form.showMessage(CatalogueMessage(MessageId::SavingError));
      written = true;
    } else if (m_path.empty()) {
      text = FormatProfile(form);
    } else {
      SaveProfile(form, m_path);
      written = true;
    }
    // The JSON holds the messages shown so far; a failure to write it comes after.
    const std::size_t inText = m_format == "json" ? form.messages().size() : 0;
    if (!written && m_path.empty()) out << text;
    else if (!written) WriteOutputFile(form, m_path, MessageId::SaveError, text);
    for (std::size_t i = inText; i < form.messages().size(); ++i) {
      const Message& m = form.messages()[i];
      err << TerminalText(m.title) << "\n" << TerminalText(m.text) << "\n";
    }
    return form.messages().empty() ? 0 : 1;
  }

 private:
  std::string m_format = "text";
  std::string m_path;
};

// What each box holds, with its units, for --help.
constexpr const char* kBoxMeanings[7] = {
    "channel length, ft or m",
    "discharge, ft3/s or m3/s",
    "bottom width of the trapezoid, or the diameter of the circular,\n"
    "U-shaped and elongated pipes, or the span of the box; ft or m",
    "Manning's roughness n (no unit)",
    "invert slope, ft/ft or m/m (0.001 falls 1 in 1000)",
    "depth at the control section, ft or m",
    "trapezoid: side slope m, horizontal per unit of vertical (no unit);\n"
    "elongated pipe: side height, the straight part of its sides, ft or m;\n"
    "box: rise, the height inside it, ft or m"};

// The channel options of compute, the rating and the jump: units, shape and the boxes they read.
class ChannelOptions {
 public:
  explicit ChannelOptions(std::vector<int> boxes) : m_boxIndexes(std::move(boxes)) {}
  void define(CLI::App& app) {
    m_unitsOption = app.add_option("--units", m_units, "english (ft, ft3/s) or si (m, m3/s); default: english")->type_name("U");
    m_shapeOption = app.add_option("--shape", m_shape, "the channel type: " + ShapeNames(", ", " or "))
        ->type_name("S");
    for (int i : m_boxIndexes)
      m_boxOptions[i] = app.add_option("--" + std::string(kBoxOptionNames[i]), m_boxes[i], kBoxMeanings[i])->type_name("T");
  }
  // The form with the options typed in, beside what `input` holds already.
  void apply(MemoryForm& form, CaseInput input = {}) const {
    if (m_unitsOption->count()) input.units = m_units;
    if (m_shapeOption->count()) input.shape = m_shape;
    for (int i : m_boxIndexes)
      if (m_boxOptions[i]->count()) input.boxes[i] = m_boxes[i];
    if (std::string error = ApplyCase(form, input); !error.empty()) throw UsageError{error};
  }

 private:
  std::vector<int> m_boxIndexes;
  std::string m_units, m_shape;
  std::string m_boxes[7];
  // Asked whether each was given: an option's own count, not a search of the app by its name.
  CLI::Option *m_unitsOption = nullptr, *m_shapeOption = nullptr;
  CLI::Option* m_boxOptions[7] = {};
};

class ComputeCommand final : public Command {
 public:
  const char* name() const override { return "compute"; }
  const char* about() const override { return "a profile from the window's choices and boxes"; }
  void define(CLI::App& app) override {
    m_channel.define(app);
    m_titleOption = app.add_option("--title", m_title,
                   "the channel's name, as typed into Custom Name: one line of characters a\n"
                   "profile file holds (Windows-1252)")
        ->type_name("T");
    m_output.define(app);
  }
  int run(std::ostream& out, std::ostream& err) override {
    m_output.check();
    CaseInput input;
    if (m_titleOption->count()) input.title = m_title;
    MemoryForm form;
    m_channel.apply(form, std::move(input));
    ComputeProfile(form);
    return m_output.write(form, out, err);
  }

 private:
  ChannelOptions m_channel{{0, 1, 2, 3, 4, 5, 6}};
  std::string m_title;
  CLI::Option* m_titleOption = nullptr;
  FormOutput m_output;
};

class OpenCommand final : public Command {
 public:
  const char* name() const override { return "open"; }
  const char* about() const override { return "what the window shows after opening a profile file"; }
  std::string fileUsage() const override { return "open takes one FILE"; }
  void define(CLI::App& app) override {
    app.add_option("FILE", m_path, "a profile file (.flo)")->required()->type_name("");
    m_output.define(app);
  }
  int run(std::ostream& out, std::ostream& err) override {
    m_output.check();
    MemoryForm form;
    std::string reason;
    OpenProfile(form, m_path, &reason);
    const int status = m_output.write(form, out, err);
    // The message says the file cannot be opened; the system says why.
    if (!reason.empty()) err << "corvane-cli: cannot read " << EscapedText(m_path) << ": " << EscapedText(reason) << "\n";
    return status;
  }

 private:
  std::string m_path;
  FormOutput m_output;
};

// Writes text to standard output or -o, then the messages on stderr where the format has no
// place for them; 0 without a message, 1 with one, as compute.
int WriteAnalysis(MemoryForm& form, const std::string& text, const std::string& path,
                  const std::vector<Message>& messages, bool messagesInText, std::ostream& out, std::ostream& err) {
  // The write comes before the messages are printed and counted: a failed save adds its message to
  // the form, which the last loop then shows and the status reflects.
  if (path.empty()) out << text;
  else WriteOutputFile(form, path, MessageId::SaveError, text);
  // These are the analysis's own messages, left out here when the JSON already holds them. The
  // form's messages are printed for all formats.
  if (!messagesInText)
    for (const Message& m : messages) err << TerminalText(m.title) << "\n" << TerminalText(m.text) << "\n";
  for (const Message& m : form.messages()) err << TerminalText(m.title) << "\n" << TerminalText(m.text) << "\n";
  return messages.empty() && form.messages().empty() ? 0 : 1;
}

// Types the channel into a form without a discharge; the range of discharges goes to ComputeRating
// instead. Refusals come back as messages, giving status 1, while a wrong format or shape is a
// usage error, giving 2.
class RatingCommand final : public Command {
 public:
  const char* name() const override { return "rating"; }
  const char* about() const override {
    return "normal and critical depth over a range of discharges: each row what compute\n"
           "shows with that discharge";
  }
  void define(CLI::App& app) override {
    m_channel.define(app);
    app.add_option("--from", m_from, "the smallest discharge, greater than 0; ft3/s or m3/s")->type_name("Q1");
    app.add_option("--to", m_to, "the largest discharge, greater than Q1")->type_name("Q2");
    app.add_option("--steps", m_steps, "equal steps from Q1 to Q2: a whole number 1 to 1000")->type_name("N");
    app.add_option("--format", m_format, "text, json or csv; default: text")->type_name("F");
    app.add_option("-o", m_path, "write to FILE instead of standard output, replaced whole")->type_name("FILE");
  }
  int run(std::ostream& out, std::ostream& err) override {
    if (m_format != "text" && m_format != "json" && m_format != "csv")
      throw UsageError{"rating writes text, json or csv"};
    MemoryForm form;
    m_channel.apply(form);
    // The range and the steps are handed over as typed text, so reading and judging them is left
    // to ComputeRating and no number is parsed here.
    const RatingOutcome rating = ComputeRating(form, m_from, m_to, m_steps);
    const std::vector<Message> messages = cli::RatingMessages(rating);
    std::string text;
    // Only the JSON gets its final line break here; the other two texts are written as their
    // functions return them.
    if (m_format == "json") text = JsonText(RatingJson(form, rating, m_from, m_to, m_steps), true) + "\n";
    else if (m_format == "csv") text = RatingCsv(rating);
    else text = RatingText(form, rating);
    return WriteAnalysis(form, text, m_path, messages, m_format == "json", out, err);
  }

 private:
  // Width, n, slope and side. Discharge is absent because --from and --to supply it.
  ChannelOptions m_channel{{2, 3, 4, 6}};
  std::string m_from, m_to, m_steps, m_format = "text", m_path;
};

// Has no -o and no csv: the result goes to standard output as text or JSON.
class JumpCommand final : public Command {
 public:
  const char* name() const override { return "jump"; }
  const char* about() const override {
    return "where a hydraulic jump stands between the gate at the upstream end and the\n"
           "tailwater at the downstream end";
  }
  void define(CLI::App& app) override {
    m_channel.define(app);
    app.add_option("--upstream", m_upstream, "the depth just below the gate, below critical depth; ft or m")->type_name("Y1");
    app.add_option("--downstream", m_downstream, "the tailwater depth, above critical depth; ft or m")->type_name("Y2");
    app.add_option("--format", m_format, "text or json; default: text")->type_name("F");
  }
  int run(std::ostream& out, std::ostream& err) override {
    if (m_format != "text" && m_format != "json") throw UsageError{"jump writes text or json"};
    MemoryForm form;
    m_channel.apply(form);
    const JumpResult jump = LocateJump(form, m_upstream, m_downstream);
    // A refused jump becomes the single message of the list, which gives status 1. The text or
    // JSON is still made from the result and written.
    std::vector<Message> messages;
    if (jump.refusal) messages.push_back(*jump.refusal);
    const std::string text =
        m_format == "json" ? JsonText(JumpJson(form, jump), true) + "\n" : JumpText(form, jump);
    // The empty path selects standard output.
    return WriteAnalysis(form, text, "", messages, m_format == "json", out, err);
  }

 private:
  // All the boxes but number 5, the control depth: the jump takes its two end depths from
  // --upstream and --downstream.
  ChannelOptions m_channel{{0, 1, 2, 3, 4, 6}};
  std::string m_upstream, m_downstream, m_format = "text";
};

// What each culvert option means, with its units.
struct CulvertOption {
  std::string_view key, meaning;
};
constexpr CulvertOption kCulvertOptions[] = {
    {"units", "english (ft, ft3/s) or si (m, m3/s); default: english"},
    {"shape", "the barrel: circular, box or elongated; default: circular"},
    {"diameter", "circular and elongated barrels: the diameter, ft or m"},
    {"span", "box barrels: the inside width, ft or m"},
    {"rise", "box barrels: the inside height, ft or m"},
    {"side", "elongated barrels: the straight part of the sides, ft or m (rise: diameter\n+ side)"},
    {"barrels", "identical barrels side by side, 1 to 99 (design mode: the most); default: 1"},
    {"n", "Manning's roughness n of the barrel (no unit)"},
    {"length", "the barrel's length, ft or m"},
    {"inlet-invert", "elevation of the barrel's invert at the inlet, ft or m"},
    {"outlet-invert", "elevation of the barrel's invert at the outlet, ft or m"},
    {"inlet", "the inlet (see the manual page for the names); default: the shape's first"},
    {"ke", "entrance loss coefficient; default: the inlet's"},
    {"discharge", "the design discharge, ft3/s or m3/s: always one of the rows"},
    {"from", "the range's smallest discharge"},
    {"to", "the range's largest discharge"},
    {"steps", "equal steps from --from to --to, 1 to 1000; default: 10"},
    {"tailwater-depth", "a constant tailwater depth above the outlet invert, ft or m"},
    {"tailwater-elevation", "a constant tailwater elevation, ft or m"},
    {"tailwater-velocity", "the tailwater's velocity with a constant depth or elevation, ft/s or m/s"},
    {"channel-width", "downstream channel: bottom width, ft or m (its normal depth is the tailwater)"},
    {"channel-side", "downstream channel: side slope, horizontal per vertical"},
    {"channel-n", "downstream channel: Manning's n"},
    {"channel-slope", "downstream channel: bed slope, ft/ft or m/m"},
    {"credit-exit-velocity", "exit loss (V2 - Vd2) / 2g with the tailwater's velocity Vd (a flag)"},
    {"crest", "the road's crest elevation, ft or m"},
    {"crest-length", "the road's length overtopped, ft or m"},
    {"weir-coefficient", "the road's weir coefficient Cd; default: 3.0 (english), 1.656 (si)"},
    {"allowable-elevation", "design mode: the highest headwater elevation allowed, ft or m"},
    {"allowable-hw-over-rise", "design mode: the highest HW/D allowed"},
    {"sizes", "design mode: the sizes to try, a comma list of diameters or SPANxRISE;\n"
              "default: the standard sizes"},
};

class CulvertCommand final : public Command {
 public:
  const char* name() const override { return "culvert"; }
  const char* about() const override {
    return "a road culvert: headwater, control and outlet velocity over a range of\n"
           "discharges, the road's overtopping, and in design mode the size";
  }
  void define(CLI::App& app) override {
    app.add_option("--input", m_input, "a saved crossing file; the options given beside it override its boxes")
        ->type_name("FILE");
    for (std::size_t i = 0; i < std::size(kCulvertOptions); ++i) {
      const std::string name = "--" + std::string(kCulvertOptions[i].key);
      const std::string meaning(kCulvertOptions[i].meaning);
      if (kCulvertOptions[i].key == "credit-exit-velocity") app.add_flag(name, m_credit, meaning);
      else app.add_option(name, m_values[i], meaning)->type_name("T");
    }
    app.add_option("--format", m_format, "text, json or csv; default: text")->type_name("F");
    app.add_option("-o", m_path, "write to FILE instead of standard output, replaced whole")->type_name("FILE");
    m_app = &app;
  }
  int run(std::ostream& out, std::ostream& err) override {
    if (m_format != "text" && m_format != "json" && m_format != "csv")
      throw UsageError{"culvert writes text, json or csv"};
    CulvertTexts texts;
    if (m_app->count("--input")) {
      CrossingReading file = ReadCrossingFile(m_input);
      if (!file.error.empty()) {
        err << "corvane-cli: cannot read " << m_input << ": " << file.error << "\n";
        return 2;
      }
      texts = std::move(file.texts);
    }
    for (std::size_t i = 0; i < std::size(kCulvertOptions); ++i) {
      const std::string name = "--" + std::string(kCulvertOptions[i].key);
      if (!m_app->count(name)) continue;
      texts.set(kCulvertOptions[i].key, kCulvertOptions[i].key == "credit-exit-velocity" ? "true" : m_values[i]);
    }
    const CulvertReading reading = ReadCulvertInputs(texts);
    if (!reading.usageError.empty()) throw UsageError{reading.usageError};
    CulvertResult result;
    CulvertInputs inputs = reading.inputs;
    inputs.profiles = false;
    if (reading.refusal) result.refusal = reading.refusal;
    else result = ComputeCulvert(inputs);
    const std::vector<Message> messages = CulvertMessages(result);
    std::string text;
    if (m_format == "json") text = JsonText(CulvertJson(result), true) + "\n";
    else if (m_format == "csv") text = CulvertCsv(result);
    else text = EscapedText(CulvertText(result), true);
    MemoryForm form;
    return WriteAnalysis(form, text, m_path, messages, m_format != "csv", out, err);
  }

 private:
  std::string m_input, m_format = "text", m_path;
  std::string m_values[std::size(kCulvertOptions)];
  bool m_credit = false;
  CLI::App* m_app = nullptr;
};

int CoreCount() {
#ifdef __EMSCRIPTEN__
  return 1;  // built without threads
#else
  // The affinity mask counts the cores this process may use: limited to 2 cores of 8, it gives 2.
  // If the call fails, the thread library's count is used, and since that may be 0 for unknown, it
  // is raised to at least 1.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
}

class BatchCommand final : public Command {
 public:
  const char* name() const override { return "batch"; }
  const char* about() const override {
    return "one case a line: JSON objects with the compute options as keys, or CSV\n"
           "under a heading line naming them; one record a line out, in input order";
  }
  std::string fileUsage() const override { return "batch takes one FILE, or - for standard input"; }
  void define(CLI::App& app) override {
    app.add_option("FILE", m_path, "the cases, or - for standard input")->required()->type_name("");
    app.add_option("--format", m_format, "csv or jsonl (one JSON object a line); default: jsonl")->type_name("F");
    app.add_option("--jobs", m_jobs, "cases computed at once, at most one a core; default: the number of cores")
        ->type_name("N");
    m_app = &app;
  }
  int run(std::ostream& out, std::ostream& err) override {
    if (m_format != "csv" && m_format != "jsonl") throw UsageError{"batch writes csv or jsonl"};
    int jobs = CoreCount();
    if (m_app->count("--jobs")) {
      // Read as every other number the program takes: "0x10" or "1e1" is no count of jobs.
      const std::optional<double> n = ReadBoxNumber(m_jobs);
      if (!n || !(*n >= 1 && *n <= 1024) || *n != std::floor(*n) || m_jobs.find('.') != std::string::npos)
        throw UsageError{"--jobs takes 1 to 1024"};
      // Threads beyond the cores make a batch no faster, only larger.
      jobs = std::min(static_cast<int>(*n), jobs);
    }
    const BatchFormat format = m_format == "csv" ? BatchFormat::Csv : BatchFormat::JsonLines;
    int fd = STDIN_FILENO;
    if (m_path != "-") {
      fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        err << "corvane-cli: cannot read " << EscapedText(m_path) << ": " << std::strerror(errno) << "\n";
        return 2;
      }
    }
    const ByteReader read = [fd](char* buffer, std::size_t size) -> std::ptrdiff_t {
      return ::read(fd, buffer, size);
    };
    const int status = RunBatch(read, out, err, format, jobs, m_path == "-" ? "standard input" : m_path);
    if (fd != STDIN_FILENO) close(fd);
    return status;
  }

 private:
  // The number of jobs is kept as text so that ReadBoxNumber decides what counts as a number, not
  // CLI11's own conversion.
  std::string m_path, m_format = "jsonl", m_jobs;
  CLI::App* m_app = nullptr;
};

// Indents every line of an option's meaning under the first.
void PrintOptions(std::ostream& out, const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    // CLI11 gives each subcommand its own --help, which would otherwise be repeated under each
    // command.
    if (option->get_name() == "--help") continue;
    std::string left = option->get_name(false, true);
    // A flag has type size 0 and shows no placeholder. The FILE arguments were given an empty type
    // name, so their name is not followed by a second word.
    if (option->get_type_size() != 0 && !option->get_type_name().empty()) left += " " + option->get_type_name();
    // At least two blanks follow the name, and short names are padded to 18. "--width T" has 9
    // characters and is padded to 18, so with the 4 blanks in front its meaning starts after 22
    // characters.
    left.resize(std::max<std::size_t>(left.size() + 2, 18), ' ');
    std::string meaning = option->get_description();
    std::size_t start = 0;
    // The indent matches the first line's: 4 blanks plus the padded name. The search goes on after
    // the line break just handled, and the inserted blanks contain none, so the loop ends.
    for (std::size_t nl; (nl = meaning.find('\n', start)) != std::string::npos; start = nl + 1)
      meaning.insert(nl + 1, std::string(4 + left.size(), ' '));
    out << "    " << left << meaning << "\n";
  }
}

// The command line in every form the program takes, rewritten into the one CLI11 takes: options before the command moved after it ("--format json compute ..."), a long option
// with one dash ("-length 500", "-n 0.013") given its two. Every option but -h, -v and the flag
// --credit-exit-velocity takes a
// value, so a word that is neither an option nor an option's value is the command or a file.
std::vector<std::string> AsCli11Takes(std::vector<std::string> args, const std::set<std::string>& longNames) {
  const auto isFlag = [](const std::string& a) {
    return a == "-h" || a == "--help" || a == "-v" || a == "--version" || a == "--credit-exit-velocity";
  };
  std::size_t command = args.size();
  bool flagFirst = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string& a = args[i];
    if (a == "--") break;
    if (a.size() < 2 || a.front() != '-') {
      if (command == args.size()) command = i;
      continue;
    }
    if (a[1] != '-' && longNames.count(a.substr(1, a.find('=') - 1))) a.insert(0, 1, '-');
    if (a == "--o" || a.starts_with("--o=")) a.erase(0, 1);
    if (isFlag(a)) {
      flagFirst = flagFirst || command == args.size();
      continue;
    }
    const bool valueAttached = a.find('=') != std::string::npos || (a[1] != '-' && a.size() > 2);
    if (!valueAttached) ++i;  // its value, whatever it looks like
  }
  if (!flagFirst && command > 0 && command < args.size())
    std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(command),
                args.begin() + static_cast<std::ptrdiff_t>(command) + 1);
  return args;
}

std::vector<std::unique_ptr<Command>> Commands() {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ComputeCommand>());
  commands.push_back(std::make_unique<OpenCommand>());
  commands.push_back(std::make_unique<BatchCommand>());
  commands.push_back(std::make_unique<RatingCommand>());
  commands.push_back(std::make_unique<JumpCommand>());
  commands.push_back(std::make_unique<CulvertCommand>());
  return commands;
}

}  // namespace

std::optional<QuickOutcome> QuickCompute(std::span<const char* const> args) {
  if (args.empty() || std::string_view(args[0]) != "compute" || args.size() % 2 == 0) return std::nullopt;
  const std::vector<std::unique_ptr<Command>> commands = Commands();
  // A value as CLI11 takes it whatever follows: nothing it could read as an option, a command,
  // the end of the options or of the command.
  const auto plainValue = [&](std::string_view value) {
    return !value.empty() && value.front() != '-' && value != "++" &&
           std::none_of(commands.begin(), commands.end(), [&](const auto& c) { return value == c->name(); });
  };
  CaseInput input;
  std::string_view format = "text";
  std::vector<std::string_view> given;
  for (std::size_t i = 1; i < args.size(); i += 2) {
    const std::string_view option(args[i]), value(args[i + 1]);
    if (!option.starts_with("--") || !plainValue(value)) return std::nullopt;
    const std::string_view name = option.substr(2);
    if (std::find(given.begin(), given.end(), name) != given.end()) return std::nullopt;
    given.push_back(name);
    if (name == "format") format = value;
    else if (!SetCaseField(input, name, std::string(value))) return std::nullopt;
  }
  if (!IsShownFormat(format)) return std::nullopt;
  MemoryForm form;
  if (!ApplyCase(form, input).empty()) return std::nullopt;  // Run shows the usage
  ComputeProfile(form);
  // Messages go to stderr, between the parts of a long text: Run writes them in its order.
  if (format != "json" && !form.messages().empty()) return std::nullopt;
  return QuickOutcome{form.messages().empty() ? 0 : 1, *ShownText(form, format)};
}

const char* const kVersionText = "corvane-cli " CORVANE_VERSION;

bool IsVersionOption(std::string_view arg) { return arg == "--version" || arg == "-v"; }

int Run(const std::vector<std::string>& givenArgs, std::ostream& out, std::ostream& err) {
  // Answered before the commands and their options are set up, which would cost more than the rest.
  if (givenArgs.size() == 1 && IsVersionOption(givenArgs[0])) {
    out << kVersionText << "\n";
    return 0;
  }
  CLI::App app("Gradually varied water-surface profiles in channels and pipes, without a screen.", "corvane-cli");
  // The last of a repeated option counts.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.require_subcommand(1);
  app.set_version_flag("-v,--version", kVersionText, "the program's version");

  const std::vector<std::unique_ptr<Command>> commands = Commands();
  // Setting up a command costs more than most calls: only the commands named anywhere on the line
  // are set up (a command can only be run when named); all of them for the help, or when none is.
  const auto named = [&](const Command& c) {
    return std::find(givenArgs.begin(), givenArgs.end(), c.name()) != givenArgs.end();
  };
  const bool all = std::none_of(commands.begin(), commands.end(), [&](const auto& c) { return named(*c); }) ||
                   std::any_of(givenArgs.begin(), givenArgs.end(),
                               [](const std::string& a) { return a == "-h" || a == "--help" || a == "-help"; });
  std::vector<std::pair<CLI::App*, Command*>> subcommands;
  for (const auto& command : commands) {
    if (!all && !named(*command)) continue;
    CLI::App* sub = app.add_subcommand(command->name(), command->about());
    command->define(*sub);
    sub->allow_extras();  // told apart below: an unknown option, or a file too many
    subcommands.emplace_back(sub, command.get());
  }
  std::set<std::string> longNames{"help", "version"};
  for (auto [sub, command] : subcommands)
    for (const CLI::Option* option : sub->get_options())
      for (const std::string& name : option->get_lnames()) longNames.insert(name);
  const std::vector<std::string> args = AsCli11Takes(givenArgs, longNames);
  if (!args.empty() && !args.front().starts_with('-') &&
      std::none_of(commands.begin(), commands.end(), [&](const auto& c) { return args.front() == c->name(); }))
    return ShowUsageError(err, "unknown command " + Quoted(args.front()));

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    app.parse(reversed);
    for (auto [sub, command] : subcommands) {
      if (!sub->parsed()) continue;
      const std::vector<std::string> extras = sub->remaining();
      for (const std::string& extra : extras)
        if (extra.size() > 1 && extra.front() == '-') return ShowUsageError(err, "unknown option " + Quoted(extra));
      if (!extras.empty()) return ShowUsageError(err, command->fileUsage());
      return command->run(out, err);
    }
    return ShowUsageError(err, "no command given");
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return 0;
  } catch (const CLI::Success&) {  // -h, --help
    out << Usage() << "\n";
    for (auto [sub, command] : subcommands) {
      std::string about = sub->get_description();
      for (std::size_t nl = about.find('\n'); nl != std::string::npos; nl = about.find('\n', nl + 1))
        about.insert(nl + 1, "    ");
      out << sub->get_name() << ": " << about << "\n";
      PrintOptions(out, *sub);
      out << "\n";
    }
    out << kExamples;
    return 0;
  } catch (const CLI::RequiredError&) {  // no command, or a command without its file
    for (auto [sub, command] : subcommands)
      if (sub->parsed()) return ShowUsageError(err, command->fileUsage());
    return ShowUsageError(err, "no command given");
  } catch (const CLI::ParseError& e) {
    return ShowUsageError(err, e.what());
  } catch (const UsageError& e) {
    return ShowUsageError(err, e.what);
  }
}

}  // namespace corvane::cli
