// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/inputbox.h"

#include <QPainter>

#include <QKeyEvent>

#include <limits>

namespace corvane::widgets {

InputBox::InputBox(int selectOnFocus, QWidget* parent) : QLineEdit(parent), m_selectOnFocus(selectOnFocus) {
  setFrame(false);
  setMaxLength(std::numeric_limits<int>::max());
}

void InputBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  setSelection(0, m_selectOnFocus);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit enterPressed();
    return;
  }
  // A letter held with Alt is a mnemonic that no menu took; it is not typing. (AltGr comes as the
  // group switch, so characters typed with it still reach the box.)
  if (event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void InputBox::setUnit(const QString& unit) {
  if (unit == m_unit) return;
  m_unit = unit;
  // The text stops short of the unit, which stands in the room this leaves.
  const int room = unit.isEmpty() ? 0 : fontMetrics().horizontalAdvance(unit) + fontMetrics().averageCharWidth();
  setTextMargins(0, 0, room, 0);
  update();
}

void InputBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (m_unit.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText));
  painter.drawText(rect().adjusted(0, 0, -fontMetrics().averageCharWidth() / 2, 0), Qt::AlignRight | Qt::AlignVCenter,
                   m_unit);
}

}  // namespace corvane::widgets
