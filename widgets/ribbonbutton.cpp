#include "widgets/ribbonbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

namespace corvane::widgets {

RibbonButton::RibbonButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setIconSize(QSize(24, 22));
  connect(this, &QToolButton::clicked, this, &RibbonButton::onClicked);
}

void RibbonButton::onClicked(bool down) {
  if (!down) return;
  // Released on every way out, also when the command throws past us.
  struct Release {
    QPointer<RibbonButton> button;
    ~Release() {
      if (button) button->setChecked(false);
    }
  } release{this};
  if (m_command) m_command();
}

namespace {

void DrawOpenFolder(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  // Back of the folder with its tab.
  QPolygon back({{2, 6}, {7, 6}, {9, 8}, {17, 8}, {17, 18}, {2, 18}});
  p.setBrush(QColor(0x80, 0x80, 0x00));
  p.drawPolygon(back);
  // Front flap, opened towards the viewer.
  QPolygon front({{2, 18}, {6, 11}, {21, 11}, {17, 18}});
  p.setBrush(QColor(0xFF, 0xFF, 0x00));
  p.drawPolygon(front);
  // An arrow out of the folder.
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(15, 3, 19, 3);
  p.drawLine(19, 3, 19, 7);
  p.drawLine(17, 5, 19, 7);
  p.drawLine(19, 7, 21, 5);
}

void DrawDisk(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0x00, 0x00, 0x80));
  QPolygon body({{4, 2}, {19, 2}, {21, 4}, {21, 20}, {4, 20}});
  p.drawPolygon(body);
  // Label and metal shutter.
  p.setBrush(Qt::white);
  p.drawRect(7, 3, 11, 7);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(9, 5, 16, 5);
  p.drawLine(9, 7, 16, 7);
  p.setPen(Qt::black);
  p.setBrush(QColor(0xC0, 0xC0, 0xC0));
  p.drawRect(8, 13, 9, 7);
  p.setBrush(QColor(0x00, 0x00, 0x80));
  p.drawRect(10, 15, 2, 4);
}

void DrawPrinter(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  // Paper coming out of the top.
  p.setBrush(Qt::white);
  p.drawRect(7, 1, 10, 8);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(9, 4, 15, 4);
  p.drawLine(9, 6, 14, 6);
  // Body and tray.
  p.setPen(Qt::black);
  p.setBrush(QColor(0xC0, 0xC0, 0xC0));
  p.drawRect(2, 9, 20, 8);
  p.setBrush(QColor(0x80, 0x80, 0x80));
  p.drawRect(4, 17, 16, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x00, 0xC0, 0x00));
  p.drawRect(18, 11, 2, 2);
}

}  // namespace

QPixmap DrawToolPicture(ToolPicture picture) {
  QPixmap pixmap(24, 22);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  switch (picture) {
    case ToolPicture::OpenFolder: DrawOpenFolder(painter); break;
    case ToolPicture::Disk: DrawDisk(painter); break;
    case ToolPicture::Printer: DrawPrinter(painter); break;
  }
  return pixmap;
}

}  // namespace corvane::widgets
