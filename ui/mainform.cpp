// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainform.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QMainWindow>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>

#include "engine/shape.h"
#include "form/commands.h"
#include "engine/texts.h"
#include "ui/appicon.h"
#include "ui/resultsgrid.h"
#include "widgets/inputbox.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "widgets/ribbonbutton.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace corvane::ui {
namespace {

using widgets::InputBox;
using widgets::Panel3D;
using widgets::PlaceTwips;
using widgets::RibbonButton;
using widgets::ToQString;
using widgets::ToolPicture;

// Lays out the main form from constant tables: menus, tool bar, input boxes, result labels,
// results grid and status bar. The constructor creates the client area first, since the panels are
// its children, then runs the build steps and links the tab order. Widgets and actions are kept in
// public members, some in arrays indexed by enum value, and those that run a command are listed
// beside it for the caller to connect. Positions are in twips, 1/1440 inch, relative to the parent
// widget. The docked bars get their geometry from layoutDockedPanels, which the constructor leaves
// to the caller.
constexpr int kGridPanelLeft = 2760;
constexpr int kGridPanelTop = 600;
constexpr int kGridInset = 15;
constexpr int kToolBarHeight = 435;
constexpr int kStatusBarHeight = 360;
// Selected when the focus arrives in an input box: in practice the whole entry.
constexpr int kSelectOnFocus = 100;

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kTitleBlue(0x00, 0x00, 0xC0);

// One top-level menu. The status text is stored beside the menu in menus; nothing here displays
// it.
struct MenuDesign {
  const char* name;
  const char* caption;
  const char* status;
};

constexpr MenuDesign kFileMenu{"mnuFile", "&File", "Open, Save, or Print a flow profile."};
constexpr MenuDesign kChannelsMenu{"mnuChannels", "Channel &Type",
                                   "Select a channel type or create a custom channel name."};
constexpr MenuDesign kUnitsMenu{"mnuUnits", "&Units", "Select a system of units."};
constexpr MenuDesign kProfileMenu{"mnuProfile", "&Profile", "Compute water surface profile or plot existing profile."};
constexpr MenuDesign kHelpMenu{"mnuHelp", "&Help", "For Help select Contents or Press F1."};

// An item that runs a command; one without a caption is a separator. The shortcut is shown beside
// the caption.
struct ItemDesign {
  const char* name;
  const char* caption;
  // Separators carry Command::Exit merely to fill the field: buildMenus skips to the next item
  // before it reads the command.
  Command command;
  const char* shortcut = nullptr;  // in QKeySequence's portable text
};

constexpr ItemDesign kFileItems[] = {
    {"mnuOpen", "&Open Profile", Command::Open, "Ctrl+O"},
    {"mnuSave", "&Save to Disk", Command::Save, "Ctrl+S"},
    {"mnuPrint", "&Print", Command::Print, "Ctrl+P"},
    {"mnuPrintSetup", "Print Set&up", Command::PrintSetup},
    // The exports, in a group of their own. Their mnemonics (D, C) clash with no other item's, so
    // the letters of the items above still choose them at once.
    {"mnuExportSeparator", nullptr, Command::Exit},
    {"mnuExportPdf", "Export Report as P&DF...", Command::ExportPdf},
    {"mnuExportCsv", "Export Table as &CSV...", Command::ExportCsv},
    {"mnuSeperator", nullptr, Command::Exit},
    {"mnuExit", "&Exit", Command::Exit, "Ctrl+Q"},
};
constexpr ItemDesign kProfileItems[] = {
    // F9 recalculates, as in spreadsheets.
    {"mnuCompute", "&Compute", Command::Compute, "F9"},
    {"mnuPlot", "&Plot", Command::Plot},
    // The analyses of the channel, behind a separator. "u" and "J" leave Compute its "C".
    {"mnuAnalysisSeparator", nullptr, Command::Exit},
    {"mnuLongSection", "&Long Section...", Command::LongSection},
    {"mnuRatingCurve", "Rating C&urve...", Command::RatingCurve},
    {"mnuHydraulicJump", "Hydraulic &Jump...", Command::HydraulicJump},
    // "v": the other letters of "Culvert" are taken.
    {"mnuCulvert", "Cul&vert...", Command::Culvert},
};
constexpr ItemDesign kHelpItems[] = {
    {"mnuHelpContents", "&Contents", Command::HelpContents},
    {"mnuAbout", "&About", Command::About},
};

struct ButtonDesign {
  const char* name;
  ToolPicture picture;
  // The buttons share a top of 45 and a width of 360, set in buildToolBar. Lefts of 100, 460 and
  // 820 therefore put them edge to edge.
  int left, height;
  Command command;
  const char* help;  // the status help, also its tool-tip and accessible name
};

// In the order they were laid on the tool bar.
constexpr ButtonDesign kButtons[] = {
    {"btnSave", ToolPicture::Disk, 460, 330, Command::Save, "Saves the current flow profile"},
    {"btnOpen", ToolPicture::OpenFolder, 100, 336, Command::Open, "Opens an existing flow profile"},
    {"btnPrint", ToolPicture::Printer, 820, 330, Command::Print, "Prints the current flow profile"},
};

// One input row: the box, the frame around it and the label to its left. Tops are measured within
// the input panel; the left edges, the frame's size and the label's height are the same for all
// rows and set in buildInputs.
struct BoxDesign {
  Box box;
  const char* box_name;
  const char* frame_name;
  int frame_top;
  const char* label_name;
  const char* caption;
  int label_top;
  int label_width;
};

// Row order sets the place of nothing: tops are explicit and boxes are stored by their Box value.
// The text behind kSideSlopeCaption has to end in a null character, because Latin1 reads up to
// one.
constexpr BoxDesign kBoxes[] = {
    {Box::XL, "txtXL", "Panel3D1", 255, "Label3", "Channel Length", 360, 1365},
    {Box::Q, "txtQ", "Panel3D2", 630, "Label4", "Discharge", 705, 1335},
    {Box::D, "txtD", "Panel3D3", 990, "lblDiamWidth", "Diameter", 1065, 1335},
    {Box::RN, "txtRN", "Panel3D4", 1350, "Label6", "Manning's N", 1440, 1335},
    {Box::SO, "txtSO", "Panel3D5", 1725, "Label7", "Invert Slope", 1785, 1335},
    {Box::YCont, "txtYCont", "Panel3D6", 2100, "Label8", "Control Depth", 2130, 1335},
    {Box::Slope, "txtSlope", "pnlSides", 2475, "lblSides", kSideSlopeCaption.data(), 2520, 1335},
};

struct LabelDesign {
  const char* name;
  const char* caption;
  int left, top, width, height;
};

struct ResultDesign {
  ResultLabel label;
  LabelDesign design;
};

// Values start at 1560 or, for the wider control text, at 1080, and all end at 2415 (1560 + 855 =
// 1080 + 1335), which aligns their right edges.
constexpr ResultDesign kResults[] = {
    {ResultLabel::Control, {"lblControl", "", 1080, 1515, 1335, 255}},
    {ResultLabel::CriticalArea, {"lblCriticalArea", "", 1560, 1200, 855, 255}},
    {ResultLabel::CriticalDepth, {"lblCriticalDepth", "", 1560, 960, 855, 255}},
    {ResultLabel::NormalArea, {"lblNormalArea", "", 1560, 600, 855, 255}},
    {ResultLabel::NormalDepth, {"lblNormalDepth", "", 1560, 360, 855, 255}},
};

// The captions of the results, each with the value it stands beside.
struct OutputCaption {
  LabelDesign design;
  // Ties the caption to its value by key, so the order of the two tables need not match.
  ResultLabel of;
  const char* description;
};

constexpr OutputCaption kOutputCaptions[] = {
    {{"Label12", "XSec Area =", 360, 1200, 1095, 270}, ResultLabel::CriticalArea, "flow area at the critical depth"},
    {{"Label2", "Critical Depth = ", 120, 960, 1410, 255}, ResultLabel::CriticalDepth, "critical depth"},
    {{"Label11", "Control is ", 240, 1515, 915, 240}, ResultLabel::Control, "where the control section lies"},
    {{"Label10", "Normal Depth = ", 105, 360, 1365, 255}, ResultLabel::NormalDepth, "normal depth"},
    {{"Label9", "XSec Area =", 360, 600, 1215, 255}, ResultLabel::NormalArea, "flow area at the normal depth"},
};

// Reads one byte as one character, so table texts must stay within Latin-1; a UTF-8 accent would
// come out as two characters.
QString Latin1(const char* text) { return QString::fromLatin1(text); }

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

// The caption becomes the label's text and the name its object name. The parent owns the label,
// and the design's coordinates count from the parent's corner.
QLabel* MakeLabel(QWidget* parent, const LabelDesign& d) {
  auto* label = new QLabel(Latin1(d.caption), parent);
  label->setObjectName(Latin1(d.name));
  PlaceTwips(label, d.left, d.top, d.width, d.height);
  return label;
}

// The channel title on the tool bar: a title longer than the bar shows is cut at its end with
// "...", the whole title in the tool tip; the label's text stays the whole title.
class TitleLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = contentsRect();
    // Cut before it is measured: a title may be as long as a profile file holds.
    const QString shown = fontMetrics().elidedText(text().left(2048), Qt::ElideRight, r.width());
    const QString tip = shown == text() ? QString() : text().left(2048);
    if (toolTip() != tip) setToolTip(tip);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, static_cast<int>(alignment()), shown);
  }
};

