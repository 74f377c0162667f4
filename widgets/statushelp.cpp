// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/statushelp.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace corvane::widgets {

StatusHelp::StatusHelp(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

void StatusHelp::setHelp(QWidget* owner, Text text, bool withChildren) {
  m_text.insert(owner, std::move(text));
  watch(owner, owner);
  if (withChildren)
    for (QWidget* child : owner->findChildren<QWidget*>()) watch(child, owner);
}

void StatusHelp::setHelp(QWidget* owner, const char* text, bool withChildren) {
  setHelp(owner, [t = QString::fromLatin1(text)] { return t; }, withChildren);
}

void StatusHelp::watch(QWidget* widget, QWidget* owner) {
  m_ownerOf.insert(widget, owner);
  widget->setMouseTracking(true);
  // A move over a button must not reach the tool bar behind it and overwrite the button's text.
  widget->setAttribute(Qt::WA_NoMousePropagation);
  widget->installEventFilter(this);
}

bool StatusHelp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Enter && event->type() != QEvent::MouseMove) return false;
  auto* widget = static_cast<QWidget*>(watched);
  QWidget* owner = m_ownerOf.value(widget);
  if (!owner) return false;
  if (event->type() == QEvent::Enter) {
    // Entering the panel and one of its labels at once: the label is what the mouse is over.
    const QPoint pos = static_cast<QEnterEvent*>(event)->position().toPoint();
    if (QWidget* child = widget->childAt(pos); child && m_ownerOf.value(child) != owner) return false;
  }
  const auto text = m_text.constFind(owner);
  if (text != m_text.constEnd() && m_sink) m_sink((*text)());
  return false;
}

StatusHelp* AddStatusLine(QWidget* window, QBoxLayout* layout, QLabel*& line) {
  line = new QLabel(window);
  line->setObjectName(QStringLiteral("lblStatus"));
  line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  layout->addWidget(line);
  QLabel* shown = line;
  return new StatusHelp([shown](const QString& text) { shown->setText(text); }, window);
}

}  // namespace corvane::widgets
