// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows look whatever the desktop: the program's own colours under a dark desktop
// palette, text contrast, and icons drawn sharp at any scale. Real widgets, offscreen.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include <cmath>
#include <memory>

#include "form/commands.h"
#include "form/memoryform.h"
#include "windows/graph.h"
#include "windows/plotsetupdialog.h"
#include "ui/aboutdialog.h"
#include "ui/channamedialog.h"
#include "ui/helpviewer.h"
#include "ui/mainwindow.h"
#include "ui/resultsgrid.h"
#include "ui/startup.h"
#include "widgets/ribbonbutton.h"
#include "widgets/platform.h"
#include "tests/support/cliprocess.h"

using corvane::ui::MainWindow;

namespace {

// The kinds a desktop theme gives palettes of their own (as KDE's does).
const char* const kThemedKinds[] = {"QToolButton", "QAbstractButton", "QCheckBox", "QRadioButton",
                                    "QHeaderView", "QAbstractItemView", "QMessageBoxLabel", "QTabBar",
                                    "QLabel", "QGroupBox", "QMenu", "QMenuBar", "QTextEdit", "QLineEdit"};

// A dark desktop in the manner of Breeze Dark, for the application and every themed kind.
void UseDesktopPalette(const QPalette& palette) {
  QApplication::setPalette(palette);
  for (const char* kind : kThemedKinds) QApplication::setPalette(palette, kind);
}

QPalette DarkDesktop() {
  QPalette p(QColor(0xEF, 0xF0, 0xF1), QColor(0x31, 0x36, 0x3B), QColor(0x47, 0x4D, 0x54),
             QColor(0x1B, 0x1E, 0x20), QColor(0x26, 0x2A, 0x2E), QColor(0xEF, 0xF0, 0xF1), QColor(0xFF, 0xFF, 0xFF),
             QColor(0x23, 0x26, 0x29), QColor(0x31, 0x36, 0x3B));
  p.setColor(QPalette::ButtonText, QColor(0xEF, 0xF0, 0xF1));
  p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
  p.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3B));
  p.setColor(QPalette::ToolTipText, QColor(0xEF, 0xF0, 0xF1));
  return p;
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

double Luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text-bearing widget of the window reads at 4.5:1 against what it is drawn on.
void CheckTextContrast(QWidget* window) {
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets << window;
  for (QWidget* w : widgets) {
    QPalette::ColorRole text = QPalette::NoRole, ground = QPalette::NoRole;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextBrowser*>(w)) {
      text = QPalette::Text, ground = QPalette::Base;
    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QHeaderView*>(w)) {
      text = QPalette::ButtonText, ground = QPalette::Button;
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w) || w == window) {
      text = QPalette::WindowText, ground = QPalette::Window;
    }
    if (text == QPalette::NoRole) continue;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      const double ratio = Contrast(w->palette().color(group, text), w->palette().color(group, ground));
      QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 %2 (group %3): %4:1")
                                            .arg(w->metaObject()->className(), w->objectName())
                                            .arg(int(group))
                                            .arg(ratio, 0, 'f', 2)));
    }
  }
}

// The pictures of the windows a user meets, on a desktop with the given palette.
QList<QImage> Pictures(const QPalette& desktop) {
  UseDesktopPalette(desktop);
  QList<QImage> pictures;
  if (!corvane::widgets::Register3D()) return pictures;
  MainWindow w;
  w.commands().setHelpFile(QStringLiteral(CORVANE_HELP_FILE));
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return pictures;
  w.stopTitleBlink();
  w.setTitleVisible(true);
  corvane::SelectChannelType(w, 1);
  w.setBoxText(corvane::Box::XL, "500");
  pictures << w.grab().toImage();
  CheckTextContrast(&w);
  for (QMenu* menu : w.findChildren<QMenu*>()) {
    menu->ensurePolished();
    CheckTextContrast(menu);
    pictures << menu->grab().toImage();
  }
  corvane::ui::AboutDialog about(&w);
  CheckTextContrast(&about);
  pictures << about.grab().toImage();
  corvane::ui::ChanNameDialog name(corvane::ChannelType::Trapezoidal, "TRAPEZOIDAL CHANNEL", &w);
  CheckTextContrast(&name);
  pictures << name.grab().toImage();
  QMessageBox box(QMessageBox::Warning, "Saving Error", "You must calculate a profile before saving.",
                  QMessageBox::Ok, &w);
  CheckTextContrast(&box);
  pictures << box.grab().toImage();
  w.commands().showHelpContents();
  if (QWidget* help = w.commands().helpViewer()) {
    CheckTextContrast(help);
    pictures << help->grab().toImage();
    help->close();
  }
  return pictures;
}

}  // namespace

