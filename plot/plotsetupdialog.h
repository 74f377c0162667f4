// The plot setup dialog frmPlotSetup: page orientation, graph style, line style and titles.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QRadioButton;

namespace corvane {

class Graph;
class MessageSink;

class PlotSetupDialog : public QDialog {
  Q_OBJECT

 public:
  PlotSetupDialog(QWidget* parent, QPrinter& printer, MessageSink& messages);

  // The graph the settings go to.
  void setTarget(Graph* graph);
  // Writes the graph's titles into the title boxes; a box whose text changes checks its box.
  void showTitles(const QString& graph, const QString& bottom, const QString& left);

  // Applies the dialog's settings to the graph and redraws it; shows "Error Occurred" on failure.
  void ApplyPlotSetup();

  // Closed from the system menu: the next "Customize" loads it afresh.
  bool isUnloaded() const { return m_unloaded; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void confirm();

  QPrinter& m_printer;
  MessageSink& m_messages;
  QPointer<Graph> m_graph;
  bool m_unloaded = false;

  QRadioButton *m_portrait, *m_landscape, *m_line, *m_area, *m_thick, *m_thin, *m_patterned;
  QLineEdit *m_graphTitle, *m_bottomTitle, *m_leftTitle;
  QCheckBox *m_chkGraph, *m_chkX, *m_chkY;
};

}  // namespace corvane
