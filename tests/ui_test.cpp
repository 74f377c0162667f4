// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on real widgets (offscreen): menus, status help, input boxes, channel type and
// units, the custom name dialog, tool-bar buttons, resize rules, and one compute from the menu.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include "tests/support/windowparts.h"
#include "tests/support/channeltype.h"
#include "tests/support/worked_example.h"
#include "form/commands.h"
#include "form/grid.h"
#include "form/memoryform.h"
#include "ui/filecommands.h"
#include "messages/catalogue.h"
#include "ui/channamedialog.h"
#include "ui/helpviewer.h"
#include "widgets/inputbox.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "ui/resultsgrid.h"
#include "ui/startup.h"
#include "widgets/twips.h"

using corvane::testing::TypeAt;

using corvane::Box;
using corvane::ChannelType;
using corvane::Message;
using corvane::MessageId;
using corvane::ResultLabel;
using corvane::ui::MainWindow;

// The macro specialises a Qt template, so it has to stand at global scope, before the unnamed
// namespace opens. It lets a Box be held in a QVariant.
Q_DECLARE_METATYPE(corvane::Box)

namespace {

// The placeholder title blinks this fast here, so that no test waits for the designed interval.
constexpr std::chrono::milliseconds kBlink{10};

// The messages the window would have shown, in order. The presenter set in init() adds to it and
// returns at once, so no message box stops a test. It is global and therefore outlives each
// window; init() empties it, and a test that counts messages in several rounds empties it between
// them.
std::vector<Message> g_messages;

// Brings the view's std::string texts to the type of the expected value, as QCOMPARE wants both
// sides alike. The bytes are read as UTF-8, so titles with umlauts or a euro sign compare
// correctly.
QString S(const std::string& text) { return QString::fromStdString(text); }

// Runs f on the modal dialog once it is open; the dialog is closed afterwards in any case, so a
// failed check inside f cannot leave the test waiting on it.
template <class Dialog, class F>
void OnModalDialog(QObject* context, F f) {
  // A zero timer fires when an event loop next runs, and that is the loop of the dialog itself. So
  // this must be called before the action that opens the dialog, which then blocks until the
  // dialog is closed. That blocking also keeps alive the locals that f captured by reference.
  QTimer::singleShot(0, context, [f] {
    // Null when no modal window is open or it is of another class; f is then skipped without a
    // failure. Callers therefore set a flag or copy values inside f and check them afterwards.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog) f(dialog);
    // Asks again for the modal widget instead of reusing dialog, since f has often closed it
    // already. A dialog that is still open ends as cancelled.
    if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
  });
}

// The next control that Tab reaches.
QWidget* NextTabStop(QWidget* from) {
  // The focus chain is a ring through the window's widgets, including labels and panels that Tab
  // passes over.
  QWidget* next = from->nextInFocusChain();
  // Coming back to the start ends the search, so a window with a single stop returns that stop
  // instead of looping for ever. The focus policy is a set of bits, hence the mask. isVisibleTo
  // leaves out a box in a hidden row, even though it keeps its place in the chain.
  while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(from->window())))
    next = next->nextInFocusChain();
  return next;
}

}  // namespace

class UiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startUpFailsWithoutThe3DLook();
  void designedState();
  void menusHaveCaptionsAndShortcuts();
  void shortcutsRunTheirCommands();
  void titleBlinksUntilATypeIsChosen();
  void menuStatusTexts_data();
  void menuStatusTexts();
  void mouseStatusTexts_data();
  void mouseStatusTexts();
  void inputsHelpFollowsUnits();
  void customNameStatusAfterDialogCloses();
  void filterJudgesTheWholeText_data();
  void filterJudgesTheWholeText();
  void focusSelectsTheEntry();
  void enterWalksTheVisibleBoxes_data();
  void enterWalksTheVisibleBoxes();
  void captionsPerTypeAndUnits_data();
  void captionsPerTypeAndUnits();
  void sideValueSurvivesHiddenRow();
  void dialogPreselection_data();
  void dialogPreselection();
  void titleCutAtItsEndWithATip();
  void unitsBesideBoxesAndResults();
  void dialogOkAndCancel_data();
  void dialogOkAndCancel();
  void boxItemHelpAndOption();
  void dialogRefusesTitlesAFileCannotHold_data();
  void dialogRefusesTitlesAFileCannotHold();
  void ribbonReleasedAfterCommand_data();
  void ribbonReleasedAfterCommand();
  void resizeKeepsTheDesignedMargins();
  void minimizedKeepsGridPanel();
  void computeFromMenuMatchesEngine();
  void computeRefusesNegativeValues_data();
  void computeRefusesNegativeValues();
  void noProfileOnRealGrid();
  void surchargedPipeSaysSo();
  void aboutBox();
  void printSetupCancelledSilently();
  void helpOpensAtContents();
  void missingHelpShowsNothing();

 private:
  // Valid from init() to cleanup(). A test that resets m_window itself must not call this, child()
  // or action() afterwards.
  MainWindow& window() { return *m_window; }
  // Searches at any depth and gives null for an unknown name, so a renamed widget shows up as a
  // failed check or a crash in the test that uses it.
  QWidget* child(const char* name) { return m_window->findChild<QWidget*>(QString::fromLatin1(name)); }
  QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
  void moveMouseOver(QWidget* widget, QPoint pos = {});

  // Sole owner of the window under test; it is empty between tests.
  std::unique_ptr<MainWindow> m_window;
};

// Runs once, before any window is made. If the registration fails here, Qt Test skips the whole
// set instead of reporting the same cause test by test.
void UiTest::initTestCase() {
  QVERIFY(corvane::widgets::Register3D());
}

// The presenter is in place before the window is shown, so a message raised during showing would
// be recorded too. The wait for activation matters because the tests on focus, keys and shortcuts
// depend on an active window; if it fails, the test function is not run.
void UiTest::init() {
  g_messages.clear();
  m_window = std::make_unique<MainWindow>(nullptr, kBlink);
  corvane::widgets::SetMessagePresenter(*m_window, [](QWidget*, const Message& m) { g_messages.push_back(m); });
  m_window->show();
  m_window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Also runs after a failed test, so no window is carried over into the next one. Where a test has
// already reset the pointer, this does nothing.
void UiTest::cleanup() { m_window.reset(); }

// Used by the status tests, which need the pointer to enter the widget anew even when it was
// already there.
void UiTest::moveMouseOver(QWidget* widget, QPoint pos) {
  // A null point stands for the middle of the widget. QPoint(0, 0) is null as well, so the top
  // left corner cannot be asked for.
  if (pos.isNull()) pos = QPoint(widget->width() / 2, widget->height() / 2);
  // From a neutral spot first, so that Enter and move events arrive as a user's would.
  QTest::mouseMove(m_window.get(), QPoint(1, m_window->height() - 1));
  QTest::mouseMove(widget, pos);
}

// Takes the view interface, so the same entries can go into the real window and into the in-memory
// form that serves as its yardstick.
static void EnterWorkedExample(corvane::MainView& w) { corvane::testdata::TypeWorkedExample(w); }

// Start-up is given a registration that reports failure. It must hand back no window, show the one
// catalogue message and leave no main window behind.
void UiTest::startUpFailsWithoutThe3DLook() {
  // The window made by init() would otherwise be found by the search through the top-level widgets
  // below.
  m_window.reset();
  g_messages.clear();
  auto started = corvane::ui::StartMainWindow([] { return false; }, [](QWidget*, const Message& m) { g_messages.push_back(m); });
  QVERIFY(!started);
  QCOMPARE(g_messages.size(), 1u);
  QCOMPARE(g_messages[0], corvane::CatalogueMessage(MessageId::ThreeDRegistration));
  for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<MainWindow*>(top));
  QVERIFY(corvane::widgets::Register3D());
}