// A result's value with its unit after it ("4.04 ft"); the label's text stays the value alone, as
// the window is read back.
class ValueLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void setUnit(const QString& unit) {
    m_unit = unit;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (autoFillBackground()) painter.fillRect(rect(), palette().color(QPalette::Window));
    const bool number = !text().isEmpty() && text() != QStringLiteral("----");
    QString shown = number && !m_unit.isEmpty() ? text() + QLatin1Char(' ') + m_unit : text();
    if (fontMetrics().horizontalAdvance(shown) > contentsRect().width()) shown = text();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shown);
  }

 private:
  QString m_unit;
};

Panel3D* MakeCaptionedPanel(QWidget* parent, const char* name, const char* caption) {
  auto* panel = new Panel3D(parent);
  panel->setObjectName(Latin1(name));
  panel->setCaption(Latin1(caption));
  panel->setCaptionFont(PanelCaptionFont());
  return panel;
}

}  // namespace

MainForm::MainForm(QMainWindow& window) {
  window.setObjectName(QStringLiteral("frmMain"));
  window.setWindowTitle(ToQString(kProgramCaption));
  window.setWindowIcon(ApplicationIcon());
  window.setFont(widgets::SansSerifFont(true));
  window.setPalette(widgets::ClassicPalette());  // the light grey face, whatever the desktop's colours

  client = new QWidget(&window);
  client->setObjectName(QStringLiteral("frmMainClient"));
  client->setAutoFillBackground(true);
  // The main window takes ownership of the client and resizes it with itself, which is why
  // layoutDockedPanels measures the client.
  window.setCentralWidget(client);

  buildMenus(*window.menuBar());
  buildToolBar();
  buildInputs();
  buildResults();

  gridBack = new Panel3D(client);
  gridBack->setObjectName(QStringLiteral("pnlGridBack"));
  grid = new ResultsGrid(gridBack);
  grid->setObjectName(QStringLiteral("grdFlowData"));
  // The designed height ends the panel at 600 + 4815 = 5415, level with the output panel's bottom
  // at 3600 + 1815.
  placeGridPanel(kDesignedGridPanelWidth, kDesignedGridPanelHeight);

  // A panel of the client area, not QMainWindow's own status bar, so Qt does not dock it.
  statusBar = new Panel3D(client, Panel3D::Bevel::Inset);
  statusBar->setObjectName(QStringLiteral("pnlStatusBar"));
  statusBar->setCaptionPlace(Panel3D::CaptionPlace::Left);

  // Tab goes down the boxes, then into the grid.
  QWidget* previous = nullptr;
  // setTabOrder links two widgets at a time, so the chain is built pair by pair in the order of
  // kAllBoxes. All boxes and the grid must exist by now.
  for (Box box : kAllBoxes) {
    QWidget* current = boxes[static_cast<int>(box)];
    if (previous) QWidget::setTabOrder(previous, current);
    previous = current;
  }
  // previous now holds the last box of the chain.
  QWidget::setTabOrder(previous, grid);
}

