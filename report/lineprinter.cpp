// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/lineprinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace corvane {

// Places text on a paged device by a running position, m_x and m_y, that the printing and moving
// methods share. setFont derives the column width, line height and ascent from the current font,
// and tab and zone turn columns into pixels with them. Text goes out through print, which first
// breaks the page if the line has no room. endLine just moves the position, so a page starts when
// something is printed on it.
double AverageCharWidth(const QFont& font, QPaintDevice* device) {
  // Weights per thousand characters of English text.
  static constexpr struct {
    char c;
    int weight;
  } kWeights[] = {{'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
                  {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
                  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
                  {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};
  const QFontMetricsF metrics(font, device);
  double sum = 0.0;
  for (const auto& w : kWeights) sum += w.weight * metrics.horizontalAdvance(QChar::fromLatin1(w.c));
  // The weights add up to 1000, so this is a true mean; a changed weight needs a changed divisor.
  return sum / 1000.0;
}

LinePrinter::LinePrinter(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device) {
  setFont(painter.font());
}

void LinePrinter::setFont(const QFont& font) {
  m_font = font;
  m_painter.setFont(font);
  const QFontMetricsF metrics(m_painter.font(), &m_device);
  m_column = AverageCharWidth(m_painter.font(), &m_device);
  // The negated test also catches NaN. zone divides by this width, so it must stay positive.
  if (!(m_column > 0.0)) m_column = 1.0;
  m_lineHeight = metrics.lineSpacing();
  m_ascent = metrics.ascent();
}

void LinePrinter::tab(int column) {
  const double target = (column - 1) * m_column;
  // With a column of 10 pixels, tab(5) aims at 40: from x 30 it stays on the line, from x 50 it
  // goes to the next one.
  if (m_x > target) endLine();
  m_x = target;
}

void LinePrinter::print(const QString& text) {
  ensureRoom();
  if (!text.isEmpty()) m_painter.drawText(QPointF(m_x, m_y + m_ascent), text);
  m_x += QFontMetricsF(m_painter.font(), &m_device).horizontalAdvance(text);
}

namespace {

// No line of a page holds more characters than this: a longer text is cut before it is measured,
// so that a huge one costs no more than a long one.
constexpr qsizetype kLongestLine = 2048;

}  // namespace

double LinePrinter::pageWidth() const { return m_device.width(); }

void LinePrinter::printWithin(const QString& text, double right) {
  const QFontMetricsF metrics(m_painter.font(), &m_device);
  const QString bounded = text.left(kLongestLine);
  const double room = right - m_x;
  if (metrics.horizontalAdvance(bounded) <= room && bounded.size() == text.size()) {
    print(text);
    return;
  }
  // Without room an empty string is printed, which moves nothing but can still start a page.
  print(room > 0.0 ? metrics.elidedText(bounded, Qt::ElideRight, room) : QString());
}

void LinePrinter::printCentredWrapped(const QString& text, int maxLines) {
  const QString bounded = text.left(kLongestLine * maxLines);
  const double width = m_device.width();
  QTextLayout layout(bounded, m_painter.font(), &m_device);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The last permitted line takes the whole remainder, not just its wrapped part, so the width
    // test below can tell that text was left over.
    if (lines.size() + 1 == maxLines) {
      lines.push_back(bounded.mid(line.textStart()));
      break;
    }
    lines.push_back(bounded.mid(line.textStart(), line.textLength()));
  }
  layout.endLayout();
  if (lines.isEmpty()) lines.push_back(QString());
  const QFontMetricsF metrics(m_painter.font(), &m_device);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i].trimmed();
    // The ellipsis is added before eliding, so a text cut at the length bound shows it even when
    // the remainder fits the width.
    if (i + 1 == lines.size() && (metrics.horizontalAdvance(line) > width || bounded.size() < text.size()))
      line = metrics.elidedText(line + QChar(0x2026), Qt::ElideRight, width);
    if (i > 0) endLine();
    printCentred(lines.size() == 1 && bounded.size() == text.size() ? text : line);
  }
}

// With a column of 10 pixels zones start at 0, 140 and 280: x 50 moves to 140, and x 140 moves on
// to 280.
void LinePrinter::zone() {
  const double width = kZoneColumns * m_column;
  // A tiny tolerance keeps an item that ends exactly on a zone start from skipping a zone.
  m_x = (std::floor(m_x / width + 1e-9) + 1.0) * width;
}

void LinePrinter::printCentred(const QString& text) {
  const double width = QFontMetricsF(m_painter.font(), &m_device).horizontalAdvance(text);
  m_x = (m_device.width() - width) / 2.0;
  print(text);
}

void LinePrinter::endLine() {
  m_x = 0.0;
  m_y += m_lineHeight;
}

void LinePrinter::newPage() {
  // The throw comes before the position is reset, so a refused page leaves x and y as they were.
  if (!m_device.newPage()) throw PrintFailure("The printer could not start a new page.");
  m_x = 0.0;
  m_y = 0.0;
}

void LinePrinter::ensureRoom() {
  // At the top of a page no break is made, so a line taller than the page is still printed there.
  // x is kept across the break, so a tab before the print holds on the new page.
  if (m_y > 0.0 && m_y + m_lineHeight > m_device.height()) {
    const double x = m_x;
    newPage();
    m_x = x;
  }
}

}  // namespace corvane