// The window as it stands before any input: English units, no channel type, an empty status line
// and the focus in the first box.
void UiTest::designedState() {
  MainWindow& w = window();
  QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
  QCOMPARE(w.windowTitle(), QStringLiteral("Corvane 1.0a"));
  QVERIFY(!w.windowIcon().isNull());
  // QVERIFY2 reports the name, so a failure says which widget is missing.
  for (const char* name :
       {"pnlStatusBar", "pnlOutputs", "lblControl", "lblCriticalArea", "lblCriticalDepth", "lblNormalArea",
        "lblNormalDepth", "Label12", "Label2", "Label11", "Label10", "Label9", "pnlInputs", "Panel3D1", "Panel3D6",
        "pnlSides", "txtXL", "txtQ", "txtD", "txtRN", "txtSO", "txtYCont", "txtSlope", "lblSides", "Label8",
        "Label3", "Label4", "lblDiamWidth", "Label6", "Label7", "pnlGridBack", "grdFlowData", "pnlToolBar",
        "btnPrint", "btnOpen", "btnSave", "lblChanTitle"})
    QVERIFY2(child(name), name);
  QCOMPARE(qobject_cast<QLabel*>(child("lblChanTitle"))->text(), QStringLiteral("CHOOSE A CHANNEL TYPE"));
  QCOMPARE(qobject_cast<QLabel*>(child("Label3"))->text(), QStringLiteral("Channel Length"));
  QVERIFY(w.isEnglishChecked());
  QVERIFY(!w.isSIChecked());
  for (int i = 1; i <= 4; ++i) QVERIFY(!w.isChannelTypeChecked(TypeAt(i)));
  QCOMPARE(corvane::testing::StatusText(w), QString());
  QCOMPARE(QApplication::focusWidget(), child("txtXL"));
  // In the view's terms row 0 holds the headings and the data start at row 1.
  for (int col = 0; col < corvane::kGridCols; ++col)
    QCOMPARE(w.cellText(0, col), std::string(corvane::kGridHeadings[col]));
  // The designed panel's columns: (5895 - 457) / 7, rounded.
  QCOMPARE(w.findChild<corvane::ui::ResultsGrid*>("grdFlowData")->columnWidth(0), corvane::widgets::TwipsToPx(777));
  // Tab order: the seven boxes, then the grid.
  const char* order[] = {"txtXL", "txtQ", "txtD", "txtRN", "txtSO", "txtYCont", "txtSlope", "grdFlowData"};
  // Compares neighbours, so eight names make seven pairs, the last being txtSlope and grdFlowData.
  // The side box is a stop here because its row is visible while no type is chosen.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QCOMPARE(NextTabStop(child(order[i])), child(order[i + 1]));
}

void UiTest::menusHaveCaptionsAndShortcuts() {
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  const Item items[] = {{"mnuOpen", "&Open Profile", "Ctrl+O"},   {"mnuSave", "&Save to Disk", "Ctrl+S"},
                        {"mnuPrint", "&Print", "Ctrl+P"},           {"mnuPrintSetup", "Print Set&up", ""},
                        {"mnuExit", "&Exit", "Ctrl+Q"},             {"mnuChannelName", "Custom Channel &Name", ""},
                        {"mnuEnglish", "&English", ""},             {"mnuSI", "&SI", ""},
                        {"mnuCompute", "&Compute", "F9"},           {"mnuPlot", "&Plot", ""},
                        {"mnuHelpContents", "&Contents", ""},       {"mnuAbout", "&About", ""}};
  QStringList withShortcut;
  for (const Item& item : items) {
    QAction* a = action(item.name);
    QVERIFY2(a, item.name);
    QCOMPARE(a->text(), QString::fromLatin1(item.caption));
    // The standard shortcuts, shown beside the captions.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(item.shortcut));
    if (*item.shortcut) withShortcut << a->objectName();
  }
  const QString menus[] = {"&File", "Channel &Type", "&Units", "&Profile", "&Help"};
  const QList<QAction*> bar = window().menuBar()->actions();
  QCOMPARE(bar.size(), 5);
  for (int i = 0; i < 5; ++i) QCOMPARE(bar[i]->text(), menus[i]);
  // The box after the four, with a letter no other item of the menu has.
  const QString types[] = {"&Trapezoidal", "&Circular", "&Ushaped", "&Elongated Circular", "&Box"};
  for (int i = 1; i <= 5; ++i) QCOMPARE(corvane::testing::ChannelTypeItem(window(), i)->text(), types[i - 1]);
  const QList<QAction*> channels = window().findChild<QMenu*>("mnuChannels")->actions();
  QCOMPARE(channels.size(), 6);
  QCOMPARE(channels[4]->text(), QString("&Box"));
  QCOMPARE(channels[5]->objectName(), QString("mnuChannelName"));
  QSet<QChar> letters;
  for (QAction* a : channels) letters.insert(a->text().at(a->text().indexOf('&') + 1).toLower());
  QCOMPARE(letters.size(), channels.size());
  for (QAction* a : window().findChildren<QAction*>())
    QVERIFY2(a->shortcut().isEmpty() || withShortcut.contains(a->objectName()), qPrintable(a->text()));
  // The separator sits between Print Setup and Exit; the exports have a group of their own
  // before it.
  const QList<QAction*> file = window().findChild<QMenu*>("mnuFile")->actions();
  const QStringList order = {"mnuOpen", "mnuSave", "mnuPrint", "mnuPrintSetup", "",
                             "mnuExportPdf", "mnuExportCsv", "mnuSeperator", "mnuExit"};
  QCOMPARE(file.size(), order.size());
  for (int i = 0; i < order.size(); ++i) {
    QCOMPARE(file[i]->isSeparator(), order[i].isEmpty() || order[i] == "mnuSeperator");
    if (!order[i].isEmpty()) QCOMPARE(file[i]->objectName(), order[i]);
  }
}

// The keys do what their items do, from wherever the focus is in the window.
void UiTest::shortcutsRunTheirCommands() {
  // The worked example is complete, so F9 can compute without a message, and its first distance
  // lands in the first data row.
  MainWindow& w = window();
  corvane::testdata::TypeWorkedExample(w);
  QWidget* box = child("txtRN");
  // The focus sits in an input box on purpose, as a box could otherwise swallow the keys.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F9);
  QCOMPARE(w.cellText(1, 0), std::string("0.00"));
  QVERIFY(g_messages.empty());
  // Save and print refuse without a complete profile: their messages prove the keys ran them.
  w.setBoxText(corvane::Box::XL, "");
  QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
  // Exactly two also means that neither key was taken as typed text, which the box's filter would
  // have answered with a message of its own.
  QCOMPARE(g_messages.size(), std::size_t{2});
  QCOMPARE(g_messages[0], corvane::CatalogueMessage(MessageId::SavingError));
  QCOMPARE(g_messages[1], corvane::CatalogueMessage(MessageId::PrintingError));
  // Comes last, since it closes the window that the other keys need.
  QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!w.isVisible());
}

