// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the desktop program: its command line, the profile file it is started with (opened
// on the real window exactly as the Open command opens it), where it finds its help file, and the
// application icon. Offscreen, messages recorded instead of shown.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "tests/support/windowparts.h"
#include "tests/support/channeltype.h"
#include "form/mainview.h"
#include "ui/filecommands.h"
#include "messages/catalogue.h"
#include "ui/helpviewer.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "ui/startup.h"

using corvane::testing::TypeAt;

using corvane::Message;
using corvane::MessageId;
using corvane::ui::MainWindow;

// Lets this type be a test data column, which Qt Test carries in its meta-type system. The macro
// belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<MessageId>)

namespace {

// Filled by the presenter of each window made with ShownWindow, so messages of two windows mix
// unless the list is cleared between them.
std::vector<Message> g_messages;

// Everything the window shows that an open can change, and the messages it showed.
QStringList Snapshot(const MainWindow& w) {
  // The entries are appended in a fixed order, so two snapshots can be compared as plain lists.
  QStringList s;
  for (corvane::Box box : corvane::kAllBoxes) s << QString::fromStdString(w.boxText(box));
  for (corvane::ResultLabel label : corvane::kAllResultLabels) s << QString::fromStdString(w.labelText(label));
  // Starts at row 1, so row 0 is not part of the snapshot.
  for (int row = 1; row < corvane::kGridRows; ++row)
    for (int col = 0; col < corvane::kGridCols; ++col) s << QString::fromStdString(w.cellText(row, col));
  for (int type = 1; type <= 4; ++type) s << QString::number(w.isChannelTypeChecked(TypeAt(type)));
  s << QString::number(w.isEnglishChecked()) << QString::number(w.isSIChecked());
  s << QString::fromStdString(w.title()) << QString::fromStdString(w.diamWidthCaption())
    << QString::fromStdString(w.sideCaption()) << QString::number(w.isSideRowVisible());
  // A blinking title is shown or hidden depending on the moment.
  s << QString::number(corvane::testing::TitleBlinking(w)) << QString::number(!corvane::testing::TitleBlinking(w) && corvane::testing::TitleShown(w));
  // Includes whatever g_messages holds at this moment; clear it before the action whose snapshot
  // is wanted.
  for (const Message& m : g_messages)
    s << QString::fromStdString(m.title) << QString::fromStdString(m.text);
  return s;
}

std::unique_ptr<MainWindow> ShownWindow() {
  auto w = std::make_unique<MainWindow>();
  // Installed before the window is shown, so that messages from then on land in the list.
  corvane::widgets::SetMessagePresenter(*w, [](QWidget*, const Message& m) { g_messages.push_back(m); });
  w->show();
  return w;
}

// A failed QVERIFY returns from this helper, not from its caller, though the test is still marked
// as failed. The QFile closes on return, so the bytes are on file when the caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// Qt Test runs the private slots in order of declaration; a slot whose name ends in _data supplies
// the rows for the one without the suffix.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  // Runs before each data row as well, so no row sees the messages of another.
  void init() { g_messages.clear(); }

  void commandLine_data();
  void commandLine();
  void startupFileOpensAsTheOpenCommand_data();
  void startupFileOpensAsTheOpenCommand();
  void openWaitsForTheEventLoop();
  void fileNamesAreBytes_data();
  void fileNamesAreBytes();
  void helpWithoutWindowSystem_data();
  void helpWithoutWindowSystem();
  void helpFileBesideOrInstalled_data();
  void helpFileBesideOrInstalled();
  void applicationIcon();

 private:
  // Lives as long as the test object, so files written by a _data slot are still there when its
  // rows run. The folder is removed with its contents at the end.
  QTemporaryDir m_dir;
};

