// frmMain: the main window, and the view of it that every command works on.
#pragma once

#include <array>
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QTimer>

#include "engine/mainview.h"
#include "ui/helpviewer.h"

class QAction;
class QLabel;
class QMenu;

namespace corvane {
class ExportCommands;
class PlotCommand;
class PrintCommand;
class ProfileFileCommands;
}

namespace corvane::widgets {
class InputBox;
class Panel3D;
class RibbonButton;
class StatusHelp;
}

namespace corvane::ui {

class ResultsGrid;

class MainWindow : public QMainWindow, public MainView {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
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
  bool isChannelTypeChecked(int index) const override;
  void setChannelTypeChecked(int index, bool checked) override;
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
  void setWaitCursor(bool on) override;
  void processPendingEvents() override;
  void showMessage(const Message& message) override;

  // The commands of the menu items and tool-bar buttons.
  void computeProfile();
  void openProfile();
  void saveProfile();
  void printProfile();
  void plotProfile();
  void printSetup();
  void exportPdf();
  void exportCsv();
  void chooseCustomName();
  void showAbout();
  // Opens the help file at its contents; nothing when it is missing.
  void showHelpContents();

  // The resize handler: grid panel size from the window size, then the column set-up.
  void applyResizeRules();

  // What tests and the other windows may look at.
  QString statusText() const;
  void setStatusText(const QString& text);
  bool isTitleBlinking() const { return m_blink.isActive(); }
  bool isTitleShown() const;
  int gridPanelHeightTwips() const { return m_gridPanelHeight; }
  // The one printer object, made when first needed: loading the print system takes a while.
  QPrinter& printer();
  QAction* channelTypeAction(int index) const;
  widgets::InputBox* inputBox(Box box) const { return m_boxes[static_cast<int>(box)]; }
  ResultsGrid* grid() const { return m_grid; }
  // Null when the program is built without the file commands.
  ProfileFileCommands* fileCommands() const { return m_fileCommands; }
  // Null when the program is built without the report and plot.
  ExportCommands* exportCommands() const { return m_exportCommands; }
  // Null when the program is built without the report and plot; made on first use.
  PrintCommand* printCommand();
  PlotCommand* plotCommand();
  int beepCount() const { return m_beeps; }
  HelpViewer* helpViewer() const { return m_helpViewer; }
  // Where the help file is looked for (beside the program unless set).
  void setHelpFile(const QString& path) { m_helpFile = path; }
  const QString& helpFile() const { return m_helpFile; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void createMenus();
  void createToolBar(QWidget* client);
  void createInputs(QWidget* client);
  void createOutputs(QWidget* client);
  void createGrid(QWidget* client);
  void createStatusHelp(QWidget* client);
  void setUpTabOrder();
  void layoutDockedPanels();
  void placeGridPanel();
  void onEnterInBox(Box box);
  // Runs a command as one unit of failure handling.
  void runCommand(void (MainWindow::*command)());

  QLabel* resultLabel(ResultLabel label) const { return m_resultLabels[static_cast<int>(label)]; }

  QWidget* m_client = nullptr;
  widgets::Panel3D* m_toolBar = nullptr;
  widgets::Panel3D* m_statusBar = nullptr;
  widgets::Panel3D* m_inputs = nullptr;
  widgets::Panel3D* m_outputs = nullptr;
  widgets::Panel3D* m_gridBack = nullptr;
  widgets::Panel3D* m_sidesFrame = nullptr;
  ResultsGrid* m_grid = nullptr;
  QLabel* m_title = nullptr;
  QLabel* m_diamWidth = nullptr;
  QLabel* m_sides = nullptr;
  std::array<widgets::InputBox*, 7> m_boxes{};
  std::array<QLabel*, 5> m_resultLabels{};
  widgets::RibbonButton* m_btnOpen = nullptr;
  widgets::RibbonButton* m_btnSave = nullptr;
  widgets::RibbonButton* m_btnPrint = nullptr;

  QMenu* m_fileMenu = nullptr;
  QMenu* m_channelsMenu = nullptr;
  QMenu* m_unitsMenu = nullptr;
  QMenu* m_profileMenu = nullptr;
  QMenu* m_helpMenu = nullptr;
  std::array<QAction*, 5> m_channelType{};  // items 1 to 4
  QAction* m_english = nullptr;
  QAction* m_si = nullptr;

  QTimer m_blink;
  widgets::StatusHelp* m_statusHelp = nullptr;
  std::unique_ptr<QPrinter> m_printer;
  ProfileFileCommands* m_fileCommands = nullptr;  // a child of the window
  ExportCommands* m_exportCommands = nullptr;     // a child of the window
  // One of each for the window's life: the plot keeps its windows and settings between plots.
  std::unique_ptr<PrintCommand> m_printCommand;
  std::unique_ptr<PlotCommand> m_plotCommand;
  QPointer<HelpViewer> m_helpViewer;
  QString m_helpFile;
  int m_gridPanelWidth = 5895;
  int m_gridPanelHeight = 4815;
  bool m_waitCursor = false;
  int m_beeps = 0;
};

}  // namespace corvane::ui