void MainForm::buildMenus(QMenuBar& bar) {
  bar.setNativeMenuBar(false);
  const auto addMenu = [&](const MenuDesign& d) {
    QMenu* menu = bar.addMenu(Latin1(d.caption));
    menu->setObjectName(Latin1(d.name));
    menu->menuAction()->setObjectName(Latin1(d.name));
    menus.emplace_back(menu, Latin1(d.status));
    return menu;
  };
  const auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(Latin1(name));
    return action;
  };
  const auto addItems = [&](QMenu* menu, const auto& items) {
    for (const ItemDesign& d : items) {
      if (!d.caption) {
        menu->addSeparator()->setObjectName(Latin1(d.name));
        continue;
      }
      QAction* item = addItem(menu, d.name, Latin1(d.caption));
      if (d.shortcut) item->setShortcut(QKeySequence(Latin1(d.shortcut), QKeySequence::PortableText));
      commandItems.emplace_back(item, d.command);
    }
  };
  addItems(addMenu(kFileMenu), kFileItems);
  QMenu* channels = addMenu(kChannelsMenu);
  for (const ShapeFacts& type : kShapeFacts) {
    QAction* item = addItem(channels, "mnuChannelType", ToQString(type.menuCaption));
    item->setProperty("index", MenuIndexOf(type.type));
    item->setProperty(kItemHelp, ToQString(type.menuHelp));
    item->setCheckable(true);
    channelTypes[MenuIndexOf(type.type) - 1] = item;
  }
  commandItems.emplace_back(addItem(channels, "mnuChannelName", QStringLiteral("Custom Channel &Name")),
                            Command::CustomName);
  QMenu* units = addMenu(kUnitsMenu);
  english = addItem(units, "mnuEnglish", QStringLiteral("&English"));
  si = addItem(units, "mnuSI", QStringLiteral("&SI"));
  english->setCheckable(true);
  si->setCheckable(true);
  addItems(addMenu(kProfileMenu), kProfileItems);
  addItems(addMenu(kHelpMenu), kHelpItems);

}

