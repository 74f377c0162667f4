/*
 * Sizes and dresses dialogs whose measurements are given in twips, 1440 to the inch. Lengths are
 * converted with the logical resolution of the widget concerned, separately across and down, so a
 * layout keeps its proportions on screens of different density. A dialog is given its fixed frame,
 * grey palette and font first, and can then be centred using the size that results.
 */
#include "output/dialogframe.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvane {

// At 96 dots per inch 1440 twips give 96 pixels, and 100 twips give 6.67, rounded to 7.
int TwipsToPixelsX(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

int TwipsToPixelsY(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiY() / 1440.0));
}

void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsToPixelsX(widget, left), TwipsToPixelsY(widget, top),
                      TwipsToPixelsX(widget, width), TwipsToPixelsY(widget, height));
}

void MakeFixedDialog(QWidget* dialog, int widthTwips, int heightTwips) {
  // Changing the flags hides a window that is already visible, so call this before showing the
  // dialog.
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(TwipsToPixelsX(dialog, widthTwips), TwipsToPixelsY(dialog, heightTwips));
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
  // Greyed captions must stay legible on the grey face.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  dialog->setPalette(palette);
  dialog->setAutoFillBackground(true);
  dialog->setFont(DialogFont());
}

void CenterOnScreen(QWidget* window) {
  // A minimised or maximised window keeps its place.
  if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The whole screen counts, taskbar included: on one 1920 wide, an 800 wide window starts 560
  // from the left edge.
  const QRect area = screen->geometry();
  window->move(area.x() + (area.width() - window->width()) / 2,
               area.y() + (area.height() - window->height()) / 2);
}

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  // Where the named family is not installed, the hint steers Qt to another sans-serif font.
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(true);
  return font;
}

}  // namespace corvane
