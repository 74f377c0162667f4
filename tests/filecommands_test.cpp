// SPDX-License-Identifier: GPL-3.0-or-later
// The Open and Save commands with their file dialog, on real widgets offscreen; the dialog is
// configured for real and answered through the runner seam instead of being shown.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QAbstractFileIconProvider>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "form/commands.h"
#include "form/memoryform.h"
#include "ui/filecommands.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"
#include "tests/support/worked_example.h"

using namespace corvane;

namespace {

QString g_home;

// Every file under the folder, depth first.
QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

void ComputeWorkedExample(MemoryForm& f) {
  testdata::TypeWorkedExample(f);
  ComputeProfile(f);
}

// What one dialog run saw, and how it is answered: a name to type, or cancel.
struct DialogRun {
  int count = 0;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  QStringList proposed;
  QStringList filters;
  QString suffix;
  bool confirmsOverwrite = false;
  std::optional<QString> answer;
};

ProfileFileCommands::DialogRunner Answering(DialogRun& run) {
  return [&run](QFileDialog& d) {
    ++run.count;
    run.mode = d.acceptMode();
    run.proposed = d.selectedFiles();
    run.filters = d.nameFilters();
    run.suffix = d.defaultSuffix();
    run.confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
    if (!run.answer) return false;
    d.selectFile(*run.answer);
    return true;
  };
}

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void cancelEndsSilently_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
  }
  void cancelEndsSilently() {
    QFETCH(bool, saving);
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    const std::string before = FormatProfile(form);
    ProfileFileCommands commands(&window, form);
    DialogRun run;
    commands.setDialogRunner(Answering(run));
    saving ? commands.save() : commands.open();
    QCOMPARE(run.count, 1);
    QVERIFY(form.messages().empty());
    QCOMPARE(FormatProfile(form), before);
    QVERIFY(commands.lastFileName().isEmpty());
  }

  void saveWithoutProfileRefusesBeforeTheDialog() {
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    form.setBoxText(Box::RN, "");
    ProfileFileCommands commands(&window, form);
    DialogRun run;
    run.answer = QDir::temp().filePath("never-written.flo");
    commands.setDialogRunner(Answering(run));
    commands.save();
    QCOMPARE(run.count, 0);
    QCOMPARE(form.messages().size(), std::size_t{1});
    QVERIFY(form.messages()[0] == CatalogueMessage(MessageId::SavingError));
    QVERIFY(!QFile::exists(*run.answer));
  }

  void dialogsShareTheLastNameAndAddTheSuffix() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    ProfileFileCommands commands(&window, form);
    DialogRun run;
    commands.setDialogRunner(Answering(run));

    run.answer = dir.filePath("worked");  // typed without an extension
    commands.save();
    QCOMPARE(run.mode, QFileDialog::AcceptSave);
    QCOMPARE(run.filters, QStringList{"Flow Profiles (*.flo)"});
    QCOMPARE(run.suffix, QString("flo"));
    QVERIFY(run.confirmsOverwrite);
    const QString saved = dir.filePath("worked.flo");
    QCOMPARE(commands.lastFileName(), saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), FormatProfile(form));
    QVERIFY(form.messages().empty());

    // The open dialog proposes the name just saved; choosing it brings the profile back.
    run.answer = saved;
    ClearInputs(form);
    commands.open();
    QCOMPARE(run.mode, QFileDialog::AcceptOpen);
    QCOMPARE(run.proposed, QStringList{saved});
    QCOMPARE(run.filters, QStringList{"Flow Profiles (*.flo)"});
    QVERIFY(form.messages().empty());
    QCOMPARE(form.boxText(Box::XL), std::string("500"));
    QVERIFY(!NoProfile(form));

    // ... and the save dialog proposes the name last opened.
    run.answer.reset();
    commands.save();
    QCOMPARE(run.proposed, QStringList{saved});
  }

  // The real dialog: typing the name of an existing file asks before replacing it, and "No"
  // returns to the dialog; cancelling it then leaves the file as it was.
  void overwriteQuestionAnsweredNoReturnsToTheDialog() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("old.flo");
    {
      QFile f(existing);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("previous");
    }
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    ProfileFileCommands commands(&window, form);

    bool asked = false, backInDialog = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) return dialog->reject();
      edit->setText(existing);
      QTimer::singleShot(0, [&, dialog] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          asked = true;
          box->button(QMessageBox::No)->click();
        }
        QTimer::singleShot(0, [&, dialog] {
          backInDialog = QApplication::activeModalWidget() == dialog;
          dialog->reject();
        });
      });
      // The question runs its own loop, answered by the timer above.
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    // Whatever goes wrong above, no modal window may stay open.
    QTimer::singleShot(5000, [] {
      while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    commands.save();
    QVERIFY(asked);
    QVERIFY(backInDialog);
    QVERIFY(form.messages().empty());
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("previous"));
  }

  // The dialog names files by their names only: it reads no file to find its type or icon.
  void dialogReadsNoContent() {
    QTemporaryDir dir;
    const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n";
    for (const char* name : {"report", "notes.pdf"}) {
      QFile f(dir.filePath(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(name) == "report" ? pdf : QByteArray("plain words"));
    }
    QWidget window;
    MemoryForm form;
    ProfileFileCommands commands(&window, form);
    QStringList types;
    commands.setDialogRunner([&](QFileDialog& d) {
      QAbstractFileIconProvider* icons = d.iconProvider();
      if (!icons) return false;
      for (const char* name : {"report", "notes.pdf"}) types << icons->type(QFileInfo(dir.filePath(name)));
      return false;
    });
    commands.open();
    const QMimeDatabase mime;
    QCOMPARE(types, (QStringList{mime.mimeTypeForFile("report", QMimeDatabase::MatchExtension).comment(),
                                 mime.mimeTypeForName("application/pdf").comment()}));
    QVERIFY(types[0] != types[1]);  // the PDF bytes of "report" went unread
  }

  // Save As into a folder of device and process files lists it and comes back: the folder is
  // read, every entry given its icon and type, and the dialog closes, all within the time limit.
  void saveAsIntoDeviceFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("proc") << "/proc";
    QTest::newRow("proc/self") << "/proc/self";
    QTest::newRow("dev") << "/dev";
  }

  void saveAsIntoDeviceFolders() {
    QFETCH(QString, folder);
    // Should the dialog hang, the run ends here with a failure instead of waiting for ever.
    std::atomic<bool> done = false;
    std::thread watchdog([&done] {
      for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!done) {
        std::fputs("FAIL!  : the file dialog hangs on a folder of devices\n", stderr);
        std::_Exit(1);
      }
    });
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    ProfileFileCommands commands(&window, form);
    int rows = 0;
    commands.setDialogRunner([&](QFileDialog& d) {
      auto* model = d.findChild<QFileSystemModel*>();
      if (!model) return false;
      QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
      d.setDirectory(folder);
      d.show();
      const bool listed = QTest::qWaitFor([&] {
        for (const QList<QVariant>& signal : loaded)
          if (signal.value(0).toString() == folder) return true;
        return false;
      }, 20000);
      if (!listed) return false;
      const QModelIndex root = model->index(folder);
      rows = model->rowCount(root);
      for (int row = 0; row < rows; ++row)
        for (int col = 0; col < model->columnCount(root); ++col) {
          model->data(model->index(row, col, root), Qt::DisplayRole);
          model->data(model->index(row, col, root), Qt::DecorationRole);
        }
      QTest::qWait(300);  // let the folder's watcher and icon fetching run
      return false;
    });
    commands.save();
    done = true;
    watchdog.join();
    QVERIFY(rows > 0);
    QVERIFY(form.messages().empty());
  }

  // Run last: the dialogs above have come and gone, and left no settings file behind.
  void zzDialogsLeaveNoSettingsFile() {
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    ProfileFileCommands commands(&window, form);
    commands.setDialogRunner([](QFileDialog& d) {
      d.setDirectory(QDir::tempPath());
      d.show();
      QTest::qWait(50);
      return false;
    });
    commands.save();
    commands.open();
    QCOMPARE(FilesUnder(g_home), QStringList());
  }

  void openOfATypedMissingNameFailsWithTheFormatMessage() {
    QTemporaryDir dir;
    QWidget window;
    MemoryForm form;
    ComputeWorkedExample(form);
    ProfileFileCommands commands(&window, form);
    DialogRun run;
    run.answer = dir.filePath("absent.flo");
    commands.setDialogRunner(Answering(run));
    commands.open();
    QCOMPARE(form.messages().size(), std::size_t{1});
    QVERIFY(form.messages()[0] == CatalogueMessage(MessageId::FileFormatError));
    QCOMPARE(form.boxText(Box::XL), std::string());
    QCOMPARE(form.profileRowCount(), 0);
  }
};

// The dialogs must write no settings file: HOME and the configuration folder are a fresh, empty
// folder for the whole run, looked at again at its end.
int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  g_home = home.path();
  qputenv("HOME", QFile::encodeName(g_home));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_home + "/.config"));
  QApplication app(argc, argv);
  FileCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "filecommands_test.moc"