// Picks the type in the hidden phase of a blink, the moment at which merely stopping the timer
// would leave the title invisible.
void UiTest::titleBlinksUntilATypeIsChosen() {
  MainWindow& w = window();
  QVERIFY(corvane::testing::TitleBlinking(w));
  // Allows 100 blinks, one second at 10 ms each, and goes on as soon as the title is hidden.
  QTRY_VERIFY_WITH_TIMEOUT(!corvane::testing::TitleShown(w), 100 * kBlink.count());
  // Chosen while hidden: it stays shown for good.
  corvane::testing::ChannelTypeItem(w, 2)->trigger();
  QVERIFY(corvane::testing::TitleShown(w));
  QVERIFY(!corvane::testing::TitleBlinking(w));
  QCOMPARE(w.title(), std::string("CIRCULAR CHANNEL"));
  // A timer still running would hide the title again within this time, so the check that follows
  // would have a chance to see it.
  QTest::qWait(5 * kBlink.count());  // several blinks' time
  QVERIFY(corvane::testing::TitleShown(w));
}

void UiTest::menuStatusTexts_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("status");
  QTest::newRow("file") << "mnuFile" << "Open, Save, or Print a flow profile.";
  QTest::newRow("types") << "mnuChannels" << "Select a channel type or create a custom channel name.";
  QTest::newRow("units") << "mnuUnits" << "Select a system of units.";
  QTest::newRow("profile") << "mnuProfile" << "Compute water surface profile or plot existing profile.";
  QTest::newRow("help") << "mnuHelp" << "For Help select Contents or Press F1.";
}

void UiTest::menuStatusTexts() {
  QFETCH(QString, menu);
  QFETCH(QString, status);
  auto* m = window().findChild<QMenu*>(menu);
  QVERIFY(m);
  window().menuBar()->setActiveAction(m->menuAction());
  QTRY_VERIFY(m->isVisible());
  QCOMPARE(corvane::testing::StatusText(window()), status);
  m->hide();
  // Closing the menu leaves the text; a label does not change it either.
  QCOMPARE(corvane::testing::StatusText(window()), status);
  moveMouseOver(child("Label3"));
  QCOMPARE(corvane::testing::StatusText(window()), status);
  // Once one of its items has run, the menu's help has had its say.
  window().menuBar()->setActiveAction(m->menuAction());
  QTRY_VERIFY(m->isVisible());
  QAction* item = nullptr;
  for (QAction* a : m->actions())
    if (!a->isSeparator() && !a->menu() && a->objectName() != "mnuChannelName" && a->objectName() != "mnuExit" &&
        a->objectName() != "mnuAbout" && a->objectName() != "mnuHelpContents" && a->objectName() != "mnuPrintSetup" &&
        a->objectName() != "mnuOpen")
      item = item ? item : a;
  m->hide();
  if (!item) return;  // the Help menu's items open windows of their own
  corvane::widgets::SetMessagePresenter(window(), [](QWidget*, const corvane::Message&) {});
  item->trigger();
  QCOMPARE(corvane::testing::StatusText(window()), QString());
}

// The inputs row expects feet and cfs because a new window starts in English units. The tool bar
// row expects an empty text: moving over it clears the line.
void UiTest::mouseStatusTexts_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("status");
  QTest::newRow("open") << "btnOpen" << "Opens an existing flow profile";
  QTest::newRow("save") << "btnSave" << "Saves the current flow profile";
  QTest::newRow("print") << "btnPrint" << "Prints the current flow profile";
  QTest::newRow("grid") << "grdFlowData" << "Flow profile data.";
  QTest::newRow("title") << "lblChanTitle" << "Channel type or title.";
  QTest::newRow("outputs") << "pnlOutputs"
                           << "These values will be calculated.  Fill in the required inputs and select Compute "
                              "from the Profile menu.";
  QTest::newRow("inputs") << "pnlInputs" << "Enter the channel geometry, using feet and cfs.";
  QTest::newRow("tool bar") << "pnlToolBar" << "";
}

void UiTest::mouseStatusTexts() {
  QFETCH(QString, control);
  QFETCH(QString, status);
  QWidget* widget = child(qPrintable(control));
  QVERIFY(widget);
  // The title label is one of the controls visited. While it blinks it may be hidden just when the
  // pointer arrives, so it is fixed in its shown state.
  window().stopTitleBlink();
  window().setTitleVisible(true);
  // A spot of the panel itself, not of one of its labels or boxes.
  QPoint spot;
  // Three pixels in from the lower right corner, where the panel has none of its labels or boxes.
  // The middle, which moveMouseOver would choose, could fall on one of them.
  if (control == "pnlOutputs" || control == "pnlInputs") spot = QPoint(widget->width() - 3, widget->height() - 3);
  if (control == "pnlToolBar") spot = QPoint(widget->width() - 3, widget->height() / 2);
  // A text that no row expects, so the comparison proves that the move wrote the line. This
  // matters for the tool bar row, whose expected text is empty.
  window().setStatusText("before");
  moveMouseOver(widget, spot);
  QCOMPARE(corvane::testing::StatusText(window()), status);
  // Labels, boxes and the status bar leave the text as it is.
  for (const char* silent : {"Label10", "lblNormalDepth", "txtQ", "Label3", "pnlStatusBar"}) {
    // Goes back to the tested control before each silent one, so that every step is a move from
    // the control that set the text to one that must leave it.
    QTest::mouseMove(widget, spot.isNull() ? QPoint(widget->width() / 2, widget->height() / 2) : spot);
    QWidget* s = child(silent);
    QTest::mouseMove(s, QPoint(s->width() / 2, s->height() / 2));
    QVERIFY2(corvane::testing::StatusText(window()) == status, silent);
  }
}

// The help text has to be chosen when the pointer arrives, not when the window is built: the units
// change between two visits and the text must change with them.
void UiTest::inputsHelpFollowsUnits() {
  QWidget* inputs = child("pnlInputs");
  const QPoint spot(inputs->width() - 3, inputs->height() - 3);
  action("mnuSI")->trigger();
  // The detour through a neutral spot makes the second visit a fresh entry, although the pointer
  // was on the same point before.
  moveMouseOver(inputs, spot);
  QCOMPARE(corvane::testing::StatusText(window()), QStringLiteral("Enter the channel geometry, using meters and cubic meters per second."));
  action("mnuEnglish")->trigger();
  moveMouseOver(inputs, spot);
  QCOMPARE(corvane::testing::StatusText(window()), QStringLiteral("Enter the channel geometry, using feet and cfs."));
}

// The status line must be set even when the dialog is cancelled, but not before it has closed.
void UiTest::customNameStatusAfterDialogCloses() {
  bool sawDialog = false;
  QString whileOpen;
  window().setStatusText("before");
  OnModalDialog<corvane::ui::ChanNameDialog>(this, [&](corvane::ui::ChanNameDialog* dialog) {
    sawDialog = true;
    // Copied here because the line can no longer be seen in this state once the action has
    // returned.
    whileOpen = corvane::testing::StatusText(window());
    dialog->findChild<QPushButton*>("cmdCancel")->click();
  });
  action("mnuChannelName")->trigger();
  QVERIFY(sawDialog);
  // The text is set only once the dialog has closed.
  QCOMPARE(whileOpen, QStringLiteral("before"));
  QCOMPARE(corvane::testing::StatusText(window()), QStringLiteral("Choose a channel type and enter a channel name."));
}

