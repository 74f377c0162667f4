// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/plotsetupdialog.h"

#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <exception>

#include "messages/catalogue.h"
#include "windows/graph.h"
#include "widgets/platform.h"
#include "widgets/twips.h"

namespace corvane {
namespace {

QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  widgets::PlaceTwips(frame, l, t, w, h);
  return frame;
}

QRadioButton* Option(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(QString::fromLatin1(name));
  widgets::PlaceTwips(option, l, t, w, h);
  return option;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, int t) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(QString::fromLatin1(name));
  widgets::PlaceTwips(check, 360, t, 855, 375);
  return check;
}

// A title box in its own sunken 3D panel.
QLineEdit* TitleBox(QWidget* frame, const char* panelName, const char* boxName, int top) {
  auto* panel = new QFrame(frame);
  panel->setObjectName(QString::fromLatin1(panelName));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  widgets::PlaceTwips(panel, 1185, top, 4005, 315);
  auto* box = new QLineEdit(panel);
  box->setObjectName(QString::fromLatin1(boxName));
  box->setFrame(false);
  box->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  widgets::PlaceTwips(box, 12, 12, 3984, 288);
  return box;
}

}  // namespace

PlotSetupDialog::PlotSetupDialog(QWidget* parent, MessageSink& messages) : QDialog(parent), m_messages(messages) {
  setObjectName(QStringLiteral("frmPlotSetup"));
  setWindowTitle(QStringLiteral("Plot Setup"));
  resize(widgets::TwipsSize(5655, 4050));
  setFont(widgets::SansSerifFont());

  QGroupBox* orientation = Frame(this, "Frame3D1", QStringLiteral("Printing Page Orientation"), 120, 120, 2775, 975);
  m_portrait = Option(orientation, "optPortrait", QStringLiteral("Portrait"), 240, 360, 975, 375);
  m_landscape = Option(orientation, "optLandscape", QStringLiteral("Landscape"), 1320, 360, 1215, 375);
  QGroupBox* style = Frame(this, "Frame3D2", QStringLiteral("Graph Style"), 3120, 120, 2415, 975);
  m_line = Option(style, "optLine", QStringLiteral("Line"), 240, 360, 855, 375);
  m_area = Option(style, "optArea", QStringLiteral("Area"), 1200, 360, 735, 375);
  QGroupBox* titles = Frame(this, "Frame3D3", QStringLiteral("Graph Titles"), 120, 1215, 5415, 1590);
  m_graphTitle = TitleBox(titles, "Panel3D1", "txtGraphTitle", 255);
  m_bottomTitle = TitleBox(titles, "Panel3D2", "txtBottomTitle", 675);
  m_leftTitle = TitleBox(titles, "Panel3D3", "txtLeftTitle", 1095);
  m_chkGraph = Check(this, "chkGraph", QStringLiteral("Chart "), 1440);
  m_chkX = Check(this, "chkXaxis", QStringLiteral("X-Axis"), 1845);
  m_chkY = Check(this, "chkYaxis", QStringLiteral("Y-Axis"), 2265);
  QGroupBox* lines = Frame(this, "Frame3D4", QStringLiteral("Line Styles"), 120, 2910, 3855, 975);
  m_thick = Option(lines, "optThickLines", QStringLiteral("Thick Lines"), 240, 240, 1335, 375);
  m_thin = Option(lines, "optThinLines", QStringLiteral("Thin Lines"), 240, 600, 1215, 255);
  m_patterned = Option(lines, "optPtrnLines", QStringLiteral("Patterned Lines"), 1920, 240, 1695, 375);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdOk"));
  widgets::PlaceTwips(ok, 4320, 3015, 1215, 375);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  widgets::PlaceTwips(cancel, 4320, 3495, 1215, 375);
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);

  // Each title box is named by the check box beside it, which labels it.
  for (auto [box, check] : {std::pair{m_graphTitle, m_chkGraph}, std::pair{m_bottomTitle, m_chkX}, std::pair{m_leftTitle, m_chkY}})
    box->setAccessibleName(check->text().trimmed() + QStringLiteral(" title"));

  // The check boxes stand over the titles frame, beside their boxes.
  m_chkGraph->raise();
  m_chkX->raise();
  m_chkY->raise();

  m_portrait->setChecked(true);
  m_line->setChecked(true);
  m_thick->setChecked(true);

  QWidget* order[] = {m_portrait, m_landscape, m_line,      m_area, m_chkGraph,   m_chkX,        m_chkY,
                      m_thick,    m_patterned, m_thin,      ok,     cancel,       m_graphTitle, m_bottomTitle,
                      m_leftTitle};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(m_area, &QRadioButton::toggled, this, [this](bool area) {
    for (QRadioButton* option : {m_thick, m_thin, m_patterned}) option->setEnabled(!area);
  });
  const auto checksOnChange = [this](QLineEdit* box, QCheckBox* check) {
    connect(box, &QLineEdit::textChanged, check, [check] { check->setChecked(true); });
    box->installEventFilter(this);
  };
  checksOnChange(m_graphTitle, m_chkGraph);
  checksOnChange(m_bottomTitle, m_chkX);
  checksOnChange(m_leftTitle, m_chkY);
  for (QRadioButton* option : {m_portrait, m_landscape, m_line, m_area, m_thick, m_thin, m_patterned})
    option->installEventFilter(this);

  connect(ok, &QPushButton::clicked, this, &PlotSetupDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QWidget::hide);

  widgets::MakeDialog3D(this);
  widgets::TrimSystemMenu(this);
  widgets::CenterForm(this);
}

PlotSettings PlotSetupDialog::settings() const {
  PlotSettings settings;
  settings.orientation = m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
  settings.areaGraph = !m_line->isChecked();
  settings.lines = m_thick->isChecked()  ? PlotSettings::Lines::Thick
                   : m_thin->isChecked() ? PlotSettings::Lines::Thin
                                         : PlotSettings::Lines::Patterned;
  if (m_chkGraph->isChecked()) settings.graphTitle = m_graphTitle->text();
  if (m_chkX->isChecked()) settings.bottomTitle = m_bottomTitle->text();
  if (m_chkY->isChecked()) settings.leftTitle = m_leftTitle->text();
  return settings;
}

void PlotSetupDialog::showTitles(const QString& graph, const QString& bottom, const QString& left) {
  // Only a text that differs is a change of the box.
  const auto write = [](QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
  };
  write(m_graphTitle, graph);
  write(m_bottomTitle, bottom);
  write(m_leftTitle, left);
}

bool PlotSetupDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      const auto selectAll = [box] { box->setSelection(0, std::min<int>(1000, box->text().size())); };
      selectAll();
      // A mouse click places the cursor after the focus arrives; select again once it has.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, box, selectAll);
    }
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    if (auto* option = qobject_cast<QRadioButton*>(watched); option && option->isEnabled()) {
      option->setChecked(true);
      confirm();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PlotSetupDialog::confirm() {
  hide();
  ApplyPlotSetup();
}

void PlotSetupDialog::ApplyPlotSetup() {
  try {
    if (!m_apply) throw GraphError("The plot window is not loaded.");
    m_apply(settings());
  } catch (const std::exception& e) {
    m_messages.showMessage(WithSystemText(MessageId::ErrorOccurred, e.what()));
  }
}

void PlotSetupDialog::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) m_unloaded = true;
}

}  // namespace corvane
