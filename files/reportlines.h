// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report of one copy as a line printer's lines, the one description that the paper,
// the PDF and the web page's printout are laid out from. It holds no measure of a text: wrapping
// and cutting by width are left to whoever lays the lines out in a real font.
#pragma once

#include <string>
#include <vector>

#include "engine/jump.h"
#include "engine/records.h"
#include "form/mainview.h"

namespace corvane {

// Where an item that does not fit is cut (with an ellipsis).
enum class ReportFit {
  Whole,     // never: a heading of the table, whose columns the next lines keep to
  PageEdge,  // at the page's right edge
  Column,    // a column's width before where the last heading line put the next item
};

// An item printed at a tab column (0: where the line stands) and followed, when zone is set, by a
// move to the next 14-column print zone.
struct ReportItem {
  int tab = 0;
  std::string text;
  bool zone = false;
  ReportFit fit = ReportFit::PageEdge;
};

// A line in its font: either one centred text, wrapped at blanks onto at most wrapLines lines of
// the page (the last cut when more is left), or items.
struct ReportLine {
  int points = 10;
  bool italic = false;
  bool centred = false;
  int wrapLines = 1;
  std::vector<ReportItem> items;  // a centred line holds one
  bool tableRow = false;          // a line of the profile's table
};

// Read from the window's texts as the printout reads them; `date` is today's in the reader's
// language.
std::vector<ReportLine> ReportLines(const MainView& view, const std::string& date);

// The case a printed window heads its page with: the channel's name; its shape and units; its
// size, Manning's n, slope and side; with withFlow its length and discharge too. Every number with
// its unit.
std::vector<std::string> CaseHeading(const std::string& title, const ChannelProblem& channel, bool withFlow);
// The jump's: the case with its flow, the two depths given, and the critical and normal depths;
// measured, the depths as the windows show them (FormatMeasure: metres to the millimetre).
std::vector<std::string> JumpCaseHeading(const std::string& title, const JumpResult& result, bool measured = false);

}  // namespace corvane