// The filter looks at the text as it would read after each key, so beginnings such as "-." pass
// although they are not yet numbers. A rejected key empties the box. Typing 1a5 goes 1, then 1a is
// refused with one message and the box is cleared, then 5 starts a new entry, which leaves "5".
void UiTest::filterJudgesTheWholeText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("left");
  QTest::addColumn<int>("messages");
  QTest::newRow("minus point five") << "-.5" << "-.5" << 0;
  QTest::newRow("beginnings") << "-." << "-." << 0;
  QTest::newRow("letter after digits") << "12a" << "" << 1;
  QTest::newRow("word") << "x" << "" << 1;
  QTest::newRow("two points") << "1.2." << "" << 1;
  QTest::newRow("after a rejection") << "1a5" << "5" << 1;
}

void UiTest::filterJudgesTheWholeText() {
  QFETCH(QString, typed);
  QFETCH(QString, left);
  QFETCH(int, messages);
  int beeps = 0;
  // Counts the beeps instead of sounding them; the count has to match the messages one for one.
  window().setBeeper([&beeps] { ++beeps; });
  auto* box = qobject_cast<QLineEdit*>(child("txtQ"));
  box->setFocus();
  QTest::keyClicks(box, typed);
  QCOMPARE(box->text(), left);
  QCOMPARE(static_cast<int>(g_messages.size()), messages);
  QCOMPARE(beeps, messages);
  // Whatever the mistake typed, the message is the same catalogue entry.
  for (const Message& m : g_messages) QCOMPARE(m, corvane::CatalogueMessage(MessageId::InputError));
  // A program write of a formatted number passes silently.
  g_messages.clear();
  window().setBoxText(Box::Q, "0.00");
  QCOMPARE(box->text(), QStringLiteral("0.00"));
  QVERIFY(g_messages.empty());
}

// Entering a box selects its text, so the next key replaces the entry: with 12.5 in the box,
// typing 7 gives 7 and not 12.57.
void UiTest::focusSelectsTheEntry() {
  auto* box = qobject_cast<QLineEdit*>(child("txtD"));
  box->setText("12.5");
  box->setFocus(Qt::OtherFocusReason);
  QCOMPARE(box->selectedText(), QStringLiteral("12.5"));
  QTest::keyClicks(box, "7");
  QCOMPARE(box->text(), QStringLiteral("7"));
  // A letter with Alt that no menu takes is not typed, so it brings no filter message.
  QTest::keyClick(box, Qt::Key_Z, Qt::AltModifier);
  QCOMPARE(box->text(), QStringLiteral("7"));
  QVERIFY(g_messages.empty());
}

// Type 0 means that none is chosen, and the side row is then visible. Circular and U-shaped
// channels hide it, so Enter in the control depth box goes round to txtXL; the other two go on to
// txtSlope.
void UiTest::enterWalksTheVisibleBoxes_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::newRow("first box") << 0 << "txtXL" << "txtQ";
  QTest::newRow("slope box") << 0 << "txtSO" << "txtYCont";
  QTest::newRow("control, no type") << 0 << "txtYCont" << "txtSlope";
  QTest::newRow("control, trapezoid") << 1 << "txtYCont" << "txtSlope";
  QTest::newRow("control, circular") << 2 << "txtYCont" << "txtXL";
  QTest::newRow("control, U-shaped") << 3 << "txtYCont" << "txtXL";
  QTest::newRow("control, elongated") << 4 << "txtYCont" << "txtSlope";
  QTest::newRow("side box wraps") << 1 << "txtSlope" << "txtXL";
}

void UiTest::enterWalksTheVisibleBoxes() {
  QFETCH(int, type);
  QFETCH(QString, from);
  QFETCH(QString, to);
  if (type) corvane::testing::ChannelTypeItem(window(), type)->trigger();
  auto* box = qobject_cast<QLineEdit*>(child(qPrintable(from)));
  box->setFocus();
  // Gives the box an entry that must still be there unchanged after Enter, and that the filter
  // accepts.
  box->setText("3");
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), child(qPrintable(to)));
  QCOMPARE(box->text(), QStringLiteral("3"));  // Enter is not typed
  QVERIFY(g_messages.empty());
}

void UiTest::captionsPerTypeAndUnits_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("si");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("diamWidth");
  QTest::addColumn<bool>("sideShown");
  QTest::addColumn<QString>("side");
  QTest::newRow("trapezoid") << 1 << false << "TRAPEZOIDAL CHANNEL" << "Width" << true << "Side Slope, m";
  QTest::newRow("trapezoid SI") << 1 << true << "TRAPEZOIDAL CHANNEL" << "Width" << true << "Side Slope, m";
  QTest::newRow("circular") << 2 << false << "CIRCULAR CHANNEL" << "Diameter" << false << "Side Slope, m";
  QTest::newRow("U-shaped") << 3 << true << "U-SHAPED CHANNEL" << "Diameter" << false << "Side Slope, m";
  QTest::newRow("elongated") << 4 << false << "ELONGATED CIRCULAR CHANNEL" << "Diameter" << true
                             << "Side Height, ft";
  QTest::newRow("elongated SI") << 4 << true << "ELONGATED CIRCULAR CHANNEL" << "Diameter" << true
                                << "Side Height, m";
  QTest::newRow("box") << 5 << false << "BOX CULVERT" << "Span" << true << "Rise, ft";
  QTest::newRow("box SI") << 5 << true << "BOX CULVERT" << "Span" << true << "Rise, m";
}

void UiTest::captionsPerTypeAndUnits() {
  QFETCH(int, type);
  QFETCH(bool, si);
  QFETCH(QString, title);
  QFETCH(QString, diamWidth);
  QFETCH(bool, sideShown);
  QFETCH(QString, side);
  MainWindow& w = window();
  // Units first, then the type; and the other way round, which must end the same.
  for (bool unitsFirst : {true, false}) {
    if (unitsFirst) action(si ? "mnuSI" : "mnuEnglish")->trigger();
    corvane::testing::ChannelTypeItem(w, type)->trigger();
    if (!unitsFirst) {
      action(si ? "mnuEnglish" : "mnuSI")->trigger();
      action(si ? "mnuSI" : "mnuEnglish")->trigger();
    }
    QCOMPARE(S(w.title()), title);
    QCOMPARE(qobject_cast<QLabel*>(child("lblDiamWidth"))->text(), diamWidth);
    QCOMPARE(qobject_cast<QLabel*>(child("lblSides"))->text(), side);
    QCOMPARE(child("lblSides")->isVisible(), sideShown);
    QCOMPARE(child("pnlSides")->isVisible(), sideShown);
    QCOMPARE(child("txtSlope")->isVisible(), sideShown);
    QCOMPARE(w.isSIChecked(), si);
    QCOMPARE(w.isEnglishChecked(), !si);
    for (int i = 1; i <= 5; ++i) QCOMPARE(corvane::testing::ChannelTypeItem(w, i)->isChecked(), i == type);
    // Choosing the item already checked keeps it checked.
    corvane::testing::ChannelTypeItem(w, type)->trigger();
    QVERIFY(corvane::testing::ChannelTypeItem(w, type)->isChecked());
  }
}

// Hiding the row must not clear its box. The 1.5 entered for the trapezoid is still there when the
// elongated channel shows the row again, though the caption now asks for a side height.
void UiTest::sideValueSurvivesHiddenRow() {
  MainWindow& w = window();
  corvane::testing::ChannelTypeItem(w, 1)->trigger();
  w.setBoxText(Box::Slope, "1.5");
  corvane::testing::ChannelTypeItem(w, 2)->trigger();
  QVERIFY(!child("txtSlope")->isVisible());
  corvane::testing::ChannelTypeItem(w, 4)->trigger();
  QVERIFY(child("txtSlope")->isVisible());
  QCOMPARE(w.boxText(Box::Slope), std::string("1.5"));
}

