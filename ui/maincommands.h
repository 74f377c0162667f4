// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window's menus and tool bar, and what they keep for the window's life:
// the command objects, the drawing commands and the help viewer. Every command runs under one
// guard.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace corvane {
class ExportCommands;
class MainView;
class ProfileFileCommands;
}  // namespace corvane

namespace corvane::ui {

class DrawingCommands;
class HelpViewer;

enum class Command {
  Open, Save, Print, PrintSetup, ExportPdf, ExportCsv, Exit,
  CustomName,
  Compute, Plot, RatingCurve, HydraulicJump, LongSection, Culvert,
  HelpContents, About,
};

class MainCommands : public QObject {
  Q_OBJECT

 public:
  using StatusSink = std::function<void(const QString&)>;

  // window: the parent of every dialog; status: the window's status bar.
  MainCommands(QWidget& window, MainView& view, StatusSink status);
  ~MainCommands() override;

  void run(Command command);
  // The one failure path: whatever escapes the work ends the hourglass and shows "Unexpected
  // Error"; the window goes on.
  void guarded(const std::function<void()>& work);

  // Opens the help file at its contents; nothing when it is missing.
  void showHelpContents();
  // Where the help file is looked for (beside the program unless set).
  void setHelpFile(const QString& path) { m_helpFile = path; }
  const QString& helpFile() const { return m_helpFile; }
  HelpViewer* helpViewer() const;

  ProfileFileCommands& fileCommands() { return *m_fileCommands; }
  ExportCommands& exportCommands() { return *m_exportCommands; }
  // The plot, long section, rating curve, jump and printing: made (their module loaded) when
  // first needed. Throws when the module cannot be used.
  DrawingCommands& drawing();

 private:
  void dispatch(Command command);
  void chooseCustomName();
  void askForHelp();

  QWidget& m_window;
  MainView& m_view;
  StatusSink m_status;
  ProfileFileCommands* m_fileCommands;  // children of this object
  ExportCommands* m_exportCommands;
  std::unique_ptr<DrawingCommands> m_drawing;
  QPointer<HelpViewer> m_helpViewer;
  QString m_helpFile;
};

}  // namespace corvane::ui
