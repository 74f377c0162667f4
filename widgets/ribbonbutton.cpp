// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ribbonbutton.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

namespace corvane::widgets {

// Provides a tool button that stays down while its command runs, and the pictures for it, painted
// in code. A click toggles the button first; onClicked then runs the command and lets the button
// up. The pixmap and the icon engine both reach the drawing functions through DrawPicture, which
// does the scaling, so those functions work in fixed 24 x 22 design coordinates.
RibbonButton::RibbonButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  // A click leaves the keyboard focus in the control that had it.
  setFocusPolicy(Qt::NoFocus);
  setIconSize(QSize(24, 22));
  connect(this, &QToolButton::clicked, this, &RibbonButton::onClicked);
}

void RibbonButton::onClicked(bool down) {
  // A click on a button that is already down toggles it up and arrives here with false; the
  // command must not run a second time for it.
  if (!down) return;
  // Released on every way out, also when the command throws past us.
  struct Release {
    // Becomes null if the command destroys the button, so the destructor does not touch a dead
    // object.
    QPointer<RibbonButton> button;
    ~Release() {
      // setChecked does not emit clicked, so letting the button up does not come back into
      // onClicked.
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
  // Painted after the back, so the flap covers the part where they overlap.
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
  // Without a pen the fill is exactly 2 x 2 units; an outline would make it 3 x 3.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x00, 0xC0, 0x00));
  p.drawRect(18, 11, 2, 2);
}


constexpr QSize kPictureSize(24, 22);

// Draws the picture into the rectangle, its 24 x 22 design scaled to fit.
void DrawPicture(QPainter& painter, ToolPicture picture, const QRectF& rect) {
  // The smaller ratio keeps the proportions: a 48 x 22 rectangle gives min(2, 1) = 1, and centring
  // leaves 12 units free on the left and right.
  const qreal scale = std::min(rect.width() / kPictureSize.width(), rect.height() / kPictureSize.height());
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (!(scale > 0)) return;
  painter.save();
  painter.translate(rect.center() - QPointF(kPictureSize.width(), kPictureSize.height()) * scale / 2);
  painter.scale(scale, scale);
  // Whole-number scales keep the design's hard edges; others are smoothed.
  const qreal device = scale * painter.device()->devicePixelRatioF();
  // Scale 1 on a screen of ratio 2 gives 2, hard edges; ratio 1.5 gives 1.5, smoothed. The
  // tolerance absorbs floating-point error.
  painter.setRenderHint(QPainter::Antialiasing, std::abs(device - std::round(device)) > 1e-6);
  switch (picture) {
    case ToolPicture::OpenFolder: DrawOpenFolder(painter); break;
    case ToolPicture::Disk: DrawDisk(painter); break;
    case ToolPicture::Printer: DrawPrinter(painter); break;
  }
  painter.restore();
}

class ToolIconEngine : public QIconEngine {
 public:
  explicit ToolIconEngine(ToolPicture picture) : m_picture(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    if (mode != QIcon::Disabled) {
      DrawPicture(*painter, m_picture, rect);
      return;
    }
    // Greyed: the picture's own pixels, drawn at the device's resolution, turned grey.
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A 24 x 22 rectangle at ratio 2 asks for 48 x 44 pixels and squeezes them back into the
    // rectangle, one image pixel to each device pixel.
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, QIcon::Off));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is converted to a pixmap.
      QPainter painter(&image);
      DrawPicture(painter, m_picture, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QPixmap drawn = QPixmap::fromImage(image);
    if (mode == QIcon::Disabled) {
      QStyleOption option;
      option.palette = QGuiApplication::palette();
      // The style does the greying; without one the picture keeps its colours.
      if (QStyle* style = QApplication::style()) drawn = style->generatedIconPixmap(mode, drawn, &option);
    }
    (void)state;
    return drawn;
  }

  // Qt asks with the size in device pixels already.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap drawn = pixmap(size, mode, state);
    // Marks the pixels as dense: 48 x 44 at scale 2 is then laid out as 24 x 22.
    drawn.setDevicePixelRatio(scale);
    return drawn;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // The largest size of the design's proportions that fits: 48 x 48 asked for gives 48 x 44.
    return kPictureSize.scaled(size, Qt::KeepAspectRatio);
  }

  QIconEngine* clone() const override { return new ToolIconEngine(m_picture); }

 private:
  ToolPicture m_picture;
};

}  // namespace

QPixmap DrawToolPicture(ToolPicture picture) {
  QPixmap pixmap(kPictureSize);
  // A new pixmap's content is undefined, and the pictures do not cover all of it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  DrawPicture(painter, picture, QRectF(QPointF(0, 0), QSizeF(kPictureSize)));
  return pixmap;
}

// The QIcon takes ownership of the engine.
QIcon ToolIcon(ToolPicture picture) { return QIcon(new ToolIconEngine(picture)); }


}  // namespace corvane::widgets