// Runs once before the other slots; if a check fails here, Qt Test skips them. The set-up acts on
// the whole application, so it has to come before the first window and before applicationIcon
// reads the icon.
void StartupTest::initTestCase() {
  QVERIFY(m_dir.isValid());
  QVERIFY(corvane::widgets::Register3D());
  corvane::ui::SetUpApplication();
}

void StartupTest::commandLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("start");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("textHas");

  const QString cwd = QDir::currentPath();
  QTest::newRow("no file") << QStringList{"corvane"} << true << 0 << "" << "";
  QTest::newRow("relative") << QStringList{"corvane", "p.flo"} << true << 0 << cwd + "/p.flo" << "";
  QTest::newRow("absolute") << QStringList{"corvane", "/data/a b.flo"} << true << 0 << "/data/a b.flo" << "";
  QTest::newRow("dotted") << QStringList{"corvane", "/data/x/../p.flo"} << true << 0 << "/data/p.flo" << "";
  QTest::newRow("url") << QStringList{"corvane", "file:///data/a%20b.flo"} << true << 0 << "/data/a b.flo" << "";
  QTest::newRow("dash name") << QStringList{"corvane", "--", "-p.flo"} << true << 0 << cwd + "/-p.flo" << "";
  QTest::newRow("help") << QStringList{"corvane", "--help"} << false << 0 << "" << "Usage:";
  QTest::newRow("h") << QStringList{"corvane", "-h", "p.flo"} << false << 0 << "" << "Usage:";
  QTest::newRow("version") << QStringList{"corvane", "--version"} << false << 0 << "" << "Corvane ";
  QTest::newRow("unknown option") << QStringList{"corvane", "--bogus", "p.flo"} << false << 2 << ""
                                  << "Unknown option 'bogus'";
  // What the terminal is shown of it is escaped: no OSC 52 clipboard write, no C1 CSI.
  QTest::newRow("unknown option of controls")
      << QStringList{"corvane", QString::fromUtf8("--x\x1b]52;c;aGk\x07\xc2\x9b" "2J")} << false << 2 << ""
      << "Unknown option 'x\\u001b]52;c;aGk\\u0007\\u009b2J'";
  QTest::newRow("help-all") << QStringList{"corvane", "--help-all"} << false << 2 << "" << "Usage:";
  QTest::newRow("two files") << QStringList{"corvane", "a.flo", "b.flo"} << false << 2 << ""
                             << "only one profile file";
  QTest::newRow("empty name") << QStringList{"corvane", ""} << false << 2 << "" << "empty";
  QTest::newRow("empty url") << QStringList{"corvane", "file://"} << false << 2 << "" << "empty";
}

void StartupTest::commandLine() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, start);
  QFETCH(int, status);
  QFETCH(QString, file);
  QFETCH(QString, textHas);
  const corvane::ui::CommandLine line = corvane::ui::ParseCommandLine(arguments);
  QCOMPARE(line.start, start);
  QCOMPARE(line.exitStatus, status);
  // The parsed name is held as bytes, so the expected text is encoded the way Qt encodes file
  // names.
  QCOMPARE(line.profileFile, QFile::encodeName(file));
  // An empty textHas is contained in any text, so those rows make no demand on it.
  QVERIFY2(line.text.contains(textHas), qPrintable(line.text));
  // A usage error always shows the usage.
  if (status != 0) QVERIFY(line.text.contains("Usage:"));
}

