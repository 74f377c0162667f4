// SPDX-License-Identifier: GPL-3.0-or-later
// A tool-bar picture button that stays down when pressed until the program releases it.
#pragma once

#include <functional>

#include <QIcon>
#include <QToolButton>

namespace corvane::widgets {

class RibbonButton : public QToolButton {
  Q_OBJECT

 public:
  explicit RibbonButton(QWidget* parent = nullptr);

  // Runs when a click leaves the button down; the button comes up again once it returns,
  // whatever the command showed.
  void setCommand(std::function<void()> command) { m_command = std::move(command); }

 private:
  void onClicked(bool down);

  std::function<void()> m_command;
};

enum class ToolPicture { OpenFolder, Disk, Printer };

// The 24 x 22 pictures of the three tool-bar buttons.
QPixmap DrawToolPicture(ToolPicture picture);
// The same picture as an icon drawn afresh at every size and scale asked for, so that it stays
// sharp on a screen of any pixel density.
QIcon ToolIcon(ToolPicture picture);

}  // namespace corvane::widgets