void MainForm::buildToolBar() {
  // The tool bar: the three buttons and the channel title.
  toolBar = new Panel3D(client);
  toolBar->setObjectName(QStringLiteral("pnlToolBar"));
  for (const ButtonDesign& d : kButtons) {
    auto* button = new RibbonButton(toolBar);
    button->setObjectName(Latin1(d.name));
    button->setIcon(widgets::ToolIcon(d.picture));
    button->setToolTip(Latin1(d.help));
    button->setAccessibleName(Latin1(d.help));
    PlaceTwips(button, d.left, 45, 360, d.height);
    commandButtons.emplace_back(button, d.command);
  }
  btnSave = commandButtons[0].first;
  btnOpen = commandButtons[1].first;
  btnPrint = commandButtons[2].first;
  title = new TitleLabel(toolBar);
  title->setObjectName(QStringLiteral("lblChanTitle"));
  PlaceTwips(title, 1056, 72, 6648, 300);
  title->setText(ToQString(kPlaceholderTitle));
  title->setAlignment(Qt::AlignCenter);
  title->setFont(TitleFont());
  QPalette titlePalette = title->palette();
  titlePalette.setColor(QPalette::WindowText, kTitleBlue);
  title->setPalette(titlePalette);

}

void MainForm::buildInputs() {
  // The inputs: a box in a sunken frame, and its caption, per row.
  inputs = MakeCaptionedPanel(client, "pnlInputs", "Required Input:");
  PlaceTwips(inputs, 120, 600, 2535, 2895);
  for (const BoxDesign& d : kBoxes) {
    auto* frame = new Panel3D(inputs, Panel3D::Bevel::Inset);
    frame->setObjectName(Latin1(d.frame_name));
    PlaceTwips(frame, 1560, d.frame_top, 870, 330);
    auto* box = new InputBox(kSelectOnFocus, frame);
    box->setObjectName(Latin1(d.box_name));
    // Read after the frame has been placed, because contentsRect follows the frame's current size.
    box->setGeometry(frame->contentsRect());
    // The slot is the Box value, so the enum's values must stay within the array's seven slots.
    boxes[static_cast<int>(d.box)] = box;
    QLabel* label = MakeLabel(inputs, {d.label_name, d.caption, 120, d.label_top, d.label_width, 255});
    // The box is known by its caption's words (kept so when the caption changes).
    box->setAccessibleName(label->text());
    label->setBuddy(box);
    // These two labels, and the frame of the side slope, are kept in members so that they can be
    // reached after the build.
    if (d.box == Box::D) diamWidth = label;
    if (d.box == Box::Slope) {
      sides = label;
      sidesFrame = frame;
    }
  }
}

