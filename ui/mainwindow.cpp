// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>

#include "engine/shape.h"
#include "form/commands.h"
#include "form/grid.h"
#include "form/staleresults.h"
#include "engine/texts.h"
#include "ui/helpviewer.h"
#include "ui/resultsgrid.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "widgets/ribbonbutton.h"
#include "widgets/statushelp.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace corvane::ui {
namespace {

using widgets::PxToTwips;
using widgets::ToQString;
using widgets::TwipsToPx;

// Designed size of the window's client area (below the menu bar), in twips.
constexpr int kClientWidth = 8790;
constexpr int kClientHeight = 5970;


}  // namespace

MainWindow::MainWindow(QWidget* parent, std::chrono::milliseconds blinkInterval)
    : QMainWindow(parent), m_form(*this), m_gridPanelWidth(kDesignedGridPanelWidth) {
  m_commands = std::make_unique<MainCommands>(*this, *this, [this](const QString& text) { setStatusText(text); });
  setUpStatusHelp();
  connectForm();

  m_blink.setParent(this);  // a part of the window, found by name like the others
  m_blink.setObjectName(QStringLiteral("tmrChoose"));
  m_blink.setInterval(blinkInterval);
  connect(&m_blink, &QTimer::timeout, this, [this] { m_form.title->setVisible(m_form.title->isHidden()); });
  m_blink.start();

  resize(TwipsToPx(kClientWidth), TwipsToPx(kClientHeight) + menuBar()->sizeHint().height());
  // Smaller than designed, the panels would overlap and the status text run through the inputs.
  setMinimumSize(size());
  m_designedSize = size();
  m_form.layoutDockedPanels();

  // The load handler.
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  InitializeMainWindow(*this);
  showUnits();
  m_form.boxes[static_cast<int>(Box::XL)]->setFocus();
}

// Members go in reverse order of declaration: the timer first, then the commands object, and the
// form it works on after that.
MainWindow::~MainWindow() = default;

void MainWindow::connectForm() {
  MainCommands& commands = *m_commands;
  for (const auto& [menu, status] : m_form.menus) {
    connect(menu, &QMenu::aboutToShow, this, [this, text = status] {
      setStatusText(text);
      m_itemHelpShown = false;
    });
    // An item with status help of its own shows it while highlighted; moving on to one without
    // brings back what the menu showed.
    connect(menu, &QMenu::hovered, this, [this, text = status](QAction* item) {
      const QString help = item->property(kItemHelp).toString();
      if (!help.isEmpty()) setStatusText(help);
      else if (m_itemHelpShown) setStatusText(text);
      m_itemHelpShown = !help.isEmpty();
    });
  }
  // A menu's help says what the menu is for while it is open; once an item has run, it has had its
  // say (Custom Channel Name puts its own text there).
  for (const auto& [item, command] : m_form.commandItems)
    connect(item, &QAction::triggered, this, [this, &commands, which = command] {
      if (which != Command::CustomName) setStatusText(QString());
      commands.run(which);
    });
  for (const auto& [button, command] : m_form.commandButtons)
    button->setCommand([&commands, which = command] { commands.run(which); });
  for (ChannelType type : kAllChannelTypes) {
    QAction* item = m_form.channelTypes[MenuIndexOf(type) - 1];
    connect(item, &QAction::triggered, this, [this, &commands, type] {
      setStatusText(QString());
      commands.guarded([this, type] { SelectChannelType(*this, type); });
    });
  }
  connect(m_form.english, &QAction::triggered, this, [this] {
    setStatusText(QString());
    ChooseEnglishUnits(*this);
  });
  connect(m_form.si, &QAction::triggered, this, [this] {
    setStatusText(QString());
    ChooseSIUnits(*this);
  });
  for (Box box : kAllBoxes) {
    widgets::InputBox* input = m_form.boxes[static_cast<int>(box)];
    connect(input, &QLineEdit::textChanged, this,
            [this, &commands, box] {
              commands.guarded([this, box] { CheckNumericEntry(*this, box); });
              showStaleness();
            });
    connect(input, &widgets::InputBox::enterPressed, this, [this, box] { onEnterInBox(box); });
  }
}

