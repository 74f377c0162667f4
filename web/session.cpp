// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "cli/app.h"
#include "outputs/caseinput.h"
#include "outputs/analysisformats.h"
#include "outputs/culvertformats.h"
#include "outputs/profileformats.h"
#include "engine/analysis.h"
#include "engine/boxread.h"
#include "form/cellblock.h"
#include "form/channelinput.h"
#include "form/commands.h"
#include "engine/crosssection.h"
#include "engine/format.h"
#include "engine/jump.h"
#include "engine/profile.h"
#include "engine/rating.h"
#include "engine/shape.h"
#include "form/viewanalyses.h"
#include "files/crossingfile.h"
#include "files/profilefile.h"
#include "files/proposedname.h"
#include "files/reportlines.h"
#include "files/tablecsv.h"
#include "messages/catalogue.h"

namespace corvane::web {
namespace {

// Runs the command line program on bytes in memory, and drives one form for a page. RunCli puts
// its input in place of descriptor 0 for the length of a run and collects both output streams. A
// Session holds a form and the opened file's name: the input calls change the form, compute works
// out the profile, and the text and JSON calls report from it. Names of boxes, labels and shapes
// are looked up first, and an unknown one does not raise an error. Messages gather in the form
// until takeMessages hands them over.
constexpr std::string_view kBoxNames[7] = {"txtXL", "txtQ", "txtD", "txtRN", "txtSO", "txtYCont", "txtSlope"};
constexpr std::string_view kLabelNames[5] = {"lblNormalDepth", "lblNormalArea", "lblCriticalDepth",
                                             "lblCriticalArea", "lblControl"};

std::optional<Box> BoxNamed(std::string_view name) {
  for (int i = 0; i < 7; ++i)
    if (name == kBoxNames[i] || name == outputs::kBoxOptionNames[i]) return kAllBoxes[i];
  return std::nullopt;
}

// The match is exact, letter case included. What an unknown name means is left to the caller:
// selectChannelType refuses it, applyCustomName passes it on as no shape.
std::optional<ChannelType> TypeNamed(std::string_view name) {
  for (const ShapeFacts& names : kShapeFacts)
    if (name == names.cliName) return names.type;
  return std::nullopt;
}

// Standard input for one run in place of descriptor 0: /dev/null, or a temporary file holding the
// bytes. Named until it is in place: emscripten's dup2 opens the descriptor's path again.
class StandardInput {
 public:
  explicit StandardInput(std::string_view bytes) {
    // Keeps the original input open under another number, because dup2 closes descriptor 0 when it
    // replaces it. The result is -1 if nothing was open there, and the destructor then restores
    // nothing.
    m_saved = dup(STDIN_FILENO);
    // With /dev/null a read meets the end of input at once instead of waiting on the real one.
    if (bytes.empty()) {
      Replace("/dev/null");
      return;
    }
    std::string path = (std::filesystem::temp_directory_path() / "corvane-stdin-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, which is why path is a modifiable string and is
    // used again below.
    const int fd = mkstemp(path.data());
    if (fd < 0) return;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
      // One write may accept fewer bytes than offered: if 4096 of 10000 are taken, the next round
      // starts at offset 4096. A result of 0 or less ends the loop, and the incomplete file is not
      // put in place.
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      written = n > 0;
      done += written ? static_cast<std::size_t>(n) : 0;
    }
    // This descriptor stands at the end of the written bytes. Replace opens the file again by
    // name, so reading starts at its first byte.
    close(fd);
    if (written) Replace(path.c_str());
    unlink(path.c_str());
  }
  ~StandardInput() {
    if (m_saved >= 0) {
      dup2(m_saved, STDIN_FILENO);
      close(m_saved);
    }
  }
  // A copy would restore and close the same saved descriptor a second time.
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

 private:
  // A path that cannot be opened leaves descriptor 0 as it is.
  static void Replace(const char* path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return;
    dup2(fd, STDIN_FILENO);
    close(fd);
  }

