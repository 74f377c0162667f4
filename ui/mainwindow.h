// SPDX-License-Identifier: GPL-3.0-or-later
// frmMain: the main window as the view every command works on. It adapts the designed form to
// MainView, keeps the grid panel's size by the resize rules, and routes the form's items, buttons
// and keys to the commands object.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QMainWindow>
#include <QString>
#include <QSize>
#include <QTimer>

#include "form/mainview.h"
#include "ui/maincommands.h"
#include "ui/mainform.h"

class QAction;

namespace corvane::ui {

class ResultsGrid;

class MainWindow : public QMainWindow, public MainView {
  Q_OBJECT

 public:
  // How often the placeholder title blinks until a channel type is chosen.
  static constexpr std::chrono::milliseconds kBlinkInterval{500};

  explicit MainWindow(QWidget* parent = nullptr, std::chrono::milliseconds blinkInterval = kBlinkInterval);
  ~MainWindow() override;

  // MainView.
  std::string boxText(Box box) const override;
  void setBoxText(Box box, std::string_view text) override;
  std::string labelText(ResultLabel label) const override;
  void setLabelText(ResultLabel label, std::string_view text) override;
  std::string cellText(int row, int col) const override;
  void setCellText(int row, int col, std::string_view text) override;
  int currentRow() const override;
  void setCurrentRow(int row) override;
  int currentCol() const override;
  void setCurrentCol(int col) override;
  void selectBlock(int row1, int col1, int row2, int col2) override;
  std::string clipText() const override;
  void setSelectionText(std::string_view text) override;
  void setTopRow(int row) override;
  int gridPanelWidthTwips() const override { return m_gridPanelWidth; }
  void setColumnWidthTwips(int col, int twips) override;
  const ComputedProfile* computedProfile() const override;
  void setComputedProfile(std::optional<ComputedProfile> profile) override;
  bool isChannelTypeChecked(ChannelType type) const override;
  void setChannelTypeChecked(ChannelType type, bool checked) override;
  bool isEnglishChecked() const override;
  void setEnglishChecked(bool checked) override;
  bool isSIChecked() const override;
  void setSIChecked(bool checked) override;
  std::string title() const override;
  void setTitle(std::string_view title) override;
  void setTitleVisible(bool visible) override;
  void stopTitleBlink() override;
  std::string diamWidthCaption() const override;
  void setDiamWidthCaption(std::string_view caption) override;
  std::string sideCaption() const override;
  void setSideCaption(std::string_view caption) override;
  bool isSideRowVisible() const override;
  void setSideRowVisible(bool visible) override;
  void beep() override;
  // What beep() sounds instead of the platform's beep (empty: the platform's).
  void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }
  void setWaitCursor(bool on) override;
  void processPendingEvents() override;
  void showMessage(const Message& message) override;
  StaleChoice askStaleChoice(const Message& question) override;
  // What answers askStaleChoice instead of the modal box (a test answers it; empty: the box).
  void setStaleAnswerer(std::function<StaleChoice(const Message&)> answerer) { m_staleAnswerer = std::move(answerer); }

  // The resize handler: grid panel size from the window size, then the column set-up.
  void applyResizeRules();

  MainCommands& commands() { return *m_commands; }

  // Says a text in the status line.
  void setStatusText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showUnits();
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void connectForm();
  void setUpStatusHelp();
  void onEnterInBox(Box box);
  // Greys the result labels and says in the status line when the results are no longer the inputs'.
  void showStaleness();

  MainForm m_form;
  std::unique_ptr<MainCommands> m_commands;
  QTimer m_blink;
  QSize m_designedSize;  // of the window, in pixels
  int m_gridPanelWidth;
  int m_gridPanelHeight = kDesignedGridPanelHeight;
  bool m_waitCursor = false;
  bool m_itemHelpShown = false;  // the bar shows a menu item's help rather than its menu's text
  std::function<void()> m_beeper;
  std::optional<ComputedProfile> m_profile;
  std::function<StaleChoice(const Message&)> m_staleAnswerer;
  bool m_stale = false;
};

}  // namespace corvane::ui