void MainWindow::setUpStatusHelp() {
  auto* help = new widgets::StatusHelp([this](const QString& text) { setStatusText(text); }, this);
  // The buttons' status help is their tool-tip.
  for (QWidget* button : {m_form.btnOpen, m_form.btnSave, m_form.btnPrint})
    help->setHelp(button, [button] { return button->toolTip(); });
  help->setHelp(
      m_form.grid, [this] { return m_stale ? ToQString(kStaleNotice) : QStringLiteral("Flow profile data."); },
      /*withChildren=*/true);
  help->setHelp(m_form.title, "Channel type or title.");
  help->setHelp(m_form.outputs, [this] {
    return m_stale ? ToQString(kStaleNotice)
                   : QStringLiteral("These values will be calculated.  Fill in the required inputs and "
                                    "select Compute from the Profile menu.");
  });
  help->setHelp(m_form.inputs, [this] {
    return isEnglishChecked() ? QStringLiteral("Enter the channel geometry, using feet and cfs.")
                              : QStringLiteral("Enter the channel geometry, using meters and cubic meters per second.");
  });
  help->setHelp(m_form.client, "");
  help->setHelp(m_form.toolBar, "");
}

// Needs m_designedSize to be set. A minimized window keeps the last panel size, since its own size
// says nothing useful, but the grid is still set up from the stored values.
void MainWindow::applyResizeRules() {
  if (!(windowState() & Qt::WindowMinimized)) {
    // The panel keeps the designed margins to the window's right and bottom edges, and never gets
    // smaller than designed: it follows the window both ways, also back to the designed size.
    const int widthMargin = PxToTwips(m_designedSize.width()) - kDesignedGridPanelWidth;
    const int heightMargin = PxToTwips(m_designedSize.height()) - kDesignedGridPanelHeight;
    // In effect the designed panel width plus the window's growth: a window 1500 twips wider than
    // designed gives a panel 1500 twips wider. With a narrower window the maximum holds the
    // designed width.
    m_gridPanelWidth = std::max(kDesignedGridPanelWidth, PxToTwips(width()) - widthMargin);
    m_gridPanelHeight = std::max(kDesignedGridPanelHeight, PxToTwips(height()) - heightMargin);
    m_form.placeGridPanel(m_gridPanelWidth, m_gridPanelHeight);
  }
  SetupResultsGrid(*this);
}

// The docked panels are laid out before the grid panel is sized and its columns are set up.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_form.layoutDockedPanels();
  applyResizeRules();
}

// Qt has already updated windowState() when this event arrives, so a restored window passes the
// minimized test and gets its panel size again.
void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) applyResizeRules();
}

// Closing the main window ends the program. The results of close() are not looked at, so a window
// that refuses does not keep this handler from reaching quit().
void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (HelpViewer* viewer = m_commands->helpViewer()) viewer->close();
  // The help viewer may be a top-level window too; once closed it is no longer visible and is
  // passed over. This window is left out because it is already closing.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->close();
  QCoreApplication::quit();
}

// Sees only keys that the focused widget did not accept. F1 with a modifier, such as Shift+F1,
// goes on to the base class.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    m_commands->showHelpContents();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// Enter moves on like Tab, but from the last usable box it returns to XL. That box is Slope, or
// YCont when the checked channel type has no side row. With no type checked, YCont still moves on
// to the next box.
void MainWindow::onEnterInBox(Box box) {
  QWidget* first = m_form.boxes[static_cast<int>(Box::XL)];
  const std::optional<ChannelType> type = CheckedChannelType(*this);
  const bool sideRowHidden = type && !HasSideRow(*type);
  if (box == Box::Slope || (box == Box::YCont && sideRowHidden)) {
    first->setFocus(Qt::TabFocusReason);
    return;
  }
  // sendEvent() delivers before it returns, so the event can live on the stack. The box handles it
  // as a real Tab key, which keeps the form's tab order as the one place that decides the next
  // box.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(m_form.boxes[static_cast<int>(box)], &tab);
}