void UiTest::dialogPreselection_data() {
  QTest::addColumn<int>("menuType");  // 0: none chosen
  QTest::addColumn<int>("preselected");
  QTest::addColumn<QString>("proposed");
  QTest::newRow("no type") << 0 << 1 << "";
  QTest::newRow("circular") << 2 << 2 << "CIRCULAR CHANNEL";
  QTest::newRow("elongated") << 4 << 4 << "ELONGATED CIRCULAR CHANNEL";
  QTest::newRow("box") << 5 << 5 << "BOX CULVERT";
}

void UiTest::dialogPreselection() {
  QFETCH(int, menuType);
  QFETCH(int, preselected);
  QFETCH(QString, proposed);
  if (menuType) corvane::testing::ChannelTypeItem(window(), menuType)->trigger();
  corvane::ui::ChanNameDialog dialog(corvane::CustomNamePreselection(window()),
                                    QString::fromStdString(corvane::CustomNameProposal(window())), &window());
  QCOMPARE(dialog.objectName(), QStringLiteral("frmChanName"));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Channel Name"));
  QVERIFY(dialog.chanType() == TypeAt(preselected));
  for (int i = 1; i <= 5; ++i) QCOMPARE(dialog.option(i)->isChecked(), i == preselected);
  QCOMPARE(dialog.findChild<QLineEdit*>("txtNewlbl")->text(), proposed);
  QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

// The dialog opens on the title box, its text selected for typing over; a title longer than the
// tool bar is cut at its end and shown whole in the tool tip, while the label keeps it whole.
void UiTest::titleCutAtItsEndWithATip() {
  MainWindow& w = window();
  corvane::testing::ChannelTypeItem(w, 1)->trigger();
  {
    corvane::ui::ChanNameDialog dialog(corvane::CustomNamePreselection(w),
                                      QString::fromStdString(corvane::CustomNameProposal(w)), &w);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* box = dialog.findChild<QLineEdit*>("txtNewlbl");
    QCOMPARE(dialog.focusWidget(), box);
    QCOMPARE(box->selectedText(), QStringLiteral("TRAPEZOIDAL CHANNEL"));
  }
  auto* title = w.findChild<QLabel*>("lblChanTitle");
  const QString longTitle = QStringLiteral("MILL CREEK DIVERSION CHANNEL BELOW THE OLD WEIR, REACH 4 OF 7, AS BUILT 1987");
  w.setTitle(longTitle.toStdString());
  title->repaint();
  QCOMPARE(title->text(), longTitle);
  QCOMPARE(title->toolTip(), longTitle);
  QCOMPARE(w.title(), longTitle.toStdString());
  w.setTitle("SHORT");
  title->repaint();
  QCOMPARE(title->toolTip(), QString());
}

// Each box and result shows its unit beside the number, following the unit menu and the shape's
// side row; what the window holds (and a file or the report takes from it) is the number alone.
void UiTest::unitsBesideBoxesAndResults() {
  MainWindow& w = window();
  const auto unit = [&w](const char* box) { return w.findChild<corvane::widgets::InputBox*>(box)->unit(); };
  corvane::testing::ChannelTypeItem(w, 1)->trigger();
  QCOMPARE(unit("txtXL"), QStringLiteral("ft"));
  QCOMPARE(unit("txtQ"), QStringLiteral("cfs"));
  QCOMPARE(unit("txtRN"), QString());
  QCOMPARE(unit("txtSlope"), QString());  // a side slope is a ratio
  w.findChild<QAction*>("mnuSI")->trigger();
  QCOMPARE(unit("txtD"), QStringLiteral("m"));
  QCOMPARE(unit("txtQ"), QString::fromUtf8("m³/s"));
  corvane::testing::ChannelTypeItem(w, 4)->trigger();
  QCOMPARE(unit("txtSlope"), QStringLiteral("m"));  // a side height
  w.setLabelText(corvane::ResultLabel::NormalDepth, "4.04");
  QCOMPARE(w.labelText(corvane::ResultLabel::NormalDepth), std::string("4.04"));
  QCOMPARE(w.findChild<QLabel*>("lblNormalDepth")->text(), QStringLiteral("4.04"));
}

void UiTest::dialogOkAndCancel_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("applies");
  QTest::newRow("OK button") << "ok" << true;
  QTest::newRow("Enter in the title box") << "enter title" << true;
  QTest::newRow("Enter on an option") << "enter option" << true;
  QTest::newRow("Cancel button") << "cancel" << false;
  QTest::newRow("closed") << "close" << false;
}

// Each row makes the same two changes in the dialog and differs just in how it is left, so any
// change in the window comes from the way of closing.
void UiTest::dialogOkAndCancel() {
  QFETCH(QString, how);
  QFETCH(bool, applies);
  MainWindow& w = window();
  QTest::qWait(2 * kBlink.count());  // let the placeholder blink once
  bool sawDialog = false;
  OnModalDialog<corvane::ui::ChanNameDialog>(this, [&](corvane::ui::ChanNameDialog* dialog) {
    sawDialog = true;
    // Option 3 is neither the preselected shape nor one that shows the side row. An accepted
    // dialog is therefore visible in the menu check and in the row as well as in the title.
    dialog->option(3)->click();
    dialog->findChild<QLineEdit*>("txtNewlbl")->setText("Culvert A");
    if (how == "ok") dialog->findChild<QPushButton*>("cmdOK")->click();
    if (how == "enter title") QTest::keyClick(dialog->findChild<QLineEdit*>("txtNewlbl"), Qt::Key_Return);
    if (how == "enter option") QTest::keyClick(dialog->option(3), Qt::Key_Enter);
    if (how == "cancel") dialog->findChild<QPushButton*>("cmdCancel")->click();
    if (how == "close") dialog->close();
  });
  action("mnuChannelName")->trigger();
  QVERIFY(sawDialog);
  if (applies) {
    QCOMPARE(w.title(), std::string("Culvert A"));
    QVERIFY(w.isChannelTypeChecked(TypeAt(3)));
    QVERIFY(!w.isSideRowVisible());
    QVERIFY(corvane::testing::TitleShown(w));
    QVERIFY(!corvane::testing::TitleBlinking(w));
  } else {
    QCOMPARE(w.title(), std::string("CHOOSE A CHANNEL TYPE"));
    for (int i = 1; i <= 4; ++i) QVERIFY(!w.isChannelTypeChecked(TypeAt(i)));
    QVERIFY(w.isSideRowVisible());
    // After a cancel the window must still ask for a type, so the blinking goes on.
    QVERIFY(corvane::testing::TitleBlinking(w));
  }
  // The status line is the same whichever way the dialog was left.
  QCOMPARE(corvane::testing::StatusText(w), QStringLiteral("Choose a channel type and enter a channel name."));
}

