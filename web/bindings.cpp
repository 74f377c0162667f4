// SPDX-License-Identifier: GPL-3.0-or-later
// The module's JavaScript interface (web/corvane.d.ts describes it). File bytes cross as
// Uint8Array, texts as strings.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "files/profilefile.h"
#include "web/session.h"

namespace corvane::web {
namespace {

using emscripten::val;

// Exposes RunCli and the Session class to JavaScript through embind. The small wrappers take
// std::string, which embind converts from JavaScript strings, and pass it on to Session methods
// that take string views; methods with no such parameter are mostly bound directly. File contents
// and program output go through Bytes and Uint8Array instead, because a string conversion would
// treat them as UTF-8 text.
std::string Bytes(const val& array) {
  std::string bytes(array["length"].as<std::size_t>(), '\0');
  // The view is a window onto the string's own memory, so JavaScript's set() copies straight into
  // it. The string must already have its full length, as the view cannot grow.
  val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
      .call<void>("set", array);
  return bytes;
}

val Uint8Array(const std::string& bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

#ifndef CORVANE_PAGE_MODULE
val RunCliFromJs(const val& args, const val& stdin) {
  const std::vector<std::string> arguments = emscripten::vecFromJSArray<std::string>(args);
  const CliRun run = RunCli(arguments, stdin.isUndefined() || stdin.isNull() ? std::string() : Bytes(stdin));
  val result = val::object();
  result.set("status", run.status);
  result.set("stdout", Uint8Array(run.out));
  result.set("stderr", Uint8Array(run.err));
  return result;
}

int RunCliOnStandardStreamsFromJs(const val& args) {
  return RunCliOnStandardStreams(emscripten::vecFromJSArray<std::string>(args));
}

val RunCliWithoutInput(const val& args) { return RunCliFromJs(args, val::undefined()); }
#endif

void OpenFlo(Session& s, const val& bytes, const std::string& name) { s.openFlo(Bytes(bytes), name); }
void RefuseFlo(Session& s, const val& head, const std::string& name) { s.refuseFlo(Bytes(head), name); }
double ProfileFileLimit() { return static_cast<double>(kLargestProfileFile); }
val SaveFlo(Session& s) { return Uint8Array(s.saveFlo()); }
val ExportCsv(Session& s) { return Uint8Array(s.exportCsv()); }
bool SetBoxText(Session& s, const std::string& box, const std::string& text) { return s.setBoxText(box, text); }
std::string BoxText(const Session& s, const std::string& box) { return s.boxText(box); }
std::string LabelText(const Session& s, const std::string& label) { return s.labelText(label); }
bool SelectChannelType(Session& s, const std::string& shape) { return s.selectChannelType(shape); }
bool ChooseUnits(Session& s, const std::string& units) { return s.chooseUnits(units); }
bool ApplyCustomName(Session& s, const std::string& title, const std::string& shape) { return s.applyCustomName(title, shape); }
void SavedAs(Session& s, const std::string& name) { s.savedAs(name); }
std::string RatingJson(Session& s, const std::string& from, const std::string& to, const std::string& steps) {
  return s.ratingJson(from, to, steps);
}
std::string JumpDrawingJson(Session& s, const std::string& up, const std::string& down) {
  return s.jumpDrawingJson(up, down);
}
bool RequireProfileFor(Session& s, const std::string& command) { return s.requireProfile(command); }
std::string ReportJson(Session& s, const std::string& date) { return s.reportJson(date); }
bool ResolveStale(Session& s, const std::string& choice) { return s.resolveStale(choice); }
std::string CulvertJson(const Session& s, const std::string& crossing) { return s.culvertJson(crossing); }
val CrossingFile(const Session& s, const std::string& crossing) { return Uint8Array(s.crossingFile(crossing)); }
std::string ReadCrossing(const Session& s, const val& bytes) { return s.readCrossing(Bytes(bytes)); }
std::string JumpJson(Session& s, const std::string& up, const std::string& down) { return s.jumpJson(up, down); }

}  // namespace

EMSCRIPTEN_BINDINGS(corvane) {
#ifndef CORVANE_PAGE_MODULE
  // Standard input is optional: an overload by the number of arguments.
  emscripten::function("runCli", &RunCliFromJs);
  emscripten::function("runCli", &RunCliWithoutInput);
  emscripten::function("runCliOnStandardStreams", &RunCliOnStandardStreamsFromJs);
#endif
  emscripten::function("profileFileLimit", &ProfileFileLimit);
  emscripten::function("shapes", &ShapesJson);
  emscripten::class_<Session>("Session")
      .constructor<>()
      .function("selectChannelType", &SelectChannelType)
      .function("chooseUnits", &ChooseUnits)
      .function("setBoxText", &SetBoxText)
      .function("boxText", &BoxText)
      .function("labelText", &LabelText)
      .function("cellText", &Session::cellText)
      .function("compute", &Session::compute)
      .function("applyCustomName", &ApplyCustomName)
      .function("customNameProposal", &Session::customNameProposal)
      .function("customNamePreselection", &Session::customNamePreselection)
      .function("openFlo", &OpenFlo)
      .function("refuseFlo", &RefuseFlo)
      .function("saveFlo", &SaveFlo)
      .function("saveName", &Session::saveName)
      .function("savedAs", &SavedAs)
      .function("exportCsv", &ExportCsv)
      .function("exportName", &Session::exportName)
      .function("copyText", &Session::copyText)
      .function("resultsStale", &Session::resultsStale)
      .function("resolveStale", &ResolveStale)
      .function("staleNotice", &Session::staleNotice)
      .function("staleQuestion", &Session::staleQuestion)
      .function("requireProfile", &RequireProfileFor)
      .function("ratingDefaults", &Session::ratingDefaults)
      .function("jumpDefaults", &Session::jumpDefaults)
      .function("formJson", &Session::formJson)
      .function("shownJson", &Session::shownJson)
      .function("viewJson", &Session::viewJson)
      .function("summaryText", &Session::summaryText)
      .function("analysisJson", &Session::analysisJson)
      .function("ratingJson", &RatingJson)
      .function("jumpJson", &JumpJson)
      .function("reportJson", &ReportJson)
      .function("crossSectionJson", &Session::crossSectionJson)
      .function("drawingJson", &Session::drawingJson)
      .function("jumpDrawingJson", &JumpDrawingJson)
      .function("culvertDefaults", &Session::culvertDefaults)
      .function("culvertJson", &CulvertJson)
      .function("crossingFile", &CrossingFile)
      .function("readCrossing", &ReadCrossing)
      .function("takeMessages", &Session::takeMessages);
}

}  // namespace corvane::web
