// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis windows (plot, long section, rating curve, hydraulic jump) share: each is a
// window of its own that stays open beside the main window, can be enlarged, and takes F9
// (compute in the main window) and Ctrl+P (print this window) like the main window does.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>

class QDialog;
class QString;
class QWidget;

namespace corvane::widgets {

// Names the window (its object name, which tests and styles find it by, and its title) and gives
// it what every analysis window has from the start: not modal, the program's sans-serif font and
// a size grip.
void SetUpAnalysisWindow(QDialog* form, const QString& objectName, const QString& title);

// A modeless, resizable window of the classic look: its size is preferred and its minimum size
// minimum, both held within the screen's free area (at any scale factor), so that every part can
// be reached.
void PrepareAnalysisWindow(QWidget* form, QSize preferred, QSize minimum);

// Where a window's frame goes (title bar and borders included): beside the owner's frame where one
// side of it has room in area, else the cascade-th step down and right from the owner's top left
// (or from the area's, made smaller to end within it, when that runs out of it); always wholly
// within area, the frame's top left first when the frame is larger than the area.
QRect PlacedFrame(QSize frame, const QRect& owner, const QRect& area, int cascade, int step);

// Moves form, before or after it is first shown, to PlacedFrame on the free area of owner's
// screen; a window larger than that area is made smaller to fit. The frame is the window
// manager's once it has framed form, else taken to be as the owner's.
void PlaceBeside(QWidget* form, const QWidget* owner);

// F9 runs compute, Ctrl+P runs print, whichever control of the window has the focus.
void AddAnalysisKeys(QWidget* form, const std::function<void()>& compute, const std::function<void()>& print);

}  // namespace corvane::widgets