  int m_saved = -1;
};

outputs::Json CrossingJson(const CulvertTexts& texts) {
  outputs::Json crossing = outputs::Json::object();
  for (const auto& [key, text] : texts.entries()) crossing[key] = text;
  return crossing;
}

// The page's crossing: texts, a number as its shortest text, true or false for the check box.
CulvertTexts CrossingTexts(std::string_view json) {
  CulvertTexts texts;
  const outputs::Json crossing = outputs::Json::parse(json, nullptr, false);
  if (!crossing.is_object()) return texts;
  for (const auto& [key, value] : crossing.items()) {
    if (value.is_string()) texts.set(key, value.get<std::string>());
    else if (value.is_boolean()) texts.set(key, value.get<bool>() ? "true" : "false");
    else if (value.is_number()) texts.set(key, value.dump());
  }
  return texts;
}

// Cuts at the last separator of either kind, so both jobs/canal.flo and jobs\canal.flo give
// canal.flo. A name without one comes back whole.
std::string BaseName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

}  // namespace

std::string ShapesJson() {
  outputs::Json shapes = outputs::Json::array();
  for (const ShapeFacts& facts : kShapeFacts) {
    std::string menu(facts.menuCaption);
    std::erase(menu, '&');
    shapes.push_back({{"name", facts.cliName}, {"menu", menu}, {"option", facts.optionCaption}, {"help", facts.menuHelp}});
  }
  return outputs::JsonText(shapes, false);
}

CliRun RunCli(const std::vector<std::string>& args, std::string_view in) {
  // cli::Run gets no input stream as an argument, so the bytes reach it through descriptor 0. The
  // object must live until the run is over; its destructor then puts the old input back. The
  // descriptor belongs to the whole process, so two runs must not overlap.
  StandardInput input(in);
  std::ostringstream out, err;
  CliRun run;
  run.status = cli::Run(args, out, err);
  run.out = std::move(out).str();
  run.err = std::move(err).str();
  return run;
}

int RunCliOnStandardStreams(const std::vector<std::string>& args) {
  // Large blocks: each write crosses into the host.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const int status = cli::Run(args, std::cout, std::cerr);
  // As the native program's main: an output that could not be written is no success.
  errno = 0;
  if (!std::cout.flush()) {
    std::cerr << "corvane-cli: cannot write the standard output" << (errno ? ": " : "")
              << (errno ? std::strerror(errno) : "") << "\n";
    return 2;
  }
  return status;
}

bool Session::selectChannelType(std::string_view shape) {
  const auto type = TypeNamed(shape);
  if (!type) return false;
  m_keep = false;
  SelectChannelType(m_form, *type);
  return true;
}

bool Session::chooseUnits(std::string_view units) {
  m_keep = false;
  if (units == UnitsCliName(UnitSystem::English)) ChooseEnglishUnits(m_form);
  else if (units == UnitsCliName(UnitSystem::SI)) ChooseSIUnits(m_form);
  else return false;
  return true;
}

bool Session::setBoxText(std::string_view box, std::string_view text) {
  const auto b = BoxNamed(box);
  if (!b) return false;
  m_keep = false;
  EnterBoxText(m_form, *b, text);
  return true;
}

std::string Session::boxText(std::string_view box) const {
  const auto b = BoxNamed(box);
  return b ? m_form.boxText(*b) : std::string();
}

// The title is kept apart from the result labels, which are matched by position: kLabelNames and
// kAllResultLabels must stay in the same order. An unknown name gives the same empty string as an
// empty label.
std::string Session::labelText(std::string_view label) const {
  if (label == "lblChanTitle") return m_form.title();
  for (int i = 0; i < 5; ++i)
    if (label == kLabelNames[i]) return m_form.labelText(kAllResultLabels[i]);
  return {};
}

void Session::compute() { ComputeProfile(m_form); }

bool Session::resolveStale(std::string_view choice) {
  m_keep = false;
  ProfileTarget target(m_form);
  const bool goOn = target.resolve(choice == "compute" ? StaleChoice::ComputeAgain
                                   : choice == "keep"  ? StaleChoice::KeepComputed
                                                       : StaleChoice::Cancel);
  m_keep = goOn && ResultsStale(m_form);
  return goOn;
}

std::string Session::staleQuestion() const {
  const Message& m = StaleQuestion();
  return outputs::JsonText(outputs::Json{{"icon", m.icon == MessageIcon::Exclamation ? "exclamation" : "information"},
                                     {"title", m.title}, {"text", m.text}}, false);
}

MainView& Session::written() {
  if (!m_keep || !ResultsStale(m_form)) return m_form;
  return m_kept.emplace(m_form);
}

bool Session::applyCustomName(std::string_view title, std::string_view shape) {
  if (const std::optional<MessageId> refusal = TitleRefusal(title)) {
    m_form.showMessage(CatalogueMessage(*refusal));
    return false;
  }
  m_keep = false;
  ApplyCustomChannelName(m_form, title, TypeNamed(shape));
  return true;
}

std::string Session::customNameProposal() const { return CustomNameProposal(m_form); }

// Returns the shape under its command line name, the form that applyCustomName and
// selectChannelType look up.
std::string Session::customNamePreselection() const {
  return std::string(FactsOf(CustomNamePreselection(m_form)).cliName);
}

void Session::openFlo(std::string_view bytes, std::string_view fileName) {
  m_fileName = fileName;
  m_keep = false;
  OpenProfileBytes(m_form, bytes);
}

void Session::refuseFlo(std::string_view head, std::string_view fileName) {
  m_fileName = fileName;
  RefuseProfileFile(m_form, head);
}

std::string Session::saveFlo() {
  if (!RequireProfile(m_form, MessageId::SavingError)) return {};
  return FormatProfile(written());
}

// An opened file keeps its own name without the folder; otherwise the name is proposed from the
// channel title.
std::string Session::saveName() const {
  return m_fileName.empty() ? ProposedFileName({}, m_form.title(), "flo") : BaseName(m_fileName);
}

std::string Session::exportCsv() {
  if (!RequireProfile(m_form, MessageId::ExportingError)) return {};
  return FormatTableCsv(written());
}

std::string Session::exportName() const {
  return ProposedFileName(BaseName(m_fileName), m_form.title(), "csv");
}

std::string Session::copyText(int row1, int col1, int row2, int col2) const {
  const CellBlock block = CellBlock::Spanning(row1, col1, row2, col2);
  std::set<int> rows, cols;
  // Data rows count from 1, so a block over rows 0 to 3 yields rows 1, 2 and 3, and one over row 0
  // alone yields none. The grid's clipboard copy counts them the same way.
  for (int r = std::max(block.row1, 1); r <= block.row2; ++r) rows.insert(r);
  for (int c = block.col1; c <= block.col2; ++c) cols.insert(c);
  return CopiedCellsText(
      std::move(rows), cols, [](int, int) { return true; }, [this](int r, int c) { return m_form.cellView(r, c); });
}

bool Session::requireProfile(std::string_view command) {
  if (command == "save") return RequireProfile(m_form, MessageId::SavingError);
  if (command == "exportCsv") return RequireProfile(m_form, MessageId::ExportingError);
  if (command == "print") return RequireProfile(m_form, MessageId::PrintingError);
  if (command == "plot") return RequireProfile(m_form, MessageId::PlottingError);
  if (command != "longSection" || !RequireProfile(m_form, MessageId::LongSectionError)) return false;
  // Labels that are no profile's (a file made by hand) are refused the same way.
  if (AnalyseProfile(m_form)) return true;
  m_form.showMessage(CatalogueMessage(MessageId::LongSectionError));
  return false;
}

std::string Session::ratingDefaults() {
  const ChannelInput in = ReadChannelInput(m_form, ChannelNeeds::Geometry, MessageId::RatingInsufficientInput);
  if (in.refusal) {
    m_form.showMessage(*in.refusal);
    return "null";
  }
  const RatingRange range = DefaultRatingRange(m_form.boxText(Box::Q));
  return outputs::JsonText(outputs::Json{{"from", range.from}, {"to", range.to}, {"steps", range.steps}}, false);
}

std::string Session::jumpDefaults() {
  const ChannelInput in = ReadChannelInput(m_form, ChannelNeeds::GeometryLengthDischarge, MessageId::JumpInsufficientInput);
  if (in.refusal) {
    m_form.showMessage(*in.refusal);
    return "null";
  }
  const ProfileResult depths = ChannelDepths(in.problem);
  if (depths.failure != GeometryFailure::None || depths.labelCount < 4) {
    m_form.showMessage(GeometryMessage(in.problem.channelType.value_or(ChannelType::Trapezoidal)));
    return "null";
  }
  const JumpDepths start =
      DefaultJumpDepths(depths.labels[2], depths.hasNormalDepth ? std::optional<float>(depths.labels[0]) : std::nullopt,
                        ReadBoxNumber(m_form.boxText(Box::YCont)).value_or(0));
  return outputs::JsonText(outputs::Json{{"upstream", start.upstream}, {"downstream", start.downstream}}, false);
}

std::string Session::formJson() const { return outputs::FormatJson(m_form, false); }

std::string Session::shownJson() const {
  std::string out;
  outputs::AppendShownJson(m_form, out);
  return out;
}

std::string Session::viewJson() const {
  outputs::Json view = outputs::Json{{"titleVisible", m_form.isTitleVisible()},
                           {"titleBlinking", m_form.isTitleBlinking()},
                           {"diamWidthCaption", m_form.diamWidthCaption()},
                           {"sideCaption", m_form.sideCaption()},
                           {"sideRowVisible", m_form.isSideRowVisible()},
                           {"headings", outputs::Json::array()}};
  for (int c = 0; c < kGridCols; ++c) view["headings"].push_back(m_form.cellText(0, c));
  std::string out;
  outputs::JsonWriter json(out, false);
  json.beginObject();
  outputs::WriteProfileMembers(m_form, json);
  json.key("analysis");
  outputs::WriteAnalysisJson(m_form, json);
  json.key("view");
  json.value(view);
  json.endObject();
  return out;
}

std::string Session::summaryText() const { return outputs::FormatText(m_form); }

std::string Session::analysisJson() const {
  std::string out;
  outputs::JsonWriter json(out, false);
  outputs::WriteAnalysisJson(m_form, json);
  return out;
}

std::string Session::ratingJson(std::string_view from, std::string_view to, std::string_view steps) {
  const RatingOutcome rating = ComputeRating(m_form, from, to, steps);
  outputs::Json json = outputs::RatingJson(m_form, rating, std::string(from), std::string(to), std::string(steps));
  // The printed page's heading, beside corvane-cli's keys.
  if (!rating.refusal) json["caseLines"] = CaseHeading(m_form.title(), rating.curve.channel, false);
  return outputs::JsonText(json, false);
}

std::string Session::jumpJson(std::string_view upstream, std::string_view downstream) {
  const JumpResult result = LocateJump(m_form, upstream, downstream);
  outputs::Json json = outputs::JumpJson(m_form, result);
  if (!result.refusal) json["caseLines"] = JumpCaseHeading(m_form.title(), result);
  return outputs::JsonText(json, false);
}

std::string Session::reportJson(std::string_view date) {
  return outputs::JsonText(outputs::ReportJson(ReportLines(written(), std::string(date))), false);
}

std::string Session::crossSectionJson(int row) const {
  const auto analysis = AnalyseProfile(m_form);
  if (!analysis || row < 0 || row >= static_cast<int>(analysis->rows.size())) return "null";
  const double depth = analysis->rows[static_cast<std::size_t>(row)].depth;
  // As the window draws it: room above the highest of the depths shown.
  const double top = std::max({depth, analysis->criticalDepth, analysis->normalDepth.value_or(0.0), 0.0}) * 1.3;
  const CrossSectionShape shape = CrossSection(analysis->section, depth, top > 0 ? top : 1.0);
  const auto points = [](const std::vector<SectionPoint>& polygon) {
    outputs::Json out = outputs::Json::array();
    for (const SectionPoint& p : polygon) out.push_back(outputs::Json::array({p.x, p.y}));
    return out;
  };
  outputs::Json json{{"outline", points(shape.outline)}, {"water", points(shape.water)},
                 {"depth", shape.depth}, {"height", shape.height}, {"halfWidth", shape.halfWidth},
                 {"normalDepth", nullptr}, {"criticalDepth", analysis->criticalDepth},
                 {"texts", outputs::Json{{"depth", FormatFixed2(shape.depth)},
                                     {"normalDepth", analysis->normalDepth ? FormatFixed2(*analysis->normalDepth) : "----"},
                                     {"criticalDepth", FormatFixed2(analysis->criticalDepth)}}}};
  if (analysis->normalDepth) json["normalDepth"] = *analysis->normalDepth;
  return outputs::JsonText(json, false);
}

std::string Session::drawingJson() const {
  const ComputedProfile* profile = m_form.computedProfile();
  if (!profile) return "null";
  outputs::Json rows = outputs::Json::array();
  for (const ProfileRow& r : profile->rows)
    rows.push_back(outputs::Json::array({r.distance, r.depth, r.energy, r.area, r.velocity, r.topWidth, r.forceMomentum}));
  outputs::Json json{{"rows", std::move(rows)}, {"longSection", nullptr},
                     {"caseLines", CaseHeading(profile->title, profile->problem, true)}};
  if (const auto analysis = AnalyseProfile(*profile)) {
    outputs::Json section{{"caption", ProfileCaption(*analysis)},
                      {"length", analysis->length},
                      {"normalDepth", nullptr},
                      {"criticalDepth", analysis->criticalDepth},
                      {"rows", outputs::Json::array()}};
    if (analysis->normalDepth) section["normalDepth"] = *analysis->normalDepth;
    for (const AnalysisRow& r : analysis->rows) {
      outputs::Json row{{"station", r.station}, {"depth", r.depth}, {"invert", r.invert}, {"surface", r.surface},
                    {"energyLine", r.energyLine}, {"froude", nullptr}, {"regime", RegimeWord(r.regime)}};
      if (r.froude) row["froude"] = *r.froude;
      section["rows"].push_back(std::move(row));
    }
    json["longSection"] = std::move(section);
  }
  return outputs::JsonText(json, false);
}

std::string Session::jumpDrawingJson(std::string_view upstream, std::string_view downstream) {
  const JumpResult r = LocateJump(m_form, upstream, downstream);
  m_form.clearMessages();  // jumpJson shows the refusal; this is only the picture
  if (r.refusal) return "null";
  const auto points = [](const TracedProfile& p) {
    outputs::Json out = outputs::Json::array();
    for (const SurfacePoint& q : p.points) out.push_back(outputs::Json::array({q.station, q.depth}));
    return out;
  };
  outputs::Json json{{"outcome", JumpOutcomeWord(r.outcome)},
                 {"length", r.channel.length},
                 {"unit", r.channel.units == UnitSystem::English ? "ft" : "m"},
                 {"criticalDepth", r.criticalDepth},
                 {"normalDepth", nullptr},
                 {"crown", nullptr},
                 {"jump", nullptr},
                 {"supercritical", points(r.supercritical)},
                 {"subcritical", points(r.subcritical)}};
  if (r.normalDepth) json["normalDepth"] = *r.normalDepth;
  if (r.crown) json["crown"] = *r.crown;
  if (r.jump)
    json["jump"] = outputs::Json{{"station", r.jump->station}, {"depthBefore", r.jump->depthBefore},
                             {"depthAfter", r.jump->depthAfter}, {"length", r.jump->length}};
  return outputs::JsonText(json, false);
}

std::string Session::culvertDefaults() const {
  outputs::Json shapes = outputs::Json::array(), inlets = outputs::Json::array();
  for (CulvertShape s : {CulvertShape::Circular, CulvertShape::Box, CulvertShape::Elongated})
    shapes.push_back(outputs::Json{{"name", CulvertShapeName(s)}, {"caption", CulvertShapeCaption(s)}});
  for (const InletType& t : kInletTypes)
    inlets.push_back(outputs::Json{{"name", t.cliName}, {"caption", t.caption}, {"shape", CulvertShapeName(t.shape)},
                                   {"ke", t.ke}});
  return outputs::JsonText(
      outputs::Json{{"crossing", CrossingJson(ProposedCrossing(m_form))}, {"shapes", shapes}, {"inlets", inlets}}, false);
}

std::string Session::culvertJson(std::string_view crossing) const {
  const CulvertReading reading = ReadCulvertInputs(CrossingTexts(crossing));
  CulvertResult result;
  if (!reading.usageError.empty()) result.refusal = Message{MessageIcon::Exclamation, "Culvert Input", reading.usageError};
  else if (reading.refusal) result.refusal = reading.refusal;
  else result = ComputeCulvert(reading.inputs);
  outputs::Json json = outputs::CulvertJson(result);
  json["usageError"] = reading.usageError.empty() ? outputs::Json(nullptr) : outputs::Json(reading.usageError);
  json["messages"] = outputs::Json::array();
  for (const Message& m : outputs::CulvertMessages(result))
    json["messages"].push_back(outputs::Json{{"icon", m.icon == MessageIcon::Information ? "information" : "exclamation"},
                                             {"title", m.title},
                                             {"text", m.text}});
  const CulvertInputs& in = result.inputs;
  json["headings"] = CulvertHeadings(in.units);
  const int fullFlow = CulvertFullFlowColumn(in.units);
  outputs::Json cells = outputs::Json::array(), grey = outputs::Json::array(), profiles = outputs::Json::array();
  for (const CulvertRow& row : result.rows) {
    cells.push_back(CulvertCells(row));
    outputs::Json greyRow = outputs::Json::array();
    if (row.computed() && row.fullFlowOutsideRange && fullFlow >= 0) greyRow.push_back(fullFlow);
    grey.push_back(std::move(greyRow));
    outputs::Json profile = outputs::Json::array();
    for (const BarrelPoint& p : row.profile) profile.push_back(outputs::Json::array({p.station, p.head, p.energy, p.full}));
    profiles.push_back(std::move(profile));
  }
  json["cells"] = std::move(cells);
  json["csv"] = result.rows.empty() ? std::string() : outputs::CulvertCsv(result);
  // corvane-cli's text up to its table: the crossing and the design row in words.
  const std::string text = result.rows.empty() ? std::string() : outputs::CulvertText(result);
  const std::size_t table = text.find("\n\n");
  json["summary"] = text.substr(0, table);
  json["grey"] = std::move(grey);
  json["designRow"] = result.rows.empty() ? outputs::Json(nullptr) : outputs::Json(result.designRow);
  json["drawing"] = outputs::Json{{"units", UnitsCliName(in.units)},
                                  {"length", in.length},
                                  {"inletInvert", in.inletInvert},
                                  {"outletInvert", in.outletInvert},
                                  {"rise", result.rise > 0 ? result.rise : BarrelRise(in)},
                                  {"crest", in.roadway ? outputs::Json(in.roadway->crest) : outputs::Json(nullptr)},
                                  {"profiles", std::move(profiles)}};
  return outputs::JsonText(json, false);
}

std::string Session::crossingFile(std::string_view crossing) const { return CrossingFileText(CrossingTexts(crossing)); }

std::string Session::readCrossing(std::string_view bytes) const {
  const CrossingReading reading = ReadCrossingFileText(bytes);
  if (!reading.error.empty()) return outputs::JsonText(outputs::Json{{"error", reading.error}}, false);
  return outputs::JsonText(outputs::Json{{"crossing", CrossingJson(reading.texts)}}, false);
}

std::string Session::takeMessages() {
  outputs::Json messages = outputs::Json::array();
  for (const Message& m : m_form.messages())
    messages.push_back(outputs::Json{{"icon", m.icon == MessageIcon::Information ? "information" : "exclamation"},
                                 {"title", m.title},
                                 {"text", m.text}});
  m_form.clearMessages();
  return outputs::JsonText(messages, false);
}

}  // namespace corvane::web
