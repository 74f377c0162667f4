// SPDX-License-Identifier: GPL-3.0-or-later
// A borderless text box whose first characters are selected when the focus arrives, and in which
// Enter is swallowed and reported instead of typed: the main window's input boxes and the title
// box of the custom channel name dialog.
#pragma once

#include <QLineEdit>

namespace corvane::widgets {

class InputBox : public QLineEdit {
  Q_OBJECT

 public:
  // selectOnFocus: how many characters, from the first, are selected when the focus arrives.
  explicit InputBox(int selectOnFocus, QWidget* parent = nullptr);

  // The unit shown at the box's right end, beside what is typed ("ft", "cfs"); none when empty.
  void setUnit(const QString& unit);
  QString unit() const { return m_unit; }

 signals:
  // Enter (Return or the keypad's Enter) was pressed and swallowed.
  void enterPressed();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_selectOnFocus;
  QString m_unit;
};

}  // namespace corvane::widgets
