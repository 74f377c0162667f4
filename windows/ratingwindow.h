// SPDX-License-Identifier: GPL-3.0-or-later
// The "Rating Curve" window: From, To and Steps for the main window's channel, the graph of
// normal and critical depth against discharge, the table, and Print, Save Image, Export CSV,
// Copy and Close. Not modal: it stays open beside the main window and follows its computes.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/rating.h"
#include "messages/message.h"
#include "widgets/filedialog.h"
#include "widgets/printer.h"

class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace corvane::widgets {
class InputBox;
class StatusHelp;
}

namespace corvane::windows {

class DrawingView;

class RatingWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  RatingWindow(QWidget* parent, QPrinter& printer);

  // Message boxes in front of this window.
  void showMessage(const Message& message) override;

  // The channel the next Calculate is for; title names it on the printout.
  void setChannel(const ChannelProblem& channel, const std::string& title);
  // Boxes as typed; calculate() reads them.
  void setRange(const QString& from, const QString& to, const QString& steps);
  // The range for the main window's present discharge, unless the user has typed one: a range
  // in other units or for another channel would pass for this one's.
  void offerRange(const QString& from, const QString& to, const QString& steps);
  // Whether the boxes hold what the user typed (all emptied counts as nothing typed).
  bool rangeTyped() const { return m_typed; }
  // Calculate: the curve for the boxes, or their message (and then no curve).
  bool calculate();
  // After the main window computed: the curve again for its channel, without a message box; a
  // channel that cannot be read (refusal) leaves no curve and says why in the status line.
  void follow(const ChannelProblem& channel, const std::string& title, const std::optional<Message>& refusal);
  const RatingCurve& curve() const { return m_curve; }
  // The table's texts as the screen shows them, headings first.
  QStringList tableLines() const;

  void printCurve();
  void saveImage();
  void exportCsv();
  void copyTable();

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_dialogRunner = std::move(runner); }
  void setPrintDialog(widgets::PrintDialogRunner runner) { m_printDialog = std::move(runner); }
  // What F9 does: compute in the main window.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHBoxLayout* makeInputs();
  void makeTable();
  QHBoxLayout* makeButtons();
  void describeParts();
  void showCurve();
  // No curve, and why, in the graph.
  void showNoCurve(const Message& refusal);

  QPrinter& m_printer;
  ChannelProblem m_channel;
  std::string m_title, m_curveTitle;
  RatingCurve m_curve;
  widgets::InputBox *m_from, *m_to, *m_steps;
  QPushButton *m_calculate, *m_print, *m_image, *m_csv, *m_copy, *m_close;
  DrawingView* m_graph;
  QTableWidget* m_table;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_dialogRunner;
  widgets::PrintDialogRunner m_printDialog;
  std::function<void()> m_compute;
  QString m_lastImage, m_lastCsv;
  bool m_typed = false;
};

}  // namespace corvane::windows