class AppearanceTest : public QObject {
  Q_OBJECT

 private slots:
  // The desktop switching to a dark theme while the program runs: its palettes come back, the
  // program's own follow once the change has gone round.
  void darkThemeWhileRunning() {
    const QPalette light = QApplication::palette();
    QVERIFY(corvane::widgets::Register3D());
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.stopTitleBlink();
    w.setTitleVisible(true);
    const QImage before = w.grab().toImage();
    UseDesktopPalette(DarkDesktop());
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&w, &change);
    QTRY_COMPARE(QApplication::palette("QMenu").color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(QApplication::palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(w.grab().toImage(), before);
    UseDesktopPalette(light);
  }

  // Every text and its ground in the program's colours.
  void classicPaletteContrast() {
    const QPalette p = corvane::widgets::ClassicPalette();
    const struct {
      QPalette::ColorRole text, ground;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},         {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button},         {QPalette::HighlightedText, QPalette::Highlight},
                 {QPalette::ToolTipText, QPalette::ToolTipBase},   {QPalette::PlaceholderText, QPalette::Base},
                 {QPalette::Link, QPalette::Base},                 {QPalette::LinkVisited, QPalette::Base},
                 {QPalette::Text, QPalette::Window}};
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      for (const auto& pair : pairs)
        QVERIFY2(Contrast(p.color(group, pair.text), p.color(group, pair.ground)) >= 4.5,
                 qPrintable(QString("group %1 role %2 on %3").arg(group).arg(pair.text).arg(pair.ground)));
    // The channel title's blue on the grey face.
    QVERIFY(Contrast(QColor(0x00, 0x00, 0xC0), p.color(QPalette::Window)) >= 4.5);
  }

  // A dark desktop changes nothing: the windows, menus, dialogs, message box and help look as
  // they do on a light one, pixel for pixel, and every text reads.
  void sameOnADarkDesktop() {
    const QPalette light = QApplication::palette();
    const QList<QImage> onLight = Pictures(light);
    const QList<QImage> onDark = Pictures(DarkDesktop());
    UseDesktopPalette(light);
    QVERIFY(onLight.size() >= 8);
    QCOMPARE(onDark.size(), onLight.size());
    for (qsizetype i = 0; i < onLight.size(); ++i) QVERIFY2(onDark[i] == onLight[i], qPrintable(QString::number(i)));
  }

