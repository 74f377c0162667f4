// The Open and Save commands with their file dialog, on real widgets offscreen; the dialog is
// configured for real and answered through the runner seam instead of being shown.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

#include "engine/commands.h"
#include "engine/memoryform.h"
#include "ui/filecommands.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"

using namespace corvane;

namespace {

void ComputeWorkedExample(MemoryForm& f) {
  SelectChannelType(f, 1);
  const char* boxes[] = {"500", "500", "10", "0.013", "0.001", "", "2"};
  for (int i = 0; i < 7; ++i) f.setBoxText(kAllBoxes[i], boxes[i]);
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

QTEST_MAIN(FileCommandsTest)
#include "filecommands_test.moc"
