// SPDX-License-Identifier: GPL-3.0-or-later
// The "Hydraulic Jump" window: Upstream Depth (below the gate) and Downstream Depth (the
// tailwater) for the main window's channel, discharge and length; the long section with both
// profiles and the jump; the outcome in words and numbers; Print, Save Image, Copy and Close.
#pragma once

#include <QDialog>

#include "engine/jump.h"
#include "messages/message.h"
#include "widgets/filedialog.h"

class QLabel;
class QPrinter;

namespace corvane::widgets {
class InputBox;
class StatusHelp;
}

namespace corvane::hydraulics {

class DrawingView;

class JumpWindow : public QDialog, public MessageSink {
  Q_OBJECT

 public:
  JumpWindow(QWidget* parent, QPrinter& printer, ChannelProblem channel, std::string channelTitle);

  // Message boxes in front of this window.
  void showMessage(const Message& message) override;

  void setDepths(const QString& upstream, const QString& downstream);
  // Locate: the jump for the boxes, or their message (the previous result stays).
  bool locate();
  const JumpResult& result() const { return m_result; }
  QString outcomeText() const;

  void printJump();
  void saveImage();
  void copyOutcome();

  void setFileDialogRunner(widgets::FileDialogRunner runner) { m_dialogRunner = std::move(runner); }
  QString statusText() const;

 private:
  QStringList headLines() const;

  QPrinter& m_printer;
  ChannelProblem m_channel;
  std::string m_title;
  JumpResult m_result;
  bool m_located = false;
  widgets::InputBox *m_upstream, *m_downstream;
  DrawingView* m_section;
  QLabel* m_outcome;
  QLabel* m_status;
  widgets::StatusHelp* m_help;
  widgets::FileDialogRunner m_dialogRunner;
  QString m_lastImage;
};

// The depths the window proposes: half the critical depth below the gate; as tailwater the
// control depth when it is subcritical, else the normal depth when it is, else 1.5 x critical.
QString DefaultUpstreamDepth(float criticalDepth);
QString DefaultDownstreamDepth(float criticalDepth, std::optional<float> normalDepth, double controlDepth);

}  // namespace corvane::hydraulics
