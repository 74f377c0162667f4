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

 signals:
  // Enter (Return or the keypad's Enter) was pressed and swallowed.
  void enterPressed();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int m_selectOnFocus;
};

}  // namespace corvane::widgets