void StartupTest::startupFileOpensAsTheOpenCommand_data() {
  QTest::addColumn<QString>("path");
  // No value means that the file opens without a message.
  QTest::addColumn<std::optional<MessageId>>("message");

  const QString data = QStringLiteral(CORVANE_TEST_DATA);
  for (const char* name : {"trapezoid", "circular", "ushaped", "elongated", "adverse"})
    QTest::newRow(name) << data + "/" + name + ".flo" << std::optional<MessageId>();

  QFile golden(data + "/trapezoid.flo");
  QVERIFY(golden.open(QIODevice::ReadOnly));
  // Splitting at the newline leaves the carriage return at the end of each piece, which is why the
  // replacement line below brings its own.
  const QList<QByteArray> lines = golden.readAll().split('\n');
  QByteArray damaged;
  // Index 4 is the fifth line; the other lines stay as they were, so the bad value is the one
  // thing wrong with the file.
  for (qsizetype i = 0; i < lines.size(); ++i) damaged += (i == 4 ? QByteArray("500 abc\r") : lines[i]) + '\n';
  // The loop ends each piece with a newline, one more than the split removed: "a\nb" becomes
  // "a\nb\n", and the chop restores "a\nb".
  damaged.chop(1);
  WriteFile(m_dir.filePath("damaged.flo"), damaged);
  WriteFile(m_dir.filePath("unknown.flo"), "ELONGATED CIRCULAR CHANNEL\r\nEnglish Units\r\n");
  WriteFile(m_dir.filePath("empty.flo"), "");
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end.
  WriteFile(m_dir.filePath("binary.flo"), QByteArray("\x00\xff\x7f\r\n\x01", 6));
  // A folder with a profile's name: it exists, but cannot be read as a file.
  QVERIFY(QDir(m_dir.path()).mkdir("folder.flo"));

  // Two messages are told apart. Content whose first line names no known shape gives
  // FileOpenError; a damaged value, an empty file, a missing one and a folder give
  // FileFormatError.
  const auto format = std::optional<MessageId>(MessageId::FileFormatError);
  const auto unknown = std::optional<MessageId>(MessageId::FileOpenError);
  QTest::newRow("unknown type") << m_dir.filePath("unknown.flo") << unknown;
  QTest::newRow("damaged value") << m_dir.filePath("damaged.flo") << format;
  QTest::newRow("empty") << m_dir.filePath("empty.flo") << format;
  QTest::newRow("binary") << m_dir.filePath("binary.flo") << unknown;
  // This file is deliberately not written above.
  QTest::newRow("missing") << m_dir.filePath("missing.flo") << format;
  QTest::newRow("folder") << m_dir.filePath("folder.flo") << format;
}

void StartupTest::startupFileOpensAsTheOpenCommand() {
  QFETCH(QString, path);
  QFETCH(std::optional<MessageId>, message);

  // The reference: the Open command from the menu, its dialog answered with the same name.
  QStringList byMenu;
  {
    // The inner scope destroys this window before the second one is made, so the two share nothing
    // but g_messages.
    auto w = ShownWindow();
    // Stands in for running the dialog: it selects the path and returns true, as if the user had
    // accepted.
    w->commands().fileCommands().setDialogRunner([&](QFileDialog& d) {
      d.selectFile(path);
      return true;
    });
    w->findChild<QAction*>("mnuOpen")->trigger();
    byMenu = Snapshot(*w);
  }
  // byMenu already holds the first window's messages. Without this the second snapshot would
  // contain them again and differ.
  g_messages.clear();

  auto w = ShownWindow();
  corvane::ui::OpenStartupFile(*w, QFile::encodeName(path));
  QCOMPARE(Snapshot(*w), byMenu);
  if (message) {
    // Exactly one message: the open must not report the same failure twice.
    QCOMPARE(g_messages.size(), std::size_t{1});
    QCOMPARE(g_messages[0], corvane::CatalogueMessage(*message));
    // Cleared, not half-filled.
    for (corvane::Box box : corvane::kAllBoxes) QCOMPARE(w->boxText(box), std::string());
    QCOMPARE(w->cellText(1, 0), std::string());
  } else {
    QVERIFY(g_messages.empty());
    QVERIFY(!corvane::testing::TitleBlinking(*w));
    QVERIFY(corvane::testing::TitleShown(*w));
    // A filled first cell shows that the profile's rows were read, not just its heading.
    QVERIFY(!w->cellText(1, 0).empty());
  }
  // Save, and the next Open, propose the file the program was started with.
  QStringList proposed;
  // Returning false cancels the dialog, so open() and save() go no further than proposing a name,
  // which is recorded here.
  w->commands().fileCommands().setDialogRunner([&](QFileDialog& d) {
    proposed = d.selectedFiles();
    return false;
  });
  w->commands().fileCommands().open();
  // Holds after a failed open too: the name is remembered whether or not the file could be read.
  QCOMPARE(proposed, QStringList{path});
  if (!message) {
    // Without the clear, the name left by open() would satisfy the comparison even if save()
    // proposed nothing.
    proposed.clear();
    w->commands().fileCommands().save();
    QCOMPARE(proposed, QStringList{path});
  }
}

