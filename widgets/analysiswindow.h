// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis windows (long section, rating curve, hydraulic jump) share: each is a window of
// its own that stays open beside the main window, can be enlarged, and takes F9 (compute in the
// main window) and Ctrl+P (print this window) like the main window does.
#pragma once

#include <QSize>
#include <functional>

class QWidget;

namespace corvane::widgets {

// A modeless, resizable window of the classic look: its size is preferred and its minimum size
// minimum, both held within the screen's free area (at any scale factor), so that every part can
// be reached.
void PrepareAnalysisWindow(QWidget* form, QSize preferred, QSize minimum);

// Moves form to the place on owner's screen where it covers the least of owner: beside it, below
// or above it.
void PlaceBeside(QWidget* form, const QWidget* owner);

// F9 runs compute, Ctrl+P runs print, whichever control of the window has the focus.
void AddAnalysisKeys(QWidget* form, const std::function<void()>& compute, const std::function<void()>& print);

}  // namespace corvane::widgets
