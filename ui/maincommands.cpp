// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/maincommands.h"

#include "widgets/filedialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include <stdexcept>

#include "form/commands.h"
#include "form/mainview.h"
#include "files/proposedname.h"
#include "messages/report.h"
#include "ui/aboutdialog.h"
#include "ui/channamedialog.h"
#include "ui/drawingcommands.h"
#include "ui/exportcommands.h"
#include "ui/filecommands.h"
#include "ui/helpviewer.h"

namespace corvane::ui {

// Carries out the main window's commands: run sends each through dispatch under guarded, which
// turns an escaping exception into an error message. File and export commands are made at once,
// the drawing commands by the first call that needs them. The sources given to the exports call
// back into this object, so a request for the page layout can also make the drawing commands.
MainCommands::MainCommands(QWidget& window, MainView& view, StatusSink status)
    : m_window(window),
      m_view(view),
      m_status(std::move(status)),
      m_fileCommands(new ProfileFileCommands(&window, view)),
      m_exportCommands(new ExportCommands(&window, view)),
      m_helpFile(FindHelpFile(QCoreApplication::applicationDirPath())) {
  // The report PDF is laid out on the printer's page, so that it matches the printout.
  m_exportCommands->setPageLayoutSource([this] { return drawing().reportPageLayout(); });
  m_exportCommands->setNameProposal([this](const QString& suffix) {
    return QString::fromStdString(
        ProposedFileName(m_fileCommands->lastFileName().toStdString(), m_view.title(), suffix.toStdString()));
  });
}

// Defined here because destroying the unique_ptr needs the complete DrawingCommands, which the
// header just forward declares.
MainCommands::~MainCommands() = default;

DrawingCommands& MainCommands::drawing() {
  if (!m_drawing) {
    std::string failure;
    // The last file name is passed as a function, so it is looked up when asked for and not frozen
    // here.
    m_drawing = MakeDrawingCommands({&m_window, &m_view, [this] { return m_fileCommands->lastFileName(); }}, failure);
    if (!m_drawing) {
      qWarning("corvane: %s", failure.c_str());
      // m_drawing is still null at this point, so the next call tries again.
      throw std::runtime_error(failure);
    }
  }
  return *m_drawing;
}

void MainCommands::guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    // Comes before the report, so that the error is not shown under a wait cursor left by the
    // interrupted work.
    m_view.setWaitCursor(false);
    ReportUnexpectedError(m_view);
  }
}

void MainCommands::run(Command command) {
  guarded([this, command] { dispatch(command); });
  // An open long section follows the profile shown, whatever became of the command.
  if (m_drawing && (command == Command::Compute || command == Command::Open))
    guarded([this] { m_drawing->profileChanged(); });
}

void MainCommands::dispatch(Command command) {
  switch (command) {
    case Command::Open: return m_fileCommands->open();
    case Command::Save: return m_fileCommands->save();
    case Command::Print: return drawing().print();
    case Command::PrintSetup: return drawing().printSetup();
    case Command::ExportPdf: return m_exportCommands->exportPdf();
    case Command::ExportCsv: return m_exportCommands->exportCsv();
    case Command::Exit: m_window.close(); return;
    case Command::CustomName: return chooseCustomName();
    case Command::Compute: return ComputeProfile(m_view);
    case Command::Plot: return drawing().plot();
    case Command::RatingCurve: return drawing().ratingCurve();
    case Command::HydraulicJump: return drawing().hydraulicJump();
    case Command::Culvert: return drawing().culvert();
    case Command::LongSection: return drawing().longSection();
    case Command::HelpContents: return askForHelp();
    case Command::About: {
      AboutDialog dialog(&m_window);
      dialog.exec();
      return;
    }
  }
}

void MainCommands::chooseCustomName() {
  {
    ChanNameDialog dialog(CustomNamePreselection(m_view), QString::fromStdString(CustomNameProposal(m_view)),
                          &m_window);
    // The inner guard catches a failure to apply the name, so the status hint below is still set.
    // Cancelling reaches it too.
    if (dialog.exec() == QDialog::Accepted)
      guarded([&] { ApplyCustomChannelName(m_view, dialog.title().toStdString(), dialog.chanType()); });
  }
  m_status(QStringLiteral("Choose a channel type and enter a channel name."));
}

// Asks for help the way a user does, with F1 to the window that has the focus.
void MainCommands::askForHelp() {
  QWidget* target = QApplication::focusWidget();
  // With no focus, or focus in another top-level window, the key goes to the main window.
  if (!target || target->window() != &m_window) target = &m_window;
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers before it returns, so an event on the stack will do; postEvent would need
  // one on the heap.
  QCoreApplication::sendEvent(target, &f1);
}

HelpViewer* MainCommands::helpViewer() const { return m_helpViewer; }

void MainCommands::showHelpContents() {
  if (!QFileInfo::exists(m_helpFile)) return;
  // Made on first use, and again if the earlier viewer has been destroyed, since the QPointer is
  // then null.
  if (!m_helpViewer) m_helpViewer = new HelpViewer(&m_window);
  m_helpViewer->showContents(m_helpFile);
}

}  // namespace corvane::ui