void MainForm::buildResults() {
  // The results, and their captions.
  outputs = MakeCaptionedPanel(client, "pnlOutputs", "Program Output:");
  PlaceTwips(outputs, 120, 3600, 2550, 1815);
  for (const ResultDesign& d : kResults) {
    QLabel* label = new ValueLabel(Latin1(d.design.caption), outputs);
    label->setObjectName(Latin1(d.design.name));
    PlaceTwips(label, d.design.left, d.design.top, d.design.width, d.design.height);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, kLightGrey);
    label->setPalette(pal);
    resultLabels[static_cast<int>(d.label)] = label;
  }
  // Each value is known by its caption's words and labelled by it.
  for (const OutputCaption& c : kOutputCaptions) {
    QLabel* caption = MakeLabel(outputs, c.design);
    QLabel* value = resultLabels[static_cast<int>(c.of)];
    QString name = caption->text().trimmed();
    if (name.endsWith(QLatin1Char('='))) name = name.chopped(1).trimmed();
    value->setAccessibleName(name);
    value->setAccessibleDescription(Latin1(c.description));
    caption->setBuddy(value);
  }
}

void MainForm::placeGridPanel(int widthTwips, int heightTwips) const {
  PlaceTwips(gridBack, kGridPanelLeft, kGridPanelTop, widthTwips, heightTwips);
  // The grid is a child of the panel, so the inset counts from the panel's corner and comes off
  // twice in each direction: a panel 4815 high holds a grid of 4815 - 30 = 4785.
  PlaceTwips(grid, kGridInset, kGridInset, widthTwips - 2 * kGridInset, heightTwips - 2 * kGridInset);
}

// Works in pixels from the client's present size, so it has to run again after each resize. The
// status bar's top is the client height less its own, which keeps it on the bottom edge.
void MainForm::layoutDockedPanels() const {
  const int width = client->width();
  toolBar->setGeometry(0, 0, width, widgets::TwipsToPx(kToolBarHeight));
  const int statusHeight = widgets::TwipsToPx(kStatusBarHeight);
  statusBar->setGeometry(0, client->height() - statusHeight, width, statusHeight);
}

void ShowResultUnit(QLabel* label, const QString& unit) {
  if (auto* value = dynamic_cast<ValueLabel*>(label)) value->setUnit(unit);
}

}  // namespace corvane::ui