void StartupTest::openWaitsForTheEventLoop() {
  auto w = ShownWindow();
  corvane::ui::OpenStartupFileWhenShown(*w, CORVANE_TEST_DATA "/circular.flo");
  // The call has returned, but the title still blinks and the box below is empty: the open is
  // queued and has not run.
  QVERIFY(corvane::testing::TitleBlinking(*w));
  QVERIFY(w->boxText(corvane::Box::XL).empty());
  // Runs the event loop until the condition holds or the time limit passes, which gives the queued
  // open its chance.
  QTRY_VERIFY(!corvane::testing::TitleBlinking(*w));
  QVERIFY(!w->boxText(corvane::Box::XL).empty());
  QVERIFY(g_messages.empty());
  // A window that is gone before the loop runs is left alone.
  auto gone = ShownWindow();
  corvane::ui::OpenStartupFileWhenShown(*gone, CORVANE_TEST_DATA "/circular.flo");
  // Destroyed while the open is still queued. The wait below runs the loop, so a call that still
  // reached for the window would happen inside this test.
  gone.reset();
  QTest::qWait(10);
  QVERIFY(g_messages.empty());
}

// A name that is no valid UTF-8 reaches the file as the bytes it was given, as a path or a URL.
void StartupTest::fileNamesAreBytes_data() {
  QTest::addColumn<QByteArray>("argument");
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("invalid byte") << QByteArray("bad\xffname.flo") << QByteArray("bad\xffname.flo");
  // A lone 0xE9 byte is an accented e in Latin-1 but an incomplete sequence in UTF-8, so decoding
  // it to text and back would change the name.
  QTest::newRow("Latin-1 letter") << QByteArray("r\xe9sum\xe9.flo") << QByteArray("r\xe9sum\xe9.flo");
  // DIR is replaced with the temporary folder by the test. %FF must decode to the single byte 0xFF
  // and %20 to a space.
  QTest::newRow("url") << QByteArray("file://DIR/bad%FFname%20two.flo") << QByteArray("bad\xffname two.flo");
}

void StartupTest::fileNamesAreBytes() {
  QFETCH(QByteArray, argument);
  QFETCH(QByteArray, name);
  const QByteArray dir = QFile::encodeName(m_dir.path());
  const QByteArray path = dir + '/' + name;
  QFile golden(CORVANE_TEST_DATA "/circular.flo");
  QVERIFY(golden.open(QIODevice::ReadOnly));
  const QByteArray content = golden.readAll();
  {
    // Written through the system call: Qt's own file names are text.
    FILE* out = std::fopen(path.constData(), "wb");
    QVERIFY(out);
    QCOMPARE(std::fwrite(content.constData(), 1, std::size_t(content.size()), out), std::size_t(content.size()));
    std::fclose(out);
  }
  QByteArray given = argument;
  given.replace("DIR", dir);
  // The URL row already holds the folder by way of DIR; the plain names get it put in front here.
  if (!given.startsWith("file:")) given = dir + '/' + given;
  // Passed as bytes, since a list of QString would already have decoded the name and lost the
  // invalid bytes.
  const corvane::ui::CommandLine line = corvane::ui::ParseCommandLine(QList<QByteArray>{"corvane", given});
  QVERIFY(line.start);
  QCOMPARE(line.profileFile, path);
  auto w = ShownWindow();
  corvane::ui::OpenStartupFile(*w, line.profileFile);
  // The condition in the message keeps g_messages[0] from being read when the list is empty.
  QVERIFY2(g_messages.empty(), g_messages.empty() ? "" : g_messages[0].text.c_str());
  // The title comes from the file's shape, so it shows that the content was read and not merely
  // that no message appeared.
  QCOMPARE(w->title(), std::string("CIRCULAR CHANNEL"));
  ::unlink(path.constData());
}

