// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/longsectionview.h"

#include <QPaintEvent>
#include <QPainter>

namespace corvane {
namespace {

void PaintNote(QPainter& painter, const QRect& rect) {
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, NoProfileNote());
}

}  // namespace

QString NoProfileNote() { return QStringLiteral("No profile to draw: compute a profile or open one."); }

LongSectionView::LongSectionView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LongSectionView::setPicture(std::optional<LongSectionPicture> picture) {
  m_picture = std::move(picture);
  update();
}

void LongSectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (m_picture) PaintLongSection(painter, QRectF(rect()), *m_picture);
  else PaintNote(painter, rect());
}

CrossSectionView::CrossSectionView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CrossSectionView::setPicture(std::optional<CrossSectionPicture> picture) {
  m_picture = std::move(picture);
  update();
}

void CrossSectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (m_picture) PaintCrossSection(painter, QRectF(rect()), *m_picture);
  else PaintNote(painter, rect());
}

}  // namespace corvane