  // The tool-bar pictures are drawn at the scale asked for: at whole-number scales every pixel is
  // one of the design's colours (nothing blurred by enlarging a small picture).
  void toolIconsSharpAtAnyScale_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("picture");
    QTest::newRow("open") << "btnOpen" << int(corvane::widgets::ToolPicture::OpenFolder);
    QTest::newRow("save") << "btnSave" << int(corvane::widgets::ToolPicture::Disk);
    QTest::newRow("print") << "btnPrint" << int(corvane::widgets::ToolPicture::Printer);
  }

  void toolIconsSharpAtAnyScale() {
    QFETCH(QString, button);
    QFETCH(int, picture);
    MainWindow w;
    auto* tool = w.findChild<QAbstractButton*>(button);
    QVERIFY(tool);
    const QImage design =
        corvane::widgets::DrawToolPicture(corvane::widgets::ToolPicture(picture)).toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < design.height(); ++y)
      for (int x = 0; x < design.width(); ++x) colours.insert(design.pixel(x, y));
    for (qreal scale : {1.0, 2.0, 3.0, 1.5}) {
      const QImage drawn = tool->icon().pixmap(QSize(24, 22), scale).toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(drawn.size(), QSize(qRound(24 * scale), qRound(22 * scale)));
      if (scale == 1.0) QCOMPARE(drawn, design);
      if (scale != std::round(scale)) continue;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
          QVERIFY2(colours.contains(drawn.pixel(x, y)), qPrintable(QString("%1 at %2,%3, scale %4").arg(button).arg(x).arg(y).arg(scale)));
    }
  }

  // The main window shows the application's icon, sharp at each size, not one small PNG scaled.
  void windowIconIsTheApplications() {
    corvane::ui::SetUpApplication();
    MainWindow w;
    for (int size : {16, 32, 64, 256}) {
      const QImage shown = w.windowIcon().pixmap(size).toImage();
      QCOMPARE(shown.size(), QSize(size, size));
      QCOMPARE(shown, QApplication::windowIcon().pixmap(size).toImage());
    }
  }

  // What assistive technology reads: the boxes by their captions (following a changed caption),
  // the results by theirs and labelled by them, the tool-bar buttons by their status help.
  void accessibleNamesOfTheMainWindow() {
    MainWindow w;
    const struct {
      const char* widget;
      const char* name;
    } names[] = {{"txtXL", "Channel Length"}, {"txtQ", "Discharge"},         {"txtD", "Diameter"},
                 {"txtRN", "Manning's N"},    {"txtSO", "Invert Slope"},     {"txtYCont", "Control Depth"},
                 {"txtSlope", "Side Slope, m"}, {"lblNormalDepth", "Normal Depth"}, {"lblNormalArea", "XSec Area"},
                 {"lblCriticalDepth", "Critical Depth"}, {"lblCriticalArea", "XSec Area"}, {"lblControl", "Control is"},
                 {"btnOpen", "Opens an existing flow profile"}, {"btnSave", "Saves the current flow profile"},
                 {"btnPrint", "Prints the current flow profile"}};
    for (const auto& n : names) QCOMPARE(AccessibleName(w.findChild<QWidget*>(n.widget)), QString(n.name));
    // Each result is labelled by its caption, and the two areas tell which depth they belong to.
    const struct {
      const char* caption;
      const char* value;
    } pairs[] = {{"Label10", "lblNormalDepth"}, {"Label9", "lblNormalArea"}, {"Label2", "lblCriticalDepth"},
                 {"Label12", "lblCriticalArea"}, {"Label11", "lblControl"}};
    for (const auto& p : pairs) {
      QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(w.findChild<QWidget*>(p.caption));
      QVERIFY(caption);
      const auto labelled = caption->relations(QAccessible::Labelled);
      QCOMPARE(labelled.size(), 1);
      QCOMPARE(labelled[0].first->object(), static_cast<QObject*>(w.findChild<QWidget*>(p.value)));
    }
    QVERIFY(w.findChild<QWidget*>("lblNormalArea")->accessibleDescription().contains("normal"));
    QVERIFY(w.findChild<QWidget*>("lblCriticalArea")->accessibleDescription().contains("critical"));
    // The captions themselves stay as designed.
    QCOMPARE(w.findChild<QLabel*>("Label9")->text(), QString("XSec Area ="));
    QCOMPARE(w.findChild<QLabel*>("Label10")->text(), QString("Normal Depth = "));
    // The names follow the captions the channel type and units give.
    corvane::SelectChannelType(w, 1);
    QCOMPARE(AccessibleName(w.findChild<QWidget*>("txtD")), QString("Width"));
    corvane::ChooseSIUnits(w);
    corvane::SelectChannelType(w, 4);
    QCOMPARE(AccessibleName(w.findChild<QWidget*>("txtSlope")), QString("Side Height, m"));
    // The tool-bar buttons' tool-tips are their status help.
    for (const char* button : {"btnOpen", "btnSave", "btnPrint"})
      QCOMPARE(w.findChild<QWidget*>(button)->toolTip(), AccessibleName(w.findChild<QWidget*>(button)));
  }

  void accessibleNamesOfTheDialogs() {
    corvane::ui::ChanNameDialog name(corvane::ChannelType::Trapezoidal, "", nullptr);
    QCOMPARE(AccessibleName(name.findChild<QWidget*>("txtNewlbl")), QString("Enter the title here."));
    corvane::MemoryForm form;
    corvane::PlotSetupDialog setup(nullptr, form);
    QCOMPARE(AccessibleName(setup.findChild<QWidget*>("txtGraphTitle")), QString("Chart title"));
    QCOMPARE(AccessibleName(setup.findChild<QWidget*>("txtBottomTitle")), QString("X-Axis title"));
    QCOMPARE(AccessibleName(setup.findChild<QWidget*>("txtLeftTitle")), QString("Y-Axis title"));
  }

  // The graph says what it shows: its title, its curves and both axes.
  void graphHasADescription() {
    corvane::Graph graph;
    const QList<QPointF> points{{0, 1}, {1, 2}, {2, 3}};
    graph.draw({{{"Depth", points}, {"Energy", points}}, "CIRCULAR CHANNEL", "Channel Length, m", "m"}, {});
    QCOMPARE(AccessibleName(&graph), QString("CIRCULAR CHANNEL"));
    const QString description = QAccessible::queryAccessibleInterface(&graph)->text(QAccessible::Description);
    QCOMPARE(description, QString("Line graph of Depth, Energy at 3 points; x axis: Channel Length, m; y axis: m"));
  }

  // Back returns to the page shown before a link was followed; Home to the contents.
  void helpBackAndHome() {
    corvane::ui::HelpViewer viewer;
    viewer.showContents(QStringLiteral(CORVANE_HELP_FILE));
    auto* browser = viewer.findChild<QTextBrowser*>("helpBrowser");
    const QUrl contents = browser->source();
    QVERIFY(!viewer.findChild<QPushButton*>("cmdBack")->isEnabled());
    QUrl keys = contents;
    keys.setFragment("keys");
    browser->setSource(keys);
    QUrl cli = contents;
    cli.setFragment("cli");
    browser->setSource(cli);
    QVERIFY(viewer.findChild<QPushButton*>("cmdBack")->isEnabled());
    viewer.findChild<QPushButton*>("cmdBack")->click();
    QCOMPARE(browser->source(), keys);
    viewer.findChild<QPushButton*>("cmdHome")->click();
    QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), contents.adjusted(QUrl::RemoveFragment));
    QCOMPARE(browser->source().fragment(), contents.fragment());
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);  // Alt+Left: back once more
    QCOMPARE(browser->source(), keys);
  }

  // The help document explains what the program offers beyond the first version: the exports,
  // Save Image, copying, every shortcut the menus show, and every option of corvane-cli.
  void helpCoversWhatWasAdded() {
    QFile file(QStringLiteral(CORVANE_HELP_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (const char* anchor : {"id=\"exports\"", "id=\"keys\"", "id=\"cli\"", "id=\"batch\""})
      QVERIFY2(html.contains(anchor), anchor);
    for (const char* words : {"Export Report as PDF", "Export Table as CSV", "Save Image", "Ctrl+C", "corvane-cli batch"})
      QVERIFY2(html.contains(words), words);
    MainWindow w;
    for (QAction* action : w.findChildren<QAction*>()) {
      const QString keys = action->shortcut().toString(QKeySequence::PortableText);
      if (!keys.isEmpty()) QVERIFY2(html.contains("<td>" + keys + "</td>"), qPrintable(keys));
    }
    const auto cli = corvane::testing::RunCliProcess(QStringLiteral(CORVANE_CLI), {"--help"},
                                                     QProcessEnvironment::systemEnvironment(), 20000);
    QVERIFY(cli.finished);
    const QString usage = cli.out + cli.err;
    QStringList options;
    for (auto it = QRegularExpression("--[a-z][a-z-]*").globalMatch(usage); it.hasNext();) options << it.next().captured();
    options.removeDuplicates();
    QVERIFY(options.size() >= 10);
    for (const QString& option : options) QVERIFY2(html.contains(option), qPrintable(option));
  }
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
