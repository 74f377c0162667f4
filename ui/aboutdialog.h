// SPDX-License-Identifier: GPL-3.0-or-later
// frmAbout: the program's name, two notice lines and what the program is for.
#pragma once

#include <QDialog>

namespace corvane::ui {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace corvane::ui
