// SPDX-License-Identifier: GPL-3.0-or-later
// The "Culvert" window: one road crossing typed in groups (barrel, inlet, site, tailwater,
// roadway, discharges and an optional design allowable), its table with a row per discharge, the
// performance curve and the barrel of the chosen row; Open and Save of a crossing file, Print,
// Save Image, Export CSV, Copy and Close. Not modal. Every number shown is the engine's.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "engine/culvert.h"
#include "engine/culvertinput.h"
#include "messages/message.h"
#include "widgets/filedialog.h"
#include "widgets/printer.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace corvane::widgets {
class InputBox;
class StatusHelp;
}

namespace corvane::windows {

class DrawingView;

class CulvertWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  CulvertWindow(QWidget* parent, QPrinter& printer);

  void showMessage(const Message& message) override;

  // The boxes, combos and check box as these texts give them (keys of kCulvertKeys); a key that
  // is absent empties its box. Unknown names of units, shape or inlet are left as they were.
  void setTexts(const CulvertTexts& texts);
  // What the window holds, as the crossing file and corvane-cli take it: only the boxes in use
  // (a circular barrel's span is not sent, nor a free outfall's depth).
  CulvertTexts texts() const;
  // The title the printout and the image are headed with.
  void setTitle(const std::string& title) { m_title = title; }

  // Calculate: the table for the boxes, or their message (the previous table stays).
  bool calculate();
  const CulvertResult& result() const { return m_result; }
  bool hasResult() const { return !m_result.rows.empty(); }
  // The row the barrel is drawn for.
  int chosenRow() const;
  void chooseRow(int row);
  // The table's texts as the screen shows them, headings first, tab-separated.
  QStringList tableLines() const;

  void openCrossing();
  void saveCrossing();
  void printCulvert();
  void saveImage();
  void exportCsv();
  void copyTable();

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_dialogRunner = std::move(runner); }
  void setPrintDialog(widgets::PrintDialogRunner runner) { m_printDialog = std::move(runner); }

 private:
  QWidget* makeInputs();
  void makeTable();
  QHBoxLayout* makeButtons();
  void describeParts();
  void fillInlets();
  void showInUse();
  void showUnits();
  void showResult();
  QStringList headingLines() const;

  QPrinter& m_printer;
  std::string m_title, m_resultTitle;
  CulvertResult m_result;
  std::map<std::string, widgets::InputBox*, std::less<>> m_boxes;  // by key
  std::map<std::string, QLabel*, std::less<>> m_captions;
  QComboBox *m_units, *m_shape, *m_inlet, *m_tailwater;
  QCheckBox* m_credit;
  QPushButton *m_calculate, *m_open, *m_save, *m_print, *m_image, *m_csv, *m_copy, *m_close;
  DrawingView* m_drawing;
  QTableWidget* m_table;
  QLabel* m_summary;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_dialogRunner;
  widgets::PrintDialogRunner m_printDialog;
  QString m_lastImage, m_lastCsv, m_lastCrossing;
};

}  // namespace corvane::windows
