// The start of the program: the 3D look, then the main window.
#pragma once

#include <memory>

#include <QObject>

class QWidget;

namespace corvane::ui {

class MainWindow;

// Registers the 3D look and shows the main window. When the registration fails it shows the
// "3D registration error" message and returns null: no window has been shown, and the program
// ends.
std::unique_ptr<MainWindow> StartMainWindow();

// For start-up measurements: quits the application's event loop once the window has painted.
void QuitAfterFirstPaint(QWidget* window);

}  // namespace corvane::ui
