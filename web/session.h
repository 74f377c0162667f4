// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's two entry points: corvane-cli's command line run in-process, and one main
// window per page (a MemoryForm) driven as a user drives the window. Texts are UTF-8 unless they
// are file bytes; the JSON is corvane-cli's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/memoryform.h"
#include "form/staleresults.h"

namespace corvane::web {

struct CliRun {
  int status = 0;
  std::string out, err;
};

// The channel types in the menu's order, from the shape table, as a JSON array of {name (the
// --shape name), menu (the menu's caption without its mnemonic mark), option (the dialog's),
// help (the menu item's status help, or "")}: the page builds its menu and dialog from it.
std::string ShapesJson();

// corvane-cli with these arguments (without the program's name); `in` is its standard input.
CliRun RunCli(const std::vector<std::string>& args, std::string_view in);
// corvane-cli on the module's own descriptors 0, 1 and 2, as the native program runs on the
// process's: standard input read only where a command reads it, the output written as it comes.
// The exit status.
int RunCliOnStandardStreams(const std::vector<std::string>& args);

class Session {
 public:
  Session() = default;

  // The menus: "trapezoidal", "circular", "ushaped", "elongated"; "english", "si". False for any
  // other name.
  bool selectChannelType(std::string_view shape);
  bool chooseUnits(std::string_view units);
  // A box by its control name (txtXL, txtQ, txtD, txtRN, txtSO, txtYCont, txtSlope) or corvane-cli's
  // option name (length, discharge, ...). Writing runs the window's input filter; the text is what
  // the box holds afterwards (empty for an unknown box).
  bool setBoxText(std::string_view box, std::string_view text);
  std::string boxText(std::string_view box) const;
  // A label by its control name (lblNormalDepth, lblNormalArea, lblCriticalDepth, lblCriticalArea,
  // lblControl), or lblChanTitle for the title.
  std::string labelText(std::string_view label) const;
  std::string cellText(int row, int col) const { return m_form.cellText(row, col); }

  // Profile > Compute (F9).
  void compute();
  // OK in the custom channel name dialog; shape "" keeps the type shown. The dialog's proposal.
  // False, with the desktop's message shown and nothing applied, for a title a profile file cannot hold.
  bool applyCustomName(std::string_view title, std::string_view shape);
  std::string customNameProposal() const;
  std::string customNamePreselection() const;

  // File > Open on bytes read from a file of that name.
  void openFlo(std::string_view bytes, std::string_view fileName);
  // File > Open on a file larger than any profile file (profileFileLimit), refused having read
  // only its head (some 80 bytes).
  void refuseFlo(std::string_view head, std::string_view fileName);
  // File > Save: the file's bytes, or empty with the refusal shown when there is no profile.
  std::string saveFlo();
  // The name the save dialog proposes: the last file opened or saved, else one made from the title.
  std::string saveName() const;
  // A name saved under, as the dialog's choice: proposed from then on.
  void savedAs(std::string_view fileName) { m_fileName = fileName; }
  // File > Export Table as CSV: the bytes, or empty with the refusal shown; the name proposed.
  std::string exportCsv();
  std::string exportName() const;
  // Ctrl+C over the block between two cells: the headings of its columns and its rows that hold
  // data, tab-separated, one line each.
  std::string copyText(int row1, int col1, int row2, int col2) const;

  // Whether the results are of other inputs than the boxes and menus show (the page greys them and
  // asks before Save, Export Table as CSV and Print).
  bool resultsStale() const { return ResultsStale(m_form); }
  // The answer to that question: "compute" computes again (true when that gives the profile of the
  // inputs shown), "keep" lets the save, the export and the report that follow, until the inputs
  // change, write the computed profile with its own inputs (true), anything else cancels (false).
  // True without an answer when the results are the inputs'.
  bool resolveStale(std::string_view choice);
  // The status line's notice of such results, and the question as {icon, title, text}.
  std::string staleNotice() const { return std::string(kStaleNotice); }
  std::string staleQuestion() const;

  // The precondition of Save, Export Table as CSV, Print, Plot and Long Section ("save", "exportCsv",
  // "print", "plot", "longSection"): false, with
  // the command's refusal shown, when there is no profile to act on.
  bool requireProfile(std::string_view command);
  // What the Rating Curve and Hydraulic Jump windows open with, from the boxes shown: {from, to,
  // steps} and {upstream, downstream} as texts; null, with the refusal shown, when the boxes do not
  // describe a channel.
  std::string ratingDefaults();
  std::string jumpDefaults();

  // corvane-cli's outputs of what the window shows.
  std::string formJson() const;      // compute --format json (with the analysis), compact
  std::string shownJson() const;     // the same without the analysis: what a compute changes
  std::string viewJson() const;      // the window's state: formJson's keys and the captions
  std::string summaryText() const;   // --format text
  std::string analysisJson() const;  // the long section's rows, null without a profile
  std::string ratingJson(std::string_view from, std::string_view to, std::string_view steps);
  std::string jumpJson(std::string_view upstream, std::string_view downstream);
  // The printed report, one copy, as the line printer's lines (ReportLines, outputs::ReportJson); date is today's
  // as the reader writes it.
  std::string reportJson(std::string_view date);
  // The cross-section at a row of the long section, to scale: {outline, water: [[x, y]...],
  // depth, height, halfWidth, normalDepth (null on an adverse slope), criticalDepth}; null when
  // there is no profile or no such row.
  std::string crossSectionJson(int row) const;
  // The shown profile's numbers for drawing it: {rows: [[distance, depth, energy, area, velocity,
  // top, F+M]...], longSection: null or {caption, length, normalDepth, criticalDepth, rows:
  // [{station, depth, invert, surface, energyLine, froude, regime}]}}; null without a profile.
  std::string drawingJson() const;
  // The jump's two traced profiles for drawing it: {outcome, length, unit, criticalDepth,
  // normalDepth, crown, jump: null or {station, depthBefore, depthAfter, length}, supercritical,
  // subcritical: [[station, depth]...]}; null when the jump is refused (jumpJson says why).
  std::string jumpDrawingJson(std::string_view upstream, std::string_view downstream);

  // The culvert dialog. A crossing crosses as a JSON object of texts under corvane-cli's option
  // names (kCulvertKeys; credit-exit-velocity true or false).
  // What it opens with: {crossing, shapes: [{name, caption}], inlets: [{name, caption, shape, ke}]},
  // the crossing proposed from the boxes shown.
  std::string culvertDefaults() const;
  // corvane-cli culvert --format json for the crossing, with "usageError" (null, or why the
  // crossing cannot be read), "headings" and each row's "cells" as the table shows them and
  // "grey" (the cells outside the full-flow method's range), and "drawing": {units, length,
  // inletInvert, outletInvert, rise, crest (null without a road), profiles: [[station, head,
  // energy, full]...] a row}; "summary", corvane-cli's text above its table, and "csv".
  std::string culvertJson(std::string_view crossing) const;
  // The crossing file of the texts; and a crossing file's bytes read: {crossing} or {error}.
  std::string crossingFile(std::string_view crossing) const;
  std::string readCrossing(std::string_view bytes) const;

  // The messages shown since they were last taken, as a JSON array of {icon, title, text}.
  std::string takeMessages();

 private:
  // The window, or its computed profile with its own inputs when that was chosen.
  MainView& written();

  MemoryForm m_form;
  bool m_keep = false;  // until the inputs change
  std::optional<ComputedInputsView> m_kept;
  std::string m_fileName;  // the last file opened or saved, as its name was given
};

}  // namespace corvane::web
