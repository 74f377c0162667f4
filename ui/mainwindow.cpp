#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>

#include <exception>

#include "engine/commands.h"
#include "engine/grid.h"
#include "messages/report.h"
#include "ui/aboutdialog.h"
#include "ui/channamedialog.h"
#include "widgets/inputbox.h"
#include "widgets/messagebox.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "ui/resultsgrid.h"
#include "widgets/ribbonbutton.h"
#include "widgets/statushelp.h"
#include "widgets/twips.h"

#include "ui/exportcommands.h"
#include "ui/filecommands.h"
#include "ui/plotcommand.h"
#include "ui/printcommand.h"
#include "widgets/printer.h"
#include "report/reportpdf.h"
#include "ui/printsetupdialog.h"

namespace corvane::ui {
namespace {

// Designed size of the window's client area (below the menu bar), in twips.
constexpr int kClientWidth = 8790;
constexpr int kClientHeight = 5970;
constexpr int kToolBarHeight = 435;
constexpr int kStatusBarHeight = 360;
constexpr int kGridPanelLeft = 2760;
constexpr int kGridPanelTop = 600;
constexpr int kGridInset = 15;
// Selected when the focus arrives in an input box: in practice the whole entry.
constexpr int kSelectOnFocus = 100;

// The resize rules: beyond these outer sizes the grid panel grows with the window.
constexpr int kWidthThreshold = 8850;
constexpr int kHeightThreshold = 6600;
constexpr int kWidthAllowance = 2985;
constexpr int kHeightAllowance = 1800;

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kTitleBlue(0x00, 0x00, 0xC0);

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QFont TitleFont() {
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPointSizeF(12);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

QFont PanelCaptionFont() {
  QFont font = widgets::SansSerifFont(true);
  font.setUnderline(true);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                  int height) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  widgets::PlaceTwips(label, left, top, width, height);
  return label;
}

struct BoxDesign {
  Box box;
  const char* box_name;
  const char* frame_name;
  int frame_top;
  const char* label_name;
  const char* caption;
  int label_top;
};

constexpr BoxDesign kBoxDesigns[] = {
    {Box::XL, "txtXL", "Panel3D1", 255, "Label3", "Channel Length", 360},
    {Box::Q, "txtQ", "Panel3D2", 630, "Label4", "Discharge", 705},
    {Box::D, "txtD", "Panel3D3", 990, "lblDiamWidth", "Diameter", 1065},
    {Box::RN, "txtRN", "Panel3D4", 1350, "Label6", "Manning's N", 1440},
    {Box::SO, "txtSO", "Panel3D5", 1725, "Label7", "Invert Slope", 1785},
    {Box::YCont, "txtYCont", "Panel3D6", 2100, "Label8", "Control Depth", 2130},
    {Box::Slope, "txtSlope", "pnlSides", 2475, "lblSides", "Side Slope, m", 2520},
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Corvane 1.0a"));
  setWindowIcon(QIcon(QStringLiteral(":/corvane/corvane-32.png")));
  setFont(widgets::SansSerifFont(true));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kLightGrey);
  pal.setColor(QPalette::Button, kLightGrey);
  setPalette(pal);

  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("frmMainClient"));
  m_client->setAutoFillBackground(true);
  setCentralWidget(m_client);

  createMenus();
  createToolBar(m_client);
  createInputs(m_client);
  createOutputs(m_client);
  createGrid(m_client);
  m_statusBar = new widgets::Panel3D(m_client, widgets::Panel3D::Bevel::Inset);
  m_statusBar->setObjectName(QStringLiteral("pnlStatusBar"));
  m_statusBar->setCaptionPlace(widgets::Panel3D::CaptionPlace::Left);
  createStatusHelp(m_client);
  setUpTabOrder();

  m_blink.setObjectName(QStringLiteral("tmrChoose"));
  m_blink.setInterval(500);
  connect(&m_blink, &QTimer::timeout, this, [this] { m_title->setVisible(m_title->isHidden()); });
  m_blink.start();