// An empty status line says that the results are stale, while they are.
void MainWindow::setStatusText(const QString& text) {
  m_form.statusBar->setCaption(text.isEmpty() && m_stale ? ToQString(kStaleNotice) : text);
}

void MainWindow::showStaleness() {
  const bool stale = ResultsStale(*this);
  if (stale == m_stale) return;
  m_stale = stale;
  for (QLabel* label : m_form.resultLabels) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, stale ? palette.color(QPalette::Disabled, QPalette::WindowText)
                                                 : m_form.outputs->palette().color(QPalette::WindowText));
    label->setPalette(palette);
    label->setToolTip(stale ? ToQString(kStaleNotice) : QString());
  }
  const QString notice = ToQString(kStaleNotice);
  if (stale) setStatusText(notice);
  else if (m_form.statusBar->caption() == notice) setStatusText(QString());
}

// MainView.

std::string MainWindow::boxText(Box box) const { return m_form.boxes[static_cast<int>(box)]->text().toStdString(); }
// A text that differs from the present one emits textChanged, so CheckNumericEntry() runs for the
// box before this call returns, just as when the user types.
void MainWindow::setBoxText(Box box, std::string_view text) {
  m_form.boxes[static_cast<int>(box)]->setText(ToQString(text));
}

std::string MainWindow::labelText(ResultLabel label) const {
  return m_form.resultLabels[static_cast<int>(label)]->text().toStdString();
}
void MainWindow::setLabelText(ResultLabel label, std::string_view text) {
  m_form.resultLabels[static_cast<int>(label)]->setText(ToQString(text));
}

std::string MainWindow::cellText(int row, int col) const { return m_form.grid->cellText(row, col); }
void MainWindow::setCellText(int row, int col, std::string_view text) { m_form.grid->setCellText(row, col, text); }
int MainWindow::currentRow() const { return m_form.grid->currentRowIndex(); }
void MainWindow::setCurrentRow(int row) { m_form.grid->setCurrentRowIndex(row); }
int MainWindow::currentCol() const { return m_form.grid->currentColIndex(); }
void MainWindow::setCurrentCol(int col) { m_form.grid->setCurrentColIndex(col); }
void MainWindow::selectBlock(int row1, int col1, int row2, int col2) {
  m_form.grid->selectBlock(row1, col1, row2, col2);
}
std::string MainWindow::clipText() const { return m_form.grid->clipText(); }
void MainWindow::setSelectionText(std::string_view text) { m_form.grid->setSelectionText(text); }
void MainWindow::setTopRow(int row) { m_form.grid->setTopRow(row); }
void MainWindow::setColumnWidthTwips(int col, int twips) { m_form.grid->setColumnWidthPx(col, TwipsToPx(twips)); }

const ComputedProfile* MainWindow::computedProfile() const { return m_profile ? &*m_profile : nullptr; }
void MainWindow::setComputedProfile(std::optional<ComputedProfile> profile) {
  m_profile = std::move(profile);
  showStaleness();
}

bool MainWindow::isChannelTypeChecked(ChannelType type) const {
  return m_form.channelTypes[MenuIndexOf(type) - 1]->isChecked();
}

void MainWindow::setChannelTypeChecked(ChannelType type, bool checked) {
  m_form.channelTypes[MenuIndexOf(type) - 1]->setChecked(checked);
  showStaleness();
}

bool MainWindow::isEnglishChecked() const { return m_form.english->isChecked(); }
void MainWindow::setEnglishChecked(bool checked) {
  m_form.english->setChecked(checked);
  showUnits();
  showStaleness();
}
bool MainWindow::isSIChecked() const { return m_form.si->isChecked(); }
void MainWindow::setSIChecked(bool checked) {
  m_form.si->setChecked(checked);
  showUnits();
  showStaleness();
}

