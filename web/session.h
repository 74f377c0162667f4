// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's two entry points: corvane-cli's command line run in-process, and one main
// window per page (a MemoryForm) driven as a user drives the window. Texts are UTF-8 unless they
// are file bytes; the JSON is corvane-cli's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/memoryform.h"

namespace corvane::web {

struct CliRun {
  int status = 0;
  std::string out, err;
};

// corvane-cli with these arguments (without the program's name); `in` is its standard input.
CliRun RunCli(const std::vector<std::string>& args, std::string_view in);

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
  void applyCustomName(std::string_view title, std::string_view shape);
  std::string customNameProposal() const;
  std::string customNamePreselection() const;

  // File > Open on bytes read from a file of that name.
  void openFlo(std::string_view bytes, std::string_view fileName);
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

  // The precondition of Print, Plot and Long Section ("print", "plot", "longSection"): false, with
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
  std::string reportJson(std::string_view date) const;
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

  // The messages shown since they were last taken, as a JSON array of {icon, title, text}.
  std::string takeMessages();

 private:
  MemoryForm m_form;
  std::string m_fileName;  // the last file opened or saved, as its name was given
};

}  // namespace corvane::web