  m_fileCommands = new ProfileFileCommands(this, *this);
  m_exportCommands = new ExportCommands(this, *this);
#include "widgets/printer.h"
#include "report/reportpdf.h"

  m_helpFile = FindHelpFile(QCoreApplication::applicationDirPath());

  resize(widgets::TwipsToPx(kClientWidth), widgets::TwipsToPx(kClientHeight) + menuBar()->sizeHint().height());
  layoutDockedPanels();

  // The load handler.
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  InitializeMainWindow(*this);
  m_boxes[static_cast<int>(Box::XL)]->setFocus();
}

MainWindow::~MainWindow() = default;

QPrinter& MainWindow::printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_printer;
}

PrintCommand* MainWindow::printCommand() {
  if (!m_printCommand) m_printCommand = std::make_unique<PrintCommand>(this, *this, printer());
  return m_printCommand.get();
}

PlotCommand* MainWindow::plotCommand() {
  if (!m_plotCommand) m_plotCommand = std::make_unique<PlotCommand>(this, *this, printer());
  return m_plotCommand.get();
}

void MainWindow::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  auto addMenu = [&](const char* name, const QString& caption, const QString& status) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    connect(menu, &QMenu::aboutToShow, this, [this, status] { setStatusText(status); });
    return menu;
  };
  auto addItem = [&](QMenu* menu, const char* name, const QString& caption, void (MainWindow::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (command) connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    return action;
  };

  m_fileMenu = addMenu("mnuFile", QStringLiteral("&File"), QStringLiteral("Open, Save, or Print a flow profile."));
  addItem(m_fileMenu, "mnuOpen", QStringLiteral("&Open Profile"), &MainWindow::openProfile);
  addItem(m_fileMenu, "mnuSave", QStringLiteral("&Save to Disk"), &MainWindow::saveProfile);
  addItem(m_fileMenu, "mnuPrint", QStringLiteral("&Print"), &MainWindow::printProfile);
  addItem(m_fileMenu, "mnuPrintSetup", QStringLiteral("Print Set&up"), &MainWindow::printSetup);
  // The exports, in a group of their own. Their mnemonics (D, C) clash with no other item's, so
  // the letters of the items above still choose them at once.
  m_fileMenu->addSeparator()->setObjectName(QStringLiteral("mnuExportSeparator"));
  addItem(m_fileMenu, "mnuExportPdf", QStringLiteral("Export Report as P&DF..."), &MainWindow::exportPdf);
  addItem(m_fileMenu, "mnuExportCsv", QStringLiteral("Export Table as &CSV..."), &MainWindow::exportCsv);
  m_fileMenu->addSeparator()->setObjectName(QStringLiteral("mnuSeperator"));
  QAction* exitItem = addItem(m_fileMenu, "mnuExit", QStringLiteral("&Exit"), nullptr);
  connect(exitItem, &QAction::triggered, this, &QWidget::close);

  m_channelsMenu = addMenu("mnuChannels", QStringLiteral("Channel &Type"),
                           QStringLiteral("Select a channel type or create a custom channel name."));
  const QString typeCaptions[] = {QStringLiteral("&Trapezoidal"), QStringLiteral("&Circular"),
                                  QStringLiteral("&Ushaped"), QStringLiteral("&Elongated Circular")};
  for (int i = 1; i <= 4; ++i) {
    QAction* item = addItem(m_channelsMenu, "mnuChannelType", typeCaptions[i - 1], nullptr);
    item->setProperty("index", i);
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, i] {
      try {
        SelectChannelType(*this, i);
      } catch (...) {
        ReportUnexpectedError(*this);
      }
    });
    m_channelType[i] = item;
  }
  addItem(m_channelsMenu, "mnuChannelName", QStringLiteral("Custom Channel &Name"), &MainWindow::chooseCustomName);

  m_unitsMenu = addMenu("mnuUnits", QStringLiteral("&Units"), QStringLiteral("Select a system of units."));
  m_english = addItem(m_unitsMenu, "mnuEnglish", QStringLiteral("&English"), nullptr);
  m_si = addItem(m_unitsMenu, "mnuSI", QStringLiteral("&SI"), nullptr);
  m_english->setCheckable(true);
  m_si->setCheckable(true);
  connect(m_english, &QAction::triggered, this, [this] { ChooseEnglishUnits(*this); });
  connect(m_si, &QAction::triggered, this, [this] { ChooseSIUnits(*this); });

  m_profileMenu = addMenu("mnuProfile", QStringLiteral("&Profile"),
                          QStringLiteral("Compute water surface profile or plot existing profile."));
  addItem(m_profileMenu, "mnuCompute", QStringLiteral("&Compute"), &MainWindow::computeProfile);
  addItem(m_profileMenu, "mnuPlot", QStringLiteral("&Plot"), &MainWindow::plotProfile);

  m_helpMenu = addMenu("mnuHelp", QStringLiteral("&Help"), QStringLiteral("For Help select Contents or Press F1."));
  QAction* contents = addItem(m_helpMenu, "mnuHelpContents", QStringLiteral("&Contents"), nullptr);
  // Asks for help the way a user does, with F1 to the window that has the focus.
  connect(contents, &QAction::triggered, this, [this] {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this) target = this;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &f1);
  });
  addItem(m_helpMenu, "mnuAbout", QStringLiteral("&About"), &MainWindow::showAbout);
}

