// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the manner of a line printer with proportional fonts, on a painter over a paged device:
// a column is the average character width of the current font (column 1 the left edge of the
// printable area), print zones are 14 columns wide, and a line that does not fit on the page
// continues on a new one.
#pragma once

#include <QFont>
#include <QString>
#include <stdexcept>

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace corvane {

// The average character width that columns are counted in: the classic weighted mean of the
// lower-case letters and the space (the OS/2 table's original definition). Fonts that are metric
// twins of one another give the same width by it, whichever revision of that definition the
// font file itself records.
double AverageCharWidth(const QFont& font, QPaintDevice* device);

// The device refused something (a new page).
class PrintFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LinePrinter {
 public:
  static constexpr int kZoneColumns = 14;

  LinePrinter(QPainter& painter, QPagedPaintDevice& device);

  void setFont(const QFont& font);
  const QFont& font() const { return m_font; }
  // Average character width of the current font, in device pixels.
  double columnWidth() const { return m_column; }
  double x() const { return m_x; }

  // To column n of this line, or of the next one when the position is already past it.
  void tab(int column);
  // Prints text at the print position and moves past it.
  void print(const QString& text);
  // The same, cut with an ellipsis where it would pass `right` (in device pixels).
  void printWithin(const QString& text, double right);
  // Prints text centred on the page width, wrapped at blanks (or anywhere in a word wider than
  // the page) onto at most maxLines lines, the last cut with an ellipsis when more is left; each
  // line but the last is ended.
  void printCentredWrapped(const QString& text, int maxLines);
  double pageWidth() const;
  // To the start of the next print zone.
  void zone();
  // Prints text centred on the page width, from wherever the line stands.
  void printCentred(const QString& text);
  // Ends the line; on an empty line this advances one line of the current font.
  void endLine();
  // Starts a new page; throws PrintFailure when the device refuses.
  void newPage();

 private:
  void ensureRoom();

  QPainter& m_painter;
  QPagedPaintDevice& m_device;
  QFont m_font;
  double m_column = 1.0, m_lineHeight = 1.0, m_ascent = 0.0;
  double m_x = 0.0, m_y = 0.0;  // y: top of the current line
};

}  // namespace corvane