// Help and version are printed without any window system: no display, no platform named.
void StartupTest::helpWithoutWindowSystem_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("output");  // stdout for status 0, else stderr
  QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: ";
  QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: ";
  // The newline is part of the expected text, so the version must end there and not run on into
  // more text.
  QTest::newRow("--version") << QStringList{"--version"} << 0 << "Corvane " CORVANE_VERSION_TEXT "\n";
  QTest::newRow("-v with a file") << QStringList{"-v", "x.flo"} << 0 << "Corvane " CORVANE_VERSION_TEXT "\n";
  QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "corvane: Unknown option 'bogus'.\nUsage: ";
}

void StartupTest::helpWithoutWindowSystem() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, output);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed from a copy of the environment, so the child finds neither a display nor a chosen
  // platform while the test process keeps its own.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) env.remove(name);
  program.setProcessEnvironment(env);
  program.start(CORVANE_PROGRAM, arguments);
  QVERIFY(program.waitForFinished(20000));
  // Checked before the exit code, which has no meaning after a crash.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), status);
  const QByteArray out = program.readAllStandardOutput(), err = program.readAllStandardError();
  const QString text = QString::fromLocal8Bit(status == 0 ? out : err);
  QVERIFY2(text.startsWith(output), qPrintable(text));
  // The stream that was not expected must stay empty: help does not write to stderr, and an error
  // does not write to stdout.
  QVERIFY((status == 0 ? err : out).isEmpty());
}

void StartupTest::helpFileBesideOrInstalled_data() {
  QTest::addColumn<bool>("beside");
  QTest::addColumn<bool>("installed");
  QTest::addColumn<QString>("found");
  QTest::newRow("build tree") << true << false << "bin/corvane.html";
  QTest::newRow("installed") << false << true << "share/corvane/corvane.html";
  QTest::newRow("both") << true << true << "bin/corvane.html";
  // With no help file at all the path beside the program is still returned, so the caller gets a
  // name in every one of the four cases.
  QTest::newRow("neither") << false << false << "bin/corvane.html";
}

void StartupTest::helpFileBesideOrInstalled() {
  QFETCH(bool, beside);
  QFETCH(bool, installed);
  QFETCH(QString, found);
  QTemporaryDir prefix;
  QDir root(prefix.path());
  // Both folders are made in each row, so the rows differ only in which files exist.
  QVERIFY(root.mkpath("bin") && root.mkpath("share/corvane"));
  if (beside) WriteFile(root.filePath("bin/corvane.html"), "<html/>");
  if (installed) WriteFile(root.filePath("share/corvane/corvane.html"), "<html/>");
  // The function is given the program's folder; the installed file is found from there, in share
  // next to bin.
  QCOMPARE(corvane::ui::FindHelpFile(root.filePath("bin")), root.filePath(found));
}

void StartupTest::applicationIcon() {
  // Every size asked for, those between and beyond the drawn ones included.
  const QIcon icon = QApplication::windowIcon();
  // A QIcon may return a pixmap smaller than the size asked for, so the exact size is checked, up
  // to 512.
  for (int size : {16, 24, 32, 48, 64, 100, 128, 256, 512}) QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
  // Desktops use this name to match the program's windows to its desktop entry, and Wayland ones
  // take the icon from there.
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.corvane.Corvane"));
}

// Supplies main() with the application object the windows need. The moc include below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