void MainWindow::createToolBar(QWidget* client) {
  m_toolBar = new widgets::Panel3D(client);
  m_toolBar->setObjectName(QStringLiteral("pnlToolBar"));

  auto addButton = [&](const char* name, widgets::ToolPicture picture, int left, int height, void (MainWindow::*command)()) {
    auto* button = new widgets::RibbonButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(widgets::DrawToolPicture(picture)));
    widgets::PlaceTwips(button, left, 45, 360, height);
    button->setCommand([this, command] { runCommand(command); });
    return button;
  };
  m_btnSave = addButton("btnSave", widgets::ToolPicture::Disk, 460, 330, &MainWindow::saveProfile);
  m_btnOpen = addButton("btnOpen", widgets::ToolPicture::OpenFolder, 100, 336, &MainWindow::openProfile);
  m_btnPrint = addButton("btnPrint", widgets::ToolPicture::Printer, 820, 330, &MainWindow::printProfile);

  m_title = MakeLabel(m_toolBar, "lblChanTitle", Q(kPlaceholderTitle), 1056, 72, 6648, 300);
  m_title->setAlignment(Qt::AlignCenter);
  m_title->setFont(TitleFont());
  QPalette pal = m_title->palette();
  pal.setColor(QPalette::WindowText, kTitleBlue);
  m_title->setPalette(pal);
}

void MainWindow::createInputs(QWidget* client) {
  m_inputs = new widgets::Panel3D(client);
  m_inputs->setObjectName(QStringLiteral("pnlInputs"));
  m_inputs->setCaption(QStringLiteral("Required Input:"));
  m_inputs->setCaptionFont(PanelCaptionFont());
  widgets::PlaceTwips(m_inputs, 120, 600, 2535, 2895);

  for (const BoxDesign& d : kBoxDesigns) {
    auto* frame = new widgets::Panel3D(m_inputs, widgets::Panel3D::Bevel::Inset);
    frame->setObjectName(QString::fromLatin1(d.frame_name));
    widgets::PlaceTwips(frame, 1560, d.frame_top, 870, 330);
    auto* box = new widgets::InputBox(kSelectOnFocus, frame);
    box->setObjectName(QString::fromLatin1(d.box_name));
    box->setGeometry(frame->contentsRect());
    m_boxes[static_cast<int>(d.box)] = box;
    const Box which = d.box;
    connect(box, &QLineEdit::textChanged, this, [this, which] {
      try {
        CheckNumericEntry(*this, which);
      } catch (...) {
        ReportUnexpectedError(*this);
      }
    });
    connect(box, &widgets::InputBox::enterPressed, this, [this, which] { onEnterInBox(which); });

    const int width = d.box == Box::XL ? 1365 : 1335;
    QLabel* label = MakeLabel(m_inputs, d.label_name, QString::fromLatin1(d.caption), 120, d.label_top, width, 255);
    if (d.box == Box::D) m_diamWidth = label;
    if (d.box == Box::Slope) {
      m_sides = label;
      m_sidesFrame = frame;
    }
  }
}

