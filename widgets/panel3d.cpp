// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panel3d.h"

#include <QPainter>

namespace corvane::widgets {

Panel3D::Panel3D(QWidget* parent, Bevel bevel) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(bevel == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
  setLineWidth(1);
}

void Panel3D::setCaption(const QString& caption) {
  // An unchanged caption costs no repaint, so callers may set it as often as they like.
  if (caption == m_caption) return;
  m_caption = caption;
  update();
}

void Panel3D::setCaptionPlace(CaptionPlace place) {
  m_place = place;
  update();
}

void Panel3D::setCaptionFont(const QFont& font) {
  m_captionFont = font;
  // Until this is set, painting uses the widget's current font and so follows later changes to it.
  m_hasCaptionFont = true;
  update();
}

// QFrame draws the bevel first and the caption goes over it. The text keeps 4 pixels from the
// sides and 2 from top and bottom of the contents: 100 by 20 leaves 92 by 16. TextSingleLine turns
// line breaks into spaces.
void Panel3D::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (m_caption.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(m_hasCaptionFont ? m_captionFont : font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect inner = contentsRect().adjusted(4, 2, -4, -2);
  const int flags = m_place == CaptionPlace::TopLeft ? (Qt::AlignLeft | Qt::AlignTop)
                                                     : (Qt::AlignLeft | Qt::AlignVCenter);
  painter.drawText(inner, flags | Qt::TextSingleLine, m_caption);
}

}  // namespace corvane::widgets
