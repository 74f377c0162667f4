// SPDX-License-Identifier: GPL-3.0-or-later
// The "Rating Curve" window: From, To and Steps for the main window's channel, the graph of
// normal and critical depth against discharge, the table, and Print, Save Image, Export CSV,
// Copy and Close.
#pragma once

#include <QDialog>

#include "engine/rating.h"
#include "messages/message.h"
#include "widgets/filedialog.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace corvane::widgets {
class InputBox;
class StatusHelp;
}

namespace corvane::hydraulics {

class DrawingView;

class RatingWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  // channelTitle heads the printout.
  RatingWindow(QWidget* parent, QPrinter& printer, ChannelProblem channel, std::string channelTitle);

  // Message boxes in front of this window.
  void showMessage(const Message& message) override;

  // Boxes as typed; calculate() reads them.
  void setRange(const QString& from, const QString& to, const QString& steps);
  // Calculate: the curve for the boxes, or their message (the previous curve stays).
  bool calculate();
  const RatingCurve& curve() const { return m_curve; }

  void printCurve();
  void saveImage();
  void exportCsv();
  void copyTable();

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_dialogRunner = std::move(runner); }
  QString statusText() const;

 private:
  void showCurve();

  QPrinter& m_printer;
  ChannelProblem m_channel;
  std::string m_title;
  RatingCurve m_curve;
  widgets::InputBox *m_from, *m_to, *m_steps;
  DrawingView* m_graph;
  QTableWidget* m_table;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_dialogRunner;
  QString m_lastImage, m_lastCsv;
};

// The From and To a rating proposes for a discharge box text: a tenth of it and twice it.
QString DefaultFrom(const std::string& dischargeText);
QString DefaultTo(const std::string& dischargeText);

}  // namespace corvane::hydraulics
