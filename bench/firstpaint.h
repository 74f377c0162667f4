// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the event loop right after the first paint of a window it watches (a top-level widget it
// filters, or any when it filters the application), so that start-up can be timed.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace corvane::bench {

class FirstPaintQuitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_done && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      m_done = true;
      // After this paint the frame is flushed; then the loop ends.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_done = false;
};

}  // namespace corvane::bench