void MainWindow::createOutputs(QWidget* client) {
  m_outputs = new widgets::Panel3D(client);
  m_outputs->setObjectName(QStringLiteral("pnlOutputs"));
  m_outputs->setCaption(QStringLiteral("Program Output:"));
  m_outputs->setCaptionFont(PanelCaptionFont());
  widgets::PlaceTwips(m_outputs, 120, 3600, 2550, 1815);

  auto value = [&](ResultLabel which, const char* name, int left, int top, int width) {
    QLabel* label = MakeLabel(m_outputs, name, QString(), left, top, width, 255);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, kLightGrey);
    label->setPalette(pal);
    m_resultLabels[static_cast<int>(which)] = label;
  };
  value(ResultLabel::Control, "lblControl", 1080, 1515, 1335);
  value(ResultLabel::CriticalArea, "lblCriticalArea", 1560, 1200, 855);
  value(ResultLabel::CriticalDepth, "lblCriticalDepth", 1560, 960, 855);
  value(ResultLabel::NormalArea, "lblNormalArea", 1560, 600, 855);
  value(ResultLabel::NormalDepth, "lblNormalDepth", 1560, 360, 855);
  MakeLabel(m_outputs, "Label12", QStringLiteral("XSec Area ="), 360, 1200, 1095, 270);
  MakeLabel(m_outputs, "Label2", QStringLiteral("Critical Depth = "), 120, 960, 1410, 255);
  MakeLabel(m_outputs, "Label11", QStringLiteral("Control is "), 240, 1515, 915, 240);
  MakeLabel(m_outputs, "Label10", QStringLiteral("Normal Depth = "), 105, 360, 1365, 255);
  MakeLabel(m_outputs, "Label9", QStringLiteral("XSec Area ="), 360, 600, 1215, 255);
}

void MainWindow::createGrid(QWidget* client) {
  m_gridBack = new widgets::Panel3D(client);
  m_gridBack->setObjectName(QStringLiteral("pnlGridBack"));
  m_grid = new ResultsGrid(m_gridBack);
  m_grid->setObjectName(QStringLiteral("grdFlowData"));
  placeGridPanel();
}

void MainWindow::createStatusHelp(QWidget* client) {
  m_statusHelp = new widgets::StatusHelp([this](const QString& text) { setStatusText(text); }, this);
  auto fixed = [](const char* text) { return [t = QString::fromLatin1(text)] { return t; }; };
  m_statusHelp->setHelp(m_btnOpen, fixed("Opens an existing flow profile"));
  m_statusHelp->setHelp(m_btnSave, fixed("Saves the current flow profile"));
  m_statusHelp->setHelp(m_btnPrint, fixed("Prints the current flow profile"));
  m_statusHelp->setHelp(m_grid, fixed("Flow profile data."), /*withChildren=*/true);
  m_statusHelp->setHelp(m_title, fixed("Channel type or title."));
  m_statusHelp->setHelp(m_outputs, fixed("These values will be calculated.  Fill in the required inputs and "
                                         "select Compute from the Profile menu."));
  m_statusHelp->setHelp(m_inputs, [this] {
    return isEnglishChecked() ? QStringLiteral("Enter the channel geometry, using feet and cfs.")
                              : QStringLiteral("Enter the channel geometry, using meters and cubic meters per second.");
  });
  m_statusHelp->setHelp(client, fixed(""));
  m_statusHelp->setHelp(m_toolBar, fixed(""));
}