// The box's menu item shows its status help while highlighted (the four specified items have
// none: moving on to one brings back the menu's text), and the dialog offers it in the left
// column, below U-shaped and inside the frame, in the tab order after it; chosen there it sets
// the box's captions.
void UiTest::boxItemHelpAndOption() {
  MainWindow& w = window();
  auto* menu = w.findChild<QMenu*>("mnuChannels");
  w.menuBar()->setActiveAction(menu->menuAction());
  QTRY_VERIFY(menu->isVisible());
  menu->setActiveAction(corvane::testing::ChannelTypeItem(w, 5));
  QCOMPARE(corvane::testing::StatusText(w), S(std::string(corvane::FactsOf(corvane::ChannelType::Box).menuHelp)));
  menu->setActiveAction(corvane::testing::ChannelTypeItem(w, 2));
  QCOMPARE(corvane::testing::StatusText(w), QString("Select a channel type or create a custom channel name."));
  menu->setActiveAction(corvane::testing::ChannelTypeItem(w, 1));
  QCOMPARE(corvane::testing::StatusText(w), QString("Select a channel type or create a custom channel name."));
  menu->hide();

  bool sawDialog = false;
  OnModalDialog<corvane::ui::ChanNameDialog>(this, [&](corvane::ui::ChanNameDialog* dialog) {
    sawDialog = true;
    QRadioButton* box = dialog->option(5);
    QCOMPARE(box->text(), QString("Box"));
    QCOMPARE(box->x(), dialog->option(3)->x());
    QVERIFY(box->y() > dialog->option(3)->y() + dialog->option(3)->height() - 1);
    auto* frame = dialog->findChild<QWidget*>("Frame3D1");
    QVERIFY(frame->rect().contains(box->geometry()));
    QVERIFY(frame->geometry().bottom() < dialog->findChild<QWidget*>("Label1")->geometry().top());
    QVERIFY(dialog->rect().contains(dialog->findChild<QWidget*>("cmdCancel")->geometry()));
    QCOMPARE(dialog->option(3)->nextInFocusChain(), box);
    QCOMPARE(box->nextInFocusChain(), dialog->option(2));
    box->click();
    dialog->findChild<QLineEdit*>("txtNewlbl")->setText("Culvert A");
    dialog->findChild<QPushButton*>("cmdOK")->click();
  });
  action("mnuChannelName")->trigger();
  QVERIFY(sawDialog);
  QCOMPARE(w.title(), std::string("Culvert A"));
  QVERIFY(w.isChannelTypeChecked(TypeAt(5)));
  QCOMPARE(qobject_cast<QLabel*>(child("lblDiamWidth"))->text(), QString("Span"));
  QCOMPARE(qobject_cast<QLabel*>(child("lblSides"))->text(), QString("Rise, ft"));
  QVERIFY(child("txtSlope")->isVisible());
}

// A title a profile file could not hold as typed is refused with its reason, by OK and by Enter,
// and the dialog stays open with the title as typed; nothing in the window changes until a title
// that can be held is confirmed.
void UiTest::dialogRefusesTitlesAFileCannotHold_data() {
  // The refusal is kept as a number so that -1 can stand for acceptance beside the message ids.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("refusal");  // -1: accepted
  QTest::newRow("Greek letter") << QString("Kanal \u03A9mega") << int(MessageId::TitleCharacters);
  QTest::newRow("Japanese") << QString("\u65E5\u672C\u306E\u5DDD") << int(MessageId::TitleCharacters);
  QTest::newRow("emoji") << QString::fromUtf8("Creek \xF0\x9F\x8C\x8A") << int(MessageId::TitleCharacters);
  QTest::newRow("line feed") << QString("Reach 3\nleft bank") << int(MessageId::TitleLineBreak);
  QTest::newRow("carriage return") << QString("Reach 3\rleft bank") << int(MessageId::TitleLineBreak);
  // 1024 * 1024 + 1 makes 1,048,577 characters, none of them refusable for itself, so length is
  // the one reason left.
  QTest::newRow("too long") << QString(1024 * 1024 + 1, 'x') << int(MessageId::TitleTooLong);
  QTest::newRow("comma") << QString("Culvert A, Main St") << -1;
  // The en dash and the euro sign lie outside Latin-1 and are still accepted, so the rule is wider
  // than that set though it refuses Greek letters.
  QTest::newRow("Western European") << QString("\u00DCberlauf S\u00FCd \u2013 \u20AC 5") << -1;
  QTest::newRow("empty") << QString() << -1;
}

void UiTest::dialogRefusesTitlesAFileCannotHold() {
  QFETCH(QString, typed);
  QFETCH(int, refusal);
  MainWindow& w = window();
  // Starts from the circular type while the dialog picks option 1, so a refused title that still
  // changed the type or the heading would be noticed.
  SelectChannelType(w, 2);
  for (bool byEnter : {false, true}) {
    // The count below is for one pass, so the message from the OK pass must not be carried into
    // the Enter pass.
    g_messages.clear();
    bool stillOpen = false;
    QString afterwards;
    OnModalDialog<corvane::ui::ChanNameDialog>(this, [&](corvane::ui::ChanNameDialog* dialog) {
      dialog->option(1)->click();
      dialog->findChild<QLineEdit*>("txtNewlbl")->setText(typed);
      if (byEnter) QTest::keyClick(dialog->findChild<QLineEdit*>("txtNewlbl"), Qt::Key_Return);
      else dialog->findChild<QPushButton*>("cmdOK")->click();
      // Read inside the callback, because the helper rejects an open dialog right after it and
      // this state would be lost.
      stillOpen = dialog->isVisible();
      afterwards = dialog->findChild<QLineEdit*>("txtNewlbl")->text();
    });
    action("mnuChannelName")->trigger();
    if (refusal < 0) {
      QVERIFY(g_messages.empty());
      QVERIFY(!stillOpen);
      QCOMPARE(S(w.title()), typed);
      QVERIFY(w.isChannelTypeChecked(TypeAt(1)));
      // An accepted title has changed both the type and the heading; this puts the circular
      // channel back so that the Enter pass starts like the first.
      SelectChannelType(w, 2);
      continue;
    }
    QCOMPARE(g_messages.size(), std::size_t{1});
    // The refusal has to name its own reason: a line break must not be reported as a wrong
    // character, for instance.
    QCOMPARE(g_messages[0], corvane::CatalogueMessage(static_cast<MessageId>(refusal)));
    QVERIFY(stillOpen);
    QCOMPARE(afterwards, typed);  // nothing changed silently
    QCOMPARE(w.title(), std::string("CIRCULAR CHANNEL"));
    QVERIFY(w.isChannelTypeChecked(TypeAt(2)));
  }
}

void UiTest::ribbonReleasedAfterCommand_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("title");  // of the message the command shows, "" for none
  QTest::newRow("save without a profile") << "btnSave" << "Saving Error";
  QTest::newRow("print without a profile") << "btnPrint" << "Printing Error";
  QTest::newRow("open cancelled") << "btnOpen" << "";
}

// A tool-bar button stays down while its command runs and has to come up again whether the command
// ended with a message or a cancelled dialog.
void UiTest::ribbonReleasedAfterCommand() {
  QFETCH(QString, button);
  QFETCH(QString, title);
    bool downWhileRunning = false;
  auto* b = qobject_cast<QToolButton*>(child(qPrintable(button)));
  // Takes the place of running the file dialog. Returning false counts as cancelled, so no file is
  // touched and nothing waits for a user.
  window().commands().fileCommands().setDialogRunner([&](QFileDialog&) {
    // The runner is called in the middle of the command, which makes it the place to see the
    // button held down.
    downWhileRunning = b->isChecked();
    return false;
  });
  QTest::mouseClick(b, Qt::LeftButton);
  QVERIFY(!b->isChecked());
  if (title.isEmpty()) {
    QVERIFY(g_messages.empty());
    QVERIFY(downWhileRunning);
  } else {
    QCOMPARE(g_messages.size(), 1u);
    QCOMPARE(S(g_messages[0].title), title);
  }
}

