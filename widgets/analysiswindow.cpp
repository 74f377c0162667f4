// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/analysiswindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "widgets/platform.h"

namespace corvane::widgets {
namespace {

// Takes the screen the form is on, else the primary one; with no screen at all a fixed 1024 by 768
// rectangle stands in, so the callers can calculate without a check.
QRect FreeArea(const QWidget* form) {
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Room for the window manager's frame and title bar around the client area.
constexpr int kFrameAllowance = 40;

}  // namespace

void PrepareAnalysisWindow(QWidget* form, QSize preferred, QSize minimum) {
  // Qt hides a window whose flags change, so this belongs before the form is shown. Qt::Window
  // makes it a window of its own even when it has a parent.
  form->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint);
  form->setPalette(ClassicPalette());
  form->setAutoFillBackground(true);
  // Half the allowance comes off the width and the whole off the height: a free area of 1024 by
  // 768 leaves 1004 by 728.
  const QSize room = FreeArea(form).size() - QSize(kFrameAllowance / 2, kFrameAllowance);
  form->setMinimumSize(minimum.boundedTo(room));
  // The minimum was itself cut to the room, so raising the size to it cannot pass the screen. With
  // that room, a preferred 1200 by 600 and a minimum of 640 by 480 give 1004 by 600.
  form->resize(preferred.boundedTo(room).expandedTo(form->minimumSize()));
}

void PlaceBeside(QWidget* form, const QWidget* owner) {
  const QRect area = FreeArea(form);
  // Until the window has been shown its frame is unknown and frameGeometry() equals the bare size;
  // the added 20 pixels of height then stand for the title bar.
  const QSize size = form->frameGeometry().size().expandedTo(form->size() + QSize(0, kFrameAllowance / 2));
  if (!owner || !owner->isVisible()) {
    CenterForm(form);
    return;
  }
  const QRect o = owner->frameGeometry();
  // Beside, below and above the owner, and the screen's corners when none of those has room.
  const QPoint candidates[] = {{o.right() + 1, o.top()},
                               {o.left() - size.width(), o.top()},
                               {o.left(), o.bottom() + 1},
                               {o.left(), o.top() - size.height()},
                               area.topLeft(),
                               {area.right(), area.top()},
                               {area.left(), area.bottom()},
                               area.bottomRight()};
  QRect best;
  long long bestOverlap = -1;
  for (QPoint p : candidates) {
    QRect r(p, size);
    // A candidate may lie partly off the screen and is pushed back in: in an area 1920 wide
    // starting at 0, a window 600 wide at 1500 moves to 1320. The inner max keeps clamp's upper
    // bound from falling below its lower one, so a window wider than the area is held at the left
    // edge.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    const QRect shared = r.intersected(o);
    const long long overlap = shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
    // Only a strictly smaller overlap replaces the best, so on a tie the earlier candidate wins
    // and the right of the owner is preferred. The negative start value lets the first candidate
    // in.
    if (bestOverlap < 0 || overlap < bestOverlap) best = r, bestOverlap = overlap;
  }
  form->move(best.topLeft());
}

// Call once per form: two shortcuts with the same key in one window are ambiguous to Qt, and
// neither emits activated. The callbacks are copied into the connections, and an empty one makes
// its key do nothing.
void AddAnalysisKeys(QWidget* form, const std::function<void()>& compute, const std::function<void()>& print) {
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), form);
  f9->setObjectName(QStringLiteral("keyCompute"));
  QObject::connect(f9, &QShortcut::activated, form, [compute] {
    if (compute) compute();
  });
  auto* ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), form);
  ctrlP->setObjectName(QStringLiteral("keyPrint"));
  QObject::connect(ctrlP, &QShortcut::activated, form, [print] {
    if (print) print();
  });
}

}  // namespace corvane::widgets