// The unit of each box and result beside its number, as the web page shows them; the grid's
// headings and the printed report keep their designed texts.
void MainWindow::showUnits() {
  const UnitSystem units = m_form.si->isChecked() ? UnitSystem::SI : UnitSystem::English;
  const QString length = ToQString(LengthUnit(units)), area = ToQString(AreaUnit(units));
  const std::pair<Box, QString> boxes[] = {{Box::XL, length},
                                           {Box::Q, ToQString(DischargeUnit(units))},
                                           {Box::D, length},
                                           {Box::YCont, length},
                                           {Box::Slope, m_form.sides->text().contains(QStringLiteral("Height")) ? length : QString()}};
  for (const auto& [box, unit] : boxes) m_form.boxes[static_cast<int>(box)]->setUnit(unit);
  const std::pair<ResultLabel, QString> results[] = {{ResultLabel::NormalDepth, length},
                                                     {ResultLabel::NormalArea, area},
                                                     {ResultLabel::CriticalDepth, length},
                                                     {ResultLabel::CriticalArea, area}};
  for (const auto& [label, unit] : results) ShowResultUnit(m_form.resultLabels[static_cast<int>(label)], unit);
}

std::string MainWindow::title() const { return m_form.title->text().toStdString(); }
void MainWindow::setTitle(std::string_view title) { m_form.title->setText(ToQString(title)); }
void MainWindow::setTitleVisible(bool visible) { m_form.title->setVisible(visible); }
// Leaves the title as the last tick set it, possibly hidden; setTitleVisible() decides what is
// seen afterwards.
void MainWindow::stopTitleBlink() { m_blink.stop(); }

std::string MainWindow::diamWidthCaption() const { return m_form.diamWidth->text().toStdString(); }
void MainWindow::setDiamWidthCaption(std::string_view caption) {
  m_form.diamWidth->setText(ToQString(caption));
  m_form.boxes[static_cast<int>(Box::D)]->setAccessibleName(m_form.diamWidth->text());
}
std::string MainWindow::sideCaption() const { return m_form.sides->text().toStdString(); }
void MainWindow::setSideCaption(std::string_view caption) {
  m_form.sides->setText(ToQString(caption));
  showUnits();
  m_form.boxes[static_cast<int>(Box::Slope)]->setAccessibleName(m_form.sides->text());
}
bool MainWindow::isSideRowVisible() const { return !m_form.sides->isHidden() && !m_form.sidesFrame->isHidden(); }

void MainWindow::setSideRowVisible(bool visible) {
  m_form.sides->setVisible(visible);
  m_form.sidesFrame->setVisible(visible);
}

void MainWindow::beep() {
  if (m_beeper) m_beeper();
  else QApplication::beep();
}

// Qt stacks override cursors, so each set needs one restore. The flag lets only changes through:
// two calls with true followed by one with false push once and pop once.
void MainWindow::setWaitCursor(bool on) {
  if (on == m_waitCursor) return;
  m_waitCursor = on;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

// User input is handled here as well, so other handlers can run before this returns and callers
// must expect changed state.
void MainWindow::processPendingEvents() { QCoreApplication::processEvents(); }

void MainWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

StaleChoice MainWindow::askStaleChoice(const Message& question) {
  if (m_staleAnswerer) return m_staleAnswerer(question);
  QMessageBox box(QMessageBox::Warning, ToQString(question.title), widgets::MessageBoxText(question),
                  QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  QPushButton* again = box.addButton(ToQString(kComputeAgainCaption), QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton(ToQString(kKeepComputedCaption), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(ToQString(kCancelCaption), QMessageBox::RejectRole);
  box.setDefaultButton(again);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == again) return StaleChoice::ComputeAgain;
  if (box.clickedButton() == keep) return StaleChoice::KeepComputed;
  return StaleChoice::Cancel;
}

}  // namespace corvane::ui
