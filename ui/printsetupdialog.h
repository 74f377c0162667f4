// SPDX-License-Identifier: GPL-3.0-or-later
// The printer setup form of Print Setup: the printer, its paper and the orientation, with OK and
// Cancel. OK applies the choice to the printer that every later printout uses; Cancel changes
// nothing.
#pragma once

#include <QDialog>
#include <QList>
#include <QPageSize>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace corvane::ui {

class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the printer's present settings.
  PrintSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

  void accept() override;

 private:
  // The chosen printer's papers, keeping the one chosen when that printer has it too.
  void fillPapers();

  QPrinter& m_printer;
  QComboBox* m_printerBox;
  QComboBox* m_paperBox;
  QLabel* m_noPrinter;
  QRadioButton* m_portrait;
  QRadioButton* m_landscape;
  QList<QPageSize> m_papers;  // as listed in m_paperBox
};

}  // namespace corvane::ui
