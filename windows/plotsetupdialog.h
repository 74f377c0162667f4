// SPDX-License-Identifier: GPL-3.0-or-later
// The plot setup dialog frmPlotSetup: page orientation, graph style, line style and titles.
#pragma once

#include <functional>

#include <QDialog>

#include "windows/plotsettings.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace corvane {

class MessageSink;

class PlotSetupDialog : public QDialog {
  Q_OBJECT

 public:
  PlotSetupDialog(QWidget* parent, MessageSink& messages);

  // Where OK hands the settings (the plot window that opened the dialog); it may throw.
  using Apply = std::function<void(const PlotSettings&)>;
  void setApply(Apply apply) { m_apply = std::move(apply); }
  PlotSettings settings() const;
  // Writes the graph's titles into the title boxes; a box whose text changes checks its box.
  void showTitles(const QString& graph, const QString& bottom, const QString& left);

  // Hands the dialog's settings on; shows "Error Occurred" with the system's text on failure.
  void ApplyPlotSetup();

  // Closed from the system menu: the next "Customize" loads it afresh.
  bool isUnloaded() const { return m_unloaded; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void confirm();

  MessageSink& m_messages;
  Apply m_apply;
  bool m_unloaded = false;

  QRadioButton *m_portrait, *m_landscape, *m_line, *m_area, *m_thick, *m_thin, *m_patterned;
  QLineEdit *m_graphTitle, *m_bottomTitle, *m_leftTitle;
  QCheckBox *m_chkGraph, *m_chkX, *m_chkY;
};

}  // namespace corvane
