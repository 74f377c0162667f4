// SPDX-License-Identifier: GPL-3.0-or-later
// The designed form frmMain: every widget and menu item at its designed place, with its name and
// caption, built from the tables in mainform.cpp. It holds no behaviour; MainWindow connects it.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QString>

#include "engine/shape.h"
#include "form/mainview.h"
#include "ui/maincommands.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QMainWindow;
class QWidget;

namespace corvane::widgets {
class InputBox;
class Panel3D;
class RibbonButton;
}  // namespace corvane::widgets

namespace corvane::ui {

class ResultsGrid;

// Designed height of the grid's panel, in twips, before any resize (the width is the engine's).
inline constexpr int kDesignedGridPanelHeight = 4815;
// The property of a menu item that holds its own status help.
inline constexpr const char* kItemHelp = "statusHelp";

struct MainForm {
  // Builds the form on the window: menu bar, client area and everything on it.
  explicit MainForm(QMainWindow& window);

  // Places the grid's panel and the grid at the given size (twips); the position stays.
  void placeGridPanel(int widthTwips, int heightTwips) const;
  // The tool bar along the top and the status bar along the bottom of the client area.
  void layoutDockedPanels() const;

  QWidget* client = nullptr;
  widgets::Panel3D* toolBar = nullptr;
  widgets::Panel3D* statusBar = nullptr;
  widgets::Panel3D* inputs = nullptr;
  widgets::Panel3D* outputs = nullptr;
  widgets::Panel3D* gridBack = nullptr;
  widgets::Panel3D* sidesFrame = nullptr;
  ResultsGrid* grid = nullptr;
  QLabel* title = nullptr;
  QLabel* diamWidth = nullptr;
  QLabel* sides = nullptr;
  std::array<widgets::InputBox*, 7> boxes{};  // by Box
  std::array<QLabel*, 5> resultLabels{};      // by ResultLabel
  widgets::RibbonButton* btnOpen = nullptr;
  widgets::RibbonButton* btnSave = nullptr;
  widgets::RibbonButton* btnPrint = nullptr;

  // The menus, with the status text each shows when it opens. An item's own status help, if any,
  // is its property kItemHelp.
  std::vector<std::pair<QMenu*, QString>> menus;
  // The items and buttons that run a command.
  std::vector<std::pair<QAction*, Command>> commandItems;
  std::vector<std::pair<widgets::RibbonButton*, Command>> commandButtons;
  std::array<QAction*, kShapeFacts.size()> channelTypes{};  // by menu index - 1
  QAction* english = nullptr;
  QAction* si = nullptr;

 private:
  void buildMenus(QMenuBar& bar);
  void buildToolBar();
  void buildInputs();
  void buildResults();
};

// The unit a result label shows after its value.
void ShowResultUnit(QLabel* label, const QString& unit);

}  // namespace corvane::ui