void MainWindow::setUpTabOrder() {
  QWidget* previous = nullptr;
  for (Box box : kAllBoxes) {
    QWidget* current = m_boxes[static_cast<int>(box)];
    if (previous) QWidget::setTabOrder(previous, current);
    previous = current;
  }
  QWidget::setTabOrder(previous, m_grid);
}

void MainWindow::layoutDockedPanels() {
  const int width = m_client->width();
  m_toolBar->setGeometry(0, 0, width, widgets::TwipsToPx(kToolBarHeight));
  const int statusHeight = widgets::TwipsToPx(kStatusBarHeight);
  m_statusBar->setGeometry(0, m_client->height() - statusHeight, width, statusHeight);
}

void MainWindow::placeGridPanel() {
  widgets::PlaceTwips(m_gridBack, kGridPanelLeft, kGridPanelTop, m_gridPanelWidth, m_gridPanelHeight);
  widgets::PlaceTwips(m_grid, kGridInset, kGridInset, m_gridPanelWidth - 2 * kGridInset, m_gridPanelHeight - 2 * kGridInset);
}

void MainWindow::applyResizeRules() {
  if (!(windowState() & Qt::WindowMinimized)) {
    const int outerWidth = widgets::PxToTwips(width());
    const int outerHeight = widgets::PxToTwips(height());
    if (outerWidth > kWidthThreshold) m_gridPanelWidth = outerWidth - kWidthAllowance;
    if (outerHeight > kHeightThreshold) m_gridPanelHeight = outerHeight - kHeightAllowance;
    placeGridPanel();
  }
  SetupResultsGrid(*this);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutDockedPanels();
  applyResizeRules();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) applyResizeRules();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  widgets::Unregister3D();
  event->accept();
  if (m_helpViewer) m_helpViewer->close();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible()) window->close();
  QCoreApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    showHelpContents();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::onEnterInBox(Box box) {
  QWidget* first = m_boxes[static_cast<int>(Box::XL)];
  const bool sideRowHidden = isChannelTypeChecked(2) || isChannelTypeChecked(3);
  if (box == Box::Slope || (box == Box::YCont && sideRowHidden)) {
    first->setFocus(Qt::TabFocusReason);
    return;
  }
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(m_boxes[static_cast<int>(box)], &tab);
}

void MainWindow::runCommand(void (MainWindow::*command)()) {
  try {
    (this->*command)();
  } catch (...) {
    setWaitCursor(false);
    ReportUnexpectedError(*this);
  }
}

// Commands.

void MainWindow::computeProfile() { ComputeProfile(*this); }

void MainWindow::openProfile() {
  m_fileCommands->open();
}

void MainWindow::saveProfile() {
  m_fileCommands->save();
}

void MainWindow::printProfile() {
  printCommand()->run();
}

void MainWindow::plotProfile() {
  plotCommand()->run();
}

void MainWindow::printSetup() {
  PrintSetupDialog dialog(printer(), this);
  dialog.exec();  // cancelled: the previous printer stays, no message
}

void MainWindow::exportPdf() {
  m_exportCommands->exportPdf();
}

void MainWindow::exportCsv() {
  m_exportCommands->exportCsv();
}

void MainWindow::chooseCustomName() {
  {
    ChanNameDialog dialog(*this, this);
    dialog.exec();
  }
  setStatusText(QStringLiteral("Choose a channel type and enter a channel name."));
}

void MainWindow::showAbout() {
  AboutDialog dialog(this);
  dialog.exec();
}

void MainWindow::showHelpContents() {
  if (!QFileInfo::exists(m_helpFile)) return;
  if (!m_helpViewer) m_helpViewer = new HelpViewer(this);
  m_helpViewer->showContents(m_helpFile);
}

