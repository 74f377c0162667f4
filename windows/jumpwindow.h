// SPDX-License-Identifier: GPL-3.0-or-later
// The "Hydraulic Jump" window: Upstream Depth (below the gate) and Downstream Depth (the
// tailwater) for the main window's channel, discharge and length; the long section with both
// profiles and the jump; the outcome in words and numbers; Print, Save Image, Copy and Close.
// Not modal: it stays open beside the main window and follows its computes.
#pragma once

#include <QDialog>
#include <functional>

#include "engine/jump.h"
#include "messages/message.h"
#include "widgets/filedialog.h"
#include "widgets/printer.h"

class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;

namespace corvane::widgets {
class InputBox;
class StatusHelp;
}

namespace corvane::windows {

class DrawingView;

class JumpWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  JumpWindow(QWidget* parent, QPrinter& printer);

  // Message boxes in front of this window.
  void showMessage(const Message& message) override;

  // The channel the next Locate is for; title names it on the printout.
  void setChannel(const ChannelProblem& channel, const std::string& title);
  void setDepths(const QString& upstream, const QString& downstream);
  // The depths for the main window's present channel, unless the user has typed some.
  void offerDepths(const QString& upstream, const QString& downstream);
  // Whether the boxes hold what the user typed (both emptied counts as nothing typed).
  bool depthsTyped() const { return m_typed; }
  // Locate: the jump for the boxes, or their message; after a refusal no jump is shown, and the
  // outcome says that there is none for the depths in the boxes.
  bool locate();
  // After the main window computed: the jump again for its channel, a refusal said in the outcome
  // rather than in a message box.
  void follow(const ChannelProblem& channel, const std::string& title, const std::optional<Message>& refusal);
  // Whether a jump is shown, and which.
  const JumpResult& result() const { return m_result; }
  // The case and the outcome, as Copy puts them on the clipboard.
  QStringList outcomeLines() const;

  void printJump();
  void saveImage();
  void copyOutcome();

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_dialogRunner = std::move(runner); }
  void setPrintDialog(widgets::PrintDialogRunner runner) { m_printDialog = std::move(runner); }
  // What F9 does: compute in the main window.
  void setComputeAction(std::function<void()> compute) { m_compute = std::move(compute); }

 private:
  QHBoxLayout* makeInputs();
  QHBoxLayout* makeButtons();
  void describeParts();
  void display(JumpResult result);
  void showRefusal(const Message& refusal);
  QStringList headLines() const;

  QPrinter& m_printer;
  ChannelProblem m_channel;
  std::string m_title, m_resultTitle;
  JumpResult m_result;
  bool m_located = false;
  bool m_typed = false;
  widgets::InputBox *m_upstream, *m_downstream;
  QPushButton *m_locate, *m_print, *m_image, *m_copy, *m_close;
  DrawingView* m_section;
  QLabel* m_outcome;
  QWidget* m_outcomePanel;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_dialogRunner;
  widgets::PrintDialogRunner m_printDialog;
  std::function<void()> m_compute;
  QString m_lastImage;
};

}  // namespace corvane::windows
