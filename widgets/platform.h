// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the windowing platform beyond Qt's widgets: the three-dimensional
// look, and the preparation every dialog gets when it loads.
#pragma once

#include <QFont>
#include <QPalette>
#include <QString>
#include <functional>
#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace corvane::widgets {

// Switches on the three-dimensional look of the program's controls and dialogs, and its colours
// for every window (message boxes and file dialogs too). False when it cannot be had; start-up
// then ends with the "3D registration error" message.
bool Register3D();

// The program's own colours, the same on every desktop: black text on the light grey face and on
// white boxes, a navy selection, every role in every colour group set (nothing comes from the
// desktop's palette, which may be a dark one). Every text reads at 4.5:1 or better.
QPalette ClassicPalette();

// The metric twin of MS Sans Serif 8.25 point, the windows' default font (bold for captions).
QFont SansSerifFont(bool bold = true);

// A fixed dialog frame at its present size with the light grey face; nothing for a sizable window.
void MakeDialog3D(QWidget* form);
// Centres a form that is neither minimized nor maximized on its screen; the size stays.
void CenterForm(QWidget* form);
// Leaves Close as the only window-management entry of a dialog (no minimize, maximize or help).
void TrimSystemMenu(QWidget* form);

// A window's push button: Enter presses it only when it has the focus. Added to row when given.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* row = nullptr);

struct RowButton {
  QPushButton** made;  // where the button is kept, or null
  const char* name;
  QString caption;
  std::function<void()> clicked;
};
// The analysis windows' row of buttons, laid out as the plot window's: 1215 twips wide, 225 apart,
// the row centred; Tab goes along it in order.
QHBoxLayout* NewButtonRow(QWidget* parent, std::initializer_list<RowButton> buttons);

}  // namespace corvane::widgets