QString MainWindow::statusText() const { return m_statusBar->caption(); }
void MainWindow::setStatusText(const QString& text) { m_statusBar->setCaption(text); }
bool MainWindow::isTitleShown() const { return !m_title->isHidden(); }

QAction* MainWindow::channelTypeAction(int index) const {
  return index >= 1 && index <= 4 ? m_channelType[index] : nullptr;
}

// MainView.

std::string MainWindow::boxText(Box box) const { return m_boxes[static_cast<int>(box)]->text().toStdString(); }

void MainWindow::setBoxText(Box box, std::string_view text) { m_boxes[static_cast<int>(box)]->setText(Q(text)); }

std::string MainWindow::labelText(ResultLabel label) const { return resultLabel(label)->text().toStdString(); }

void MainWindow::setLabelText(ResultLabel label, std::string_view text) { resultLabel(label)->setText(Q(text)); }

std::string MainWindow::cellText(int row, int col) const { return m_grid->cellText(row, col); }
void MainWindow::setCellText(int row, int col, std::string_view text) { m_grid->setCellText(row, col, text); }
int MainWindow::currentRow() const { return m_grid->currentRowIndex(); }
void MainWindow::setCurrentRow(int row) { m_grid->setCurrentRowIndex(row); }
int MainWindow::currentCol() const { return m_grid->currentColIndex(); }
void MainWindow::setCurrentCol(int col) { m_grid->setCurrentColIndex(col); }
void MainWindow::selectBlock(int row1, int col1, int row2, int col2) { m_grid->selectBlock(row1, col1, row2, col2); }
std::string MainWindow::clipText() const { return m_grid->clipText(); }
void MainWindow::setSelectionText(std::string_view text) { m_grid->setSelectionText(text); }
void MainWindow::setTopRow(int row) { m_grid->setTopRow(row); }
void MainWindow::setColumnWidthTwips(int col, int twips) { m_grid->setColumnWidthPx(col, widgets::TwipsToPx(twips)); }

bool MainWindow::isChannelTypeChecked(int index) const {
  const QAction* item = channelTypeAction(index);
  return item && item->isChecked();
}

void MainWindow::setChannelTypeChecked(int index, bool checked) {
  if (QAction* item = channelTypeAction(index)) item->setChecked(checked);
}

bool MainWindow::isEnglishChecked() const { return m_english->isChecked(); }
void MainWindow::setEnglishChecked(bool checked) { m_english->setChecked(checked); }
bool MainWindow::isSIChecked() const { return m_si->isChecked(); }
void MainWindow::setSIChecked(bool checked) { m_si->setChecked(checked); }

std::string MainWindow::title() const { return m_title->text().toStdString(); }
void MainWindow::setTitle(std::string_view title) { m_title->setText(Q(title)); }
void MainWindow::setTitleVisible(bool visible) { m_title->setVisible(visible); }
void MainWindow::stopTitleBlink() { m_blink.stop(); }

std::string MainWindow::diamWidthCaption() const { return m_diamWidth->text().toStdString(); }
void MainWindow::setDiamWidthCaption(std::string_view caption) { m_diamWidth->setText(Q(caption)); }
std::string MainWindow::sideCaption() const { return m_sides->text().toStdString(); }
void MainWindow::setSideCaption(std::string_view caption) { m_sides->setText(Q(caption)); }
bool MainWindow::isSideRowVisible() const { return !m_sides->isHidden() && !m_sidesFrame->isHidden(); }

void MainWindow::setSideRowVisible(bool visible) {
  m_sides->setVisible(visible);
  m_sidesFrame->setVisible(visible);
}

void MainWindow::beep() {
  ++m_beeps;
  QApplication::beep();
}

void MainWindow::setWaitCursor(bool on) {
  if (on == m_waitCursor) return;
  m_waitCursor = on;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWindow::processPendingEvents() { QCoreApplication::processEvents(); }

void MainWindow::showMessage(const Message& message) { widgets::ShowMessageBox(this, message); }

}  // namespace corvane::ui
