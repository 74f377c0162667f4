// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Open and Save commands: the file dialog, then the profile reader or writer.
#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "widgets/filedialog.h"

class QWidget;

namespace corvane {

class MainView;

class ProfileFileCommands : public QObject {
  Q_OBJECT

 public:
  ProfileFileCommands(QWidget* parent, MainView& view);

  using DialogRunner = widgets::FileDialogRunner;
  void setDialogRunner(DialogRunner runner);

  // The name last chosen in either dialog; both propose it.
  QString lastFileName() const { return m_lastName; }

  // Opens the named file as if it had been chosen in the Open dialog: it becomes the name both
  // dialogs propose. For a file handed to the program when it starts.
  // The name is in the system's bytes, as the command line gives it.
  void openFile(const std::string& name);

 public slots:
  void open();
  void save();

 private:
  enum class Purpose { Open, Save };
  // Empty when the dialog was cancelled.
  QString chooseFileName(Purpose purpose);

  QWidget* m_parent;
  MainView& m_view;
  DialogRunner m_runner;
  QString m_lastName;
};

}  // namespace corvane
