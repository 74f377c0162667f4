// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/lineprinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace corvane {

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
  if (!(m_column > 0.0)) m_column = 1.0;
  m_lineHeight = metrics.lineSpacing();
  m_ascent = metrics.ascent();
}

void LinePrinter::tab(int column) {
  const double target = (column - 1) * m_column;
  if (m_x > target) endLine();
  m_x = target;
}

void LinePrinter::print(const QString& text) {
  ensureRoom();
  if (!text.isEmpty()) m_painter.drawText(QPointF(m_x, m_y + m_ascent), text);
  m_x += QFontMetricsF(m_painter.font(), &m_device).horizontalAdvance(text);
}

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
  if (!m_device.newPage()) throw PrintFailure("The printer could not start a new page.");
  m_x = 0.0;
  m_y = 0.0;
}

void LinePrinter::ensureRoom() {
  if (m_y > 0.0 && m_y + m_lineHeight > m_device.height()) {
    const double x = m_x;
    newPage();
    m_x = x;
  }
}

}  // namespace corvane
