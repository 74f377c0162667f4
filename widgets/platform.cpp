#include "widgets/platform.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace corvane::widgets {

bool Register3D() {
  // Fusion draws the same bevelled panels, buttons and frames on every desktop.
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (!style) return false;
  QApplication::setStyle(style);
  return true;
}

QFont SansSerifFont(bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

void MakeDialog3D(QWidget* form) {
  if (!qobject_cast<QDialog*>(form)) return;
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
  // Greyed captions must stay legible on the grey face.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  form->setPalette(palette);
  form->setAutoFillBackground(true);
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  form->setFixedSize(form->size());
}

void CenterForm(QWidget* form) {
  if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = form->isVisible() ? form->frameGeometry().size() : form->size();
  form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void TrimSystemMenu(QWidget* form) {
  Qt::WindowFlags flags = form->windowFlags();
  flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint);
  flags |= Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
  form->setWindowFlags(flags);
}

}  // namespace corvane::widgets
