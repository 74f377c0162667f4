// The fixed-frame look every dialog of the report and plot windows shares, and the twips
// (1/1440 inch) that their layouts are given in.
#pragma once

#include <QFont>

class QWidget;

namespace corvane {

// Twips to device-independent pixels at the widget's logical resolution.
int TwipsToPixelsX(const QWidget* widget, int twips);
int TwipsToPixelsY(const QWidget* widget, int twips);

// Left, top, width and height in twips, relative to the parent.
void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height);

// A fixed-size dialog frame: light grey background, no minimize or maximize box, a close box,
// the given client size in twips.
void MakeFixedDialog(QWidget* dialog, int widthTwips, int heightTwips);

// Centres the window on its screen when it is neither minimized nor maximized.
void CenterOnScreen(QWidget* window);

// The captions' font of the dialogs: the metric twin of MS Sans Serif 8.25 point bold.
QFont DialogFont();

}  // namespace corvane