// The grid panel keeps the designed margins to the window's edges and never gets smaller than
// designed, in both directions, just past the designed size and well beyond it; the window
// cannot be made smaller than designed. Checked on the real window: enlarged,
// restored, shrunk below its size.
void UiTest::resizeKeepsTheDesignedMargins() {
  using corvane::widgets::PxToTwips;
  using corvane::widgets::TwipsToPx;
  MainWindow& w = window();
  const QSize designed = w.size();
  QCOMPARE(w.minimumSize(), designed);
  QWidget* panel = child("pnlGridBack");
  QWidget* status = child("pnlStatusBar");
  const QRect designedPanel = panel->geometry();
  QCOMPARE(designedPanel, corvane::widgets::TwipsRect(2760, 600, 5895, 4815));
  // QRect::right() is the last pixel inside the rectangle, one less than left plus width. The
  // checks in the loop measure the same way, so that pixel cancels out.
  const int rightMargin = w.centralWidget()->width() - designedPanel.right();
  const int bottomMargin = status->geometry().top() - designedPanel.bottom();
  QVERIFY(rightMargin > 0 && bottomMargin > 0);
  // The order mixes growing and shrinking so that each size is reached from a different one; a
  // panel computed from its last size instead of the window's would drift.
  const QSize steps[] = {
      designed + QSize(1, 0),    // just past the designed width
      designed + QSize(0, 1),    // just past the designed height
      designed + QSize(61, 631),  // well past it (8850, 6600 twips)
      designed + QSize(400, 300),
      designed,                  // restored: back to the designed panel
      designed + QSize(250, 0),
      QSize(200, 150),           // below the designed size: held at it
      designed + QSize(1000, 700),
      designed - QSize(1, 1),
  };
  for (const QSize& size : steps) {
    w.resize(size);
    // Takes the larger value for width and height separately, so 200 by 150 becomes the designed
    // size, while one extra pixel of width keeps the designed height.
    const QSize expected = size.expandedTo(designed);
    // The window system may apply a new size later, so this waits for it before looking at the
    // panel.
    QTRY_COMPARE(w.size(), expected);
    const QRect p = panel->geometry();
    // Its place never changes; it grows with the window and keeps the designed margins, to the
    // pixel the twips allow.
    QCOMPARE(p.topLeft(), designedPanel.topLeft());
    QVERIFY2(p.width() >= designedPanel.width() && p.height() >= designedPanel.height(), qPrintable(QString("%1x%2").arg(p.width()).arg(p.height())));
    QVERIFY2(qAbs(w.centralWidget()->width() - p.right() - rightMargin) <= 1, qPrintable(QString::number(p.right())));
    QVERIFY2(qAbs(status->geometry().top() - p.bottom() - bottomMargin) <= 1, qPrintable(QString::number(p.bottom())));
    QCOMPARE(panel->width(), TwipsToPx(w.gridPanelWidthTwips()));
    // The columns have to follow the panel by the same rule that the form code uses, so the
    // expected width is taken from there and not written out.
    QCOMPARE(w.findChild<corvane::ui::ResultsGrid*>("grdFlowData")->columnWidth(6), TwipsToPx(corvane::ResultsColumnWidth(w.gridPanelWidthTwips())));
    // The grid with its last column and scroll bar fits inside the panel.
    QVERIFY(panel->rect().contains(w.findChild<corvane::ui::ResultsGrid*>("grdFlowData")->geometry()));
    // Back at the designed size the panel must match exactly, without the pixel of tolerance
    // allowed above, so that rounding does not pile up over several resizes.
    if (expected == designed) QCOMPARE(p, designedPanel);
  }
  QCOMPARE(w.cellText(0, 0), std::string("Distance"));
}

// The resize rules skip the panel while the window is minimized but still set up the columns.
void UiTest::minimizedKeepsGridPanel() {
  using corvane::widgets::PxToTwips;
  using corvane::widgets::TwipsToPx;
  MainWindow& w = window();
  w.setWindowState(Qt::WindowMinimized);
  // A row other than the one that the set-up selects; finding 0 later proves that the set-up ran.
  w.setCurrentRow(7);
  w.resize(TwipsToPx(10500), w.height());
  QCoreApplication::processEvents();
  // Called directly, so the rules are sure to have run in the minimized state whether or not the
  // platform delivered a resize event.
  w.applyResizeRules();
  QCOMPARE(w.gridPanelWidthTwips(), 5895);
  QCOMPARE(w.currentRow(), 0);  // the column set-up still ran
  w.setWindowState(Qt::WindowNoState);
  QTRY_VERIFY(w.gridPanelWidthTwips() > 5895);  // on restore the panel follows the window again
}

// The in-memory form computes the same entries without any widget, and the window must agree with
// it on every result label and every cell. The few fixed numbers guard against both being wrong in
// the same way.
void UiTest::computeFromMenuMatchesEngine() {
  MainWindow& w = window();
  EnterWorkedExample(w);
  action("mnuCompute")->trigger();
  QVERIFY(g_messages.empty());

  corvane::MemoryForm form;
  EnterWorkedExample(form);
  corvane::ComputeProfile(form);
  QVERIFY(form.messages().empty());

  // The control depth was left empty, which means critical depth; computing writes the depth it
  // used into the box.
  QCOMPARE(w.boxText(Box::YCont), std::string("3.38"));
  QCOMPARE(w.boxText(Box::YCont), form.boxText(Box::YCont));
  for (ResultLabel label : corvane::kAllResultLabels) QCOMPARE(w.labelText(label), form.labelText(label));
  QCOMPARE(w.labelText(ResultLabel::NormalDepth), std::string("4.04"));
  QCOMPARE(w.labelText(ResultLabel::Control), std::string("downstream"));
  for (int row = 0; row < corvane::kGridRows; ++row)
    for (int col = 0; col < corvane::kGridCols; ++col) QCOMPARE(w.cellText(row, col), form.cellText(row, col));
  // The profile has 14 points. With the headings in row 0 they fill rows 1 to 14, so the end of
  // the 500 long channel is in row 14 and row 15 stays empty.
  QCOMPARE(w.cellText(14, 0), std::string("500.00"));
  QCOMPARE(w.cellText(14, 6), std::string("228.62"));
  QCOMPARE(w.cellText(15, 0), std::string());
  // What the grid shows is what the view holds.
  QCOMPARE(w.findChild<corvane::ui::ResultsGrid*>("grdFlowData")->item(0, 1)->text(), QStringLiteral("3.38"));
  // The grid widget keeps the view's row 0 in its header, so its item row 0 is the view's row 1.
  // That is why the 3.38 above is read from item row 0, and F+M from the header.
  QCOMPARE(w.findChild<corvane::ui::ResultsGrid*>("grdFlowData")->horizontalHeaderItem(6)->text(), QStringLiteral("F+M"));
}

// Each box has its own message. txtD appears twice because the same box is the width of a
// trapezoid and the diameter of a circle, and the message follows the type.
void UiTest::computeRefusesNegativeValues_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("id");
  const auto row = [](const char* box, ChannelType type, MessageId id) {
    // The type's number is part of the row name, which keeps the two txtD rows apart in the test's
    // output.
    QTest::addRow("%s %d", box, static_cast<int>(type)) << QString::fromLatin1(box) << static_cast<int>(type)
                                                       << static_cast<int>(id);
  };
  row("txtXL", ChannelType::Trapezoidal, MessageId::LengthError);
  row("txtQ", ChannelType::Trapezoidal, MessageId::DischargeError);
  row("txtD", ChannelType::Trapezoidal, MessageId::WidthError);
  row("txtD", ChannelType::Circular, MessageId::DiameterError);
  row("txtRN", ChannelType::Trapezoidal, MessageId::RoughnessError);
  row("txtYCont", ChannelType::Trapezoidal, MessageId::ControlDepthError);
}

