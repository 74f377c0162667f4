// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/analysiswindow.h"

#include <QApplication>
#include <QDialog>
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
// A title bar and borders, for a window shown with no framed window beside it to measure.
const QMargins kGuessedFrame(4, 28, 4, 4);
// Marks the windows that count towards the cascade.
constexpr const char* kPlacedProperty = "corvanePlaced";

QMargins FrameOf(const QWidget* w) {
  const QRect frame = w->frameGeometry(), client = w->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Shifts r into area, its top left first where it is the larger.
QRect Within(QRect r, const QRect& area) {
  r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
  r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
  return r;
}

}  // namespace

void SetUpAnalysisWindow(QDialog* form, const QString& objectName, const QString& title) {
  form->setObjectName(objectName);
  form->setWindowTitle(title);
  form->setModal(false);
  form->setFont(SansSerifFont());
  form->setSizeGripEnabled(true);
}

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

QRect PlacedFrame(QSize frame, const QRect& owner, const QRect& area, int cascade, int step) {
  // Beside the owner: right, left, below, above, each slid along that side into the area.
  const QRect sides[] = {QRect(QPoint(owner.right() + 1, owner.top()), frame),
                         QRect(QPoint(owner.left() - frame.width(), owner.top()), frame),
                         QRect(QPoint(owner.left(), owner.bottom() + 1), frame),
                         QRect(QPoint(owner.left(), owner.top() - frame.height()), frame)};
  for (int i = 0; i < 4; ++i) {
    QRect r = sides[i];
    if (i < 2) r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    else r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
    if (area.contains(r) && !r.intersects(owner)) return r;
  }
  // Cascaded: each window a title bar further down and right, so that every title shows; from
  // the area's top left, and smaller where it would run out of the area, when the owner's is too
  // far down.
  const int k = cascade % 8 + 1;
  QRect r(owner.topLeft() + QPoint(step, step) * k, frame);
  if (!area.contains(r)) {
    r.moveTopLeft(area.topLeft() + QPoint(step, step) * (k - 1));
    r.setRight(std::min(r.right(), area.right()));
    r.setBottom(std::min(r.bottom(), area.bottom()));
  }
  return Within(r, area);
}

void PlaceBeside(QWidget* form, const QWidget* owner) {
  const QRect area = FreeArea(owner && owner->isVisible() ? owner : form);
  const bool framed = form->isVisible() && form->frameGeometry() != form->geometry();
  const QMargins margins = framed                           ? FrameOf(form)
                           : owner && owner->isVisible() ? FrameOf(owner)
                                                          : kGuessedFrame;
  const QSize frameRoom = area.size().shrunkBy(margins);
  if (!QRect(QPoint(), frameRoom).contains(QRect(QPoint(), form->size())))
    form->resize(form->size().boundedTo(frameRoom).expandedTo(form->minimumSize()));
  const QSize frame = form->size().grownBy(margins);

  // The other windows placed beside the same owner and on show, for the cascade.
  int cascade = 0;
  if (owner) {
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (w != form && w->isVisible() && w->property(kPlacedProperty).toBool()) ++cascade;
  }
  const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : QRect(area.center(), QSize(1, 1));
  const QRect placed = owner && owner->isVisible()
                           ? PlacedFrame(frame, ownerFrame, area, cascade, std::max(margins.top(), 24))
                           : Within(QRect(area.center() - QPoint(frame.width() / 2, frame.height() / 2), frame), area);
  // Smaller only as far as its minimum size allows, and then back within the area.
  const QSize size = placed.size().shrunkBy(margins).expandedTo(form->minimumSize());
  const QRect within = Within(QRect(placed.topLeft(), size.grownBy(margins)), area);
  form->setGeometry(QRect(within.topLeft() + QPoint(margins.left(), margins.top()), size));
  form->setProperty(kPlacedProperty, true);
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
