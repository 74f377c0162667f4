// SPDX-License-Identifier: GPL-3.0-or-later
// The "Long Section" window: the profile the main window shows as a long section, the chosen row's
// cross-section and a table of stations (upstream first), elevations and Froude numbers. Not
// modal: it stays open beside the main window and is given each new profile (showAnalysis) as it
// is computed or opened.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "engine/analysis.h"
#include "messages/message.h"
#include "widgets/filedialog.h"
#include "widgets/printer.h"

class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace corvane::widgets {
class Panel3D;
class StatusHelp;
}

namespace corvane {

class LongSectionView;
class CrossSectionView;

class LongSectionWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  LongSectionWindow(QWidget* parent, QPrinter& printer);

  // Message boxes in front of this window.
  void showMessage(const Message& message) override;

  // The profile to show, or none (the drawings then say so), and the lines that name its case on
  // the printout (the channel's name, shape, units and inputs). The control row is chosen.
  void showAnalysis(std::optional<ProfileAnalysis> analysis, QStringList caseLines = {});
  const std::optional<ProfileAnalysis>& analysis() const { return m_analysis; }

  // Rows count from 0, the control row, in the grid's order; the table shows them by station.
  void chooseRow(int row);
  // The grid row shown in the table's row.
  int rowOfTableRow(int tableRow) const;

  // The table as tab-separated lines with its headings, as Copy puts it on the clipboard.
  QString tableText() const;

  // The buttons.
  void printSheet();
  void saveImage();
  void copyTable();

  void setImageDialogRunner(widgets::FileDialogRunner runner) { m_imageDialogRunner = std::move(runner); }
  void setPrintDialog(widgets::PrintDialogRunner runner) { m_printDialog = std::move(runner); }
  // What F9 does: compute in the main window.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }
  QString lastImageName() const { return m_lastImage; }


 private:
  void makeTable();
  QHBoxLayout* makeButtons();
  void describeParts();
  void fillTable();

  QPrinter& m_printer;
  std::optional<ProfileAnalysis> m_analysis;
  QStringList m_case;
  std::vector<int> m_order;  // the grid rows in station order
  int m_row = 0;
  LongSectionView* m_longSection;
  CrossSectionView* m_crossSection;
  QTableWidget* m_table;
  QPushButton* m_print;
  QPushButton* m_saveImage;
  QPushButton* m_copy;
  QPushButton* m_close;
  widgets::Panel3D* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_imageDialogRunner;
  widgets::PrintDialogRunner m_printDialog;
  std::function<void()> m_compute;
  QString m_lastImage;
};

}  // namespace corvane
