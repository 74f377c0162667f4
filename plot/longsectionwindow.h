// SPDX-License-Identifier: GPL-3.0-or-later
// The "Long Section" window: the profile the main window shows as a long section, the chosen row's
// cross-section and a table of stations, elevations and Froude numbers. Not modal: it stays open
// beside the main window and is given each new profile (showAnalysis) as it is computed or opened.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "engine/analysis.h"
#include "messages/message.h"
#include "widgets/filedialog.h"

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

class LongSectionWindow : public QDialog {
  Q_OBJECT

 public:
  LongSectionWindow(QWidget* parent, QPrinter& printer);

  // The profile to show, or none (the drawings then say so). The control row is chosen.
  void showAnalysis(std::optional<ProfileAnalysis> analysis);
  const std::optional<ProfileAnalysis>& analysis() const { return m_analysis; }

  // Rows count from 0, the control row, in the grid's order.
  void chooseRow(int row);
  int chosenRow() const { return m_row; }

  // The table as tab-separated lines with its headings, as Copy puts it on the clipboard.
  QString tableText() const;

  // The buttons.
  void printSheet();
  void saveImage();
  void copyTable();

  // Where failures are reported (the main window); without one they go unreported.
  void setMessageSink(MessageSink* sink) { m_messages = sink; }
  void setImageDialogRunner(widgets::FileDialogRunner runner) { m_imageDialogRunner = std::move(runner); }
  QString lastImageName() const { return m_lastImage; }
  QString statusText() const;

  LongSectionView* longSectionView() const { return m_longSection; }
  CrossSectionView* crossSectionView() const { return m_crossSection; }
  QTableWidget* table() const { return m_table; }

 private:
  void fillTable();
  void report(const Message& message);

  QPrinter& m_printer;
  std::optional<ProfileAnalysis> m_analysis;
  int m_row = 0;
  LongSectionView* m_longSection;
  CrossSectionView* m_crossSection;
  QTableWidget* m_table;
  QPushButton* m_print;
  QPushButton* m_saveImage;
  QPushButton* m_copy;
  widgets::Panel3D* m_status;
  widgets::StatusHelp* m_help;
  MessageSink* m_messages = nullptr;
  widgets::FileDialogRunner m_imageDialogRunner;
  QString m_lastImage;
};

}  // namespace corvane