// Typed as a user types, refused before anything is computed: the grid stays empty.
void UiTest::computeRefusesNegativeValues() {
  QFETCH(QString, box);
  QFETCH(int, type);
  QFETCH(int, id);
  MainWindow& w = window();
  EnterWorkedExample(w);
  // Has to follow the worked example, which chooses the trapezoid itself and would undo the type
  // of the row.
  corvane::SelectChannelType(w, static_cast<ChannelType>(type));
  auto* edit = qobject_cast<QLineEdit*>(child(box.toLatin1().constData()));
  edit->setFocus();
  // Makes the typed -1 replace the old entry instead of being added to it.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("-1"));
  // The filter lets -1 through, as it is a number; refusing the sign is left to the compute
  // command, which the next steps check.
  QCOMPARE(edit->text(), QStringLiteral("-1"));
  action("mnuCompute")->trigger();
  QCOMPARE(static_cast<int>(g_messages.size()), 1);
  QCOMPARE(g_messages[0], corvane::CatalogueMessage(static_cast<MessageId>(id)));
  QCOMPARE(w.cellText(1, 0), std::string());
}

// NoProfile is true for a window with just a side slope, and false once a profile is computed,
// even if the side box is then emptied.
void UiTest::noProfileOnRealGrid() {
  MainWindow& w = window();
  w.setBoxText(Box::Slope, "2");
  QVERIFY(corvane::NoProfile(w));
  EnterWorkedExample(w);
  // An empty side slope does not stop the computation. It is taken as 0, which the box shows
  // afterwards.
  w.setBoxText(Box::Slope, "");
  action("mnuCompute")->trigger();
  QCOMPARE(w.boxText(Box::Slope), std::string("0"));  // computed as a rectangle
  w.setBoxText(Box::Slope, "");
  QVERIFY(!corvane::NoProfile(w));
  // The check leaves the current cell on the first data row and first column, so a caller must not
  // count on the cell it had selected before.
  QCOMPARE(w.currentRow(), 1);
  QCOMPARE(w.currentCol(), 0);
  // Saving then passes its precondition and reaches the (cancelled) file dialog.
  bool asked = false;
  // The comma operator sets the flag and then returns false, which counts as a cancelled dialog;
  // the value returned is not the flag.
  w.commands().fileCommands().setDialogRunner([&](QFileDialog&) { return asked = true, false; });
  action("mnuSave")->trigger();
  QVERIFY(asked);
  QVERIFY(g_messages.empty());
}

// A pipe given more than its full-flow capacity: the letter's crown and profile stay in the
// window, and the message after the compute gives the capacity (22.69 cfs by Manning at the
// depth of the largest discharge).
void UiTest::surchargedPipeSaysSo() {
  MainWindow& w = window();
  corvane::SelectChannelType(w, ChannelType::Circular);
  const char* texts[] = {"500", "50", "3", "0.013", "0.001", ""};
  for (int i = 0; i < 6; ++i) w.setBoxText(corvane::kAllBoxes[i], texts[i]);
  action("mnuCompute")->trigger();
  QCOMPARE(w.labelText(corvane::ResultLabel::NormalDepth), std::string("3.00"));
  QVERIFY(!w.cellText(1, 0).empty());
  QCOMPARE(static_cast<int>(g_messages.size()), 1);
  QCOMPARE(g_messages[0].title, std::string("Beyond Full-Flow Capacity"));
  QVERIFY(g_messages[0].text.find("capacity of the conduit, 22.69 cfs") != std::string::npos);
  g_messages.clear();
  w.setBoxText(Box::Q, "22");
  action("mnuCompute")->trigger();
  QVERIFY(g_messages.empty());
}

// The texts and flags are copied out while the box is open and compared once it has closed, so a
// mismatch is reported by the test itself.
void UiTest::aboutBox() {
  QString caption, name, description;
  QWidget* focus = nullptr;
  bool fixed = false;
  OnModalDialog<QDialog>(this, [&](QDialog* about) {
    caption = about->windowTitle();
    name = about->findChild<QLabel*>("Label2")->text();
    description = about->findChild<QLabel*>("Label6")->text();
    focus = about->focusWidget();
    // Fixed means that the size limits are equal and the title bar offers neither minimizing nor
    // maximizing.
    fixed = about->minimumSize() == about->maximumSize() &&
            !(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    about->findChild<QPushButton*>("cmdQuit")->click();
  });
  action("mnuAbout")->trigger();
  QCOMPARE(caption, QStringLiteral("About Corvane 1.0a"));
  QCOMPARE(name, QStringLiteral("CORVANE 1.0a for Windows 3.1"));
  QVERIFY(description.contains("water surface flow profiles.  Use it"));
  QVERIFY(focus && focus->objectName() == "cmdQuit");
  QVERIFY(fixed);
  QVERIFY(g_messages.empty());
}

// Leaving the set-up dialog without a choice is no error, so no message may follow. The dialog is
// matched as a plain QDialog, so the test does not depend on its exact class.
void UiTest::printSetupCancelledSilently() {
  bool shown = false;
  OnModalDialog<QDialog>(this, [&](QDialog* dialog) {
    shown = true;
    dialog->reject();
  });
  action("mnuPrintSetup")->trigger();
  QVERIFY(shown);
  QVERIFY(g_messages.empty());
}

void UiTest::helpOpensAtContents() {
  // Removed with the help page in it when the test ends.
  QTemporaryDir dir;
  const QString path = dir.filePath("corvane.html");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The phrase in the paragraph is looked for in the viewer later, which proves that this page was
  // loaded and not some other.
  file.write("<html><body><h1 id=\"contents\">Contents</h1><p>Corvane help</p></body></html>");
  // Writes out the buffered text before the viewer reads the file.
  file.close();
  MainWindow& w = window();
  w.commands().setHelpFile(path);
  // Help > Contents, and F1 in a box.
  for (bool byMenu : {true, false}) {
    // The viewer from the menu pass would still be visible and make the F1 pass succeed without
    // doing anything, so it is closed first.
    if (w.commands().helpViewer()) w.commands().helpViewer()->close();
    if (byMenu) {
      action("mnuHelpContents")->trigger();
    } else {
      child("txtRN")->setFocus();
      QTest::keyClick(child("txtRN"), Qt::Key_F1);
    }
    QVERIFY(w.commands().helpViewer());
    QTRY_VERIFY(w.commands().helpViewer()->isVisible());
    QVERIFY(w.commands().helpViewer()->findChild<QTextBrowser*>("helpBrowser")->toPlainText().contains("Corvane help"));
  }
  QVERIFY(g_messages.empty());
  // Closing the main window closes the viewer too.
  w.close();
  // The viewer may have been destroyed or just hidden; either counts as closed.
  QVERIFY(!w.commands().helpViewer() || !w.commands().helpViewer()->isVisible());
}

// Without its page the help stays silent: neither the menu nor F1 makes a viewer or shows a
// message.
void UiTest::missingHelpShowsNothing() {
  window().commands().setHelpFile("/nonexistent/corvane.html");
  action("mnuHelpContents")->trigger();
  QTest::keyClick(child("txtXL"), Qt::Key_F1);
  QVERIFY(!window().commands().helpViewer());
  QVERIFY(g_messages.empty());
}

// Supplies main() with the QApplication that the widgets need. The moc output is included after it
// because a class with Q_OBJECT defined in a .cpp file has to be complete before that code is
// compiled.
QTEST_MAIN(UiTest)
#include "ui_test.moc"
