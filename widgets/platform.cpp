// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/platform.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include "widgets/twips.h"

namespace corvane::widgets {
namespace {

// A desktop's theme gives some kinds of widget palettes of their own (a dark menu, dark labels),
// which win over the application's palette: those are replaced too.
void UseClassicPalette() {
  static const char* const kThemedKinds[] = {
      "QToolButton", "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
      "QMessageBoxLabel", "QTabBar", "QLabel", "QGroupBox", "QMenu", "QMenuBar", "QTextEdit", "QTextControl",
      "QLineEdit", "QComboBox", "QComboMenuItem", "QAbstractSpinBox"};
  const QPalette classic = ClassicPalette();
  // Setting the palette without a class name discards the class palettes set earlier, so this call
  // has to precede the loop. Tool tips keep a palette of their own and are set apart.
  QApplication::setPalette(classic);
  for (const char* kind : kThemedKinds) QApplication::setPalette(classic, kind);
  QToolTip::setPalette(classic);
}

// A desktop that changes its theme while the program runs hands out its palettes again; the
// program's own come back once the change has gone round.
class ThemeChangeWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // One theme change reaches many objects, and the application's filter sees the event for each.
    // The flag folds them into a single timer, which fires after control returns to the event
    // loop, when the new theme's palettes have been handed out. The event itself is passed on.
    if (event->type() == QEvent::ThemeChange && !m_pending) {
      m_pending = true;
      QTimer::singleShot(0, this, [this] {
        m_pending = false;
        UseClassicPalette();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_pending = false;
};

}  // namespace

// Returns false, with nothing changed, when Qt cannot supply the style. The palette comes after
// setStyle because changing the style can reset it.
bool Register3D() {
  // Fusion draws the same bevelled panels, buttons and frames on every desktop.
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (!style) return false;
  QApplication::setStyle(style);
  UseClassicPalette();
  static ThemeChangeWatcher* watcher = nullptr;
  // Repeated calls install a single watcher, owned by the application; a call made while there is
  // no application leaves the pointer null for a later one.
  if (!watcher && qApp) {
    watcher = new ThemeChangeWatcher(qApp);
    qApp->installEventFilter(watcher);
  }
  return true;
}

QPalette ClassicPalette() {
  const QColor black(0x00, 0x00, 0x00), white(0xFF, 0xFF, 0xFF), face(0xC0, 0xC0, 0xC0);
  // Greyed text, still 4.6:1 on the face and 8.5:1 on white.
  const QColor greyed(0x4D, 0x4D, 0x4D);
  // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
  // and window. They fill the active, inactive and disabled groups alike.
  QPalette p(black, face, white, QColor(0x80, 0x80, 0x80), QColor(0xA0, 0xA0, 0xA0), black, white, white, face);
  p.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
  p.setColor(QPalette::Shadow, black);
  p.setColor(QPalette::ButtonText, black);
  p.setColor(QPalette::AlternateBase, QColor(0xF0, 0xF0, 0xF0));
  p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  p.setColor(QPalette::HighlightedText, white);
  p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xC0));
  p.setColor(QPalette::LinkVisited, QColor(0x60, 0x00, 0x80));
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  p.setColor(QPalette::ToolTipText, black);
  p.setColor(QPalette::PlaceholderText, greyed);
  p.setColor(QPalette::BrightText, white);
  // setColor without a group writes to the disabled group too, so these exceptions must follow the
  // general colours or they would be overwritten.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, greyed);
  p.setColor(QPalette::Disabled, QPalette::Base, face);  // a greyed box shows the face
  p.setColor(QPalette::Disabled, QPalette::Highlight, greyed);
  return p;
}

QFont SansSerifFont(bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // At 96 dots per inch this is 11 pixels (8.25 × 96 / 72). The style hint steers Qt to another
  // sans serif face where the named family is not installed.
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

// Anything but a QDialog is left untouched. The size the form has now becomes its fixed size, so
// lay it out and size it before calling.
void MakeDialog3D(QWidget* form) {
  if (!qobject_cast<QDialog*>(form)) return;
  form->setPalette(ClassicPalette());
  form->setAutoFillBackground(true);
  form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  form->setFixedSize(form->size());
}

// Centres on the whole screen, not just its free area: 600 by 400 on a 1920 by 1080 screen at the
// origin goes to (660, 340). A hidden form is measured without its frame, and a minimized,
// maximized or full-screen one stays put.
void CenterForm(QWidget* form) {
  if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = form->isVisible() ? form->frameGeometry().size() : form->size();
  form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// Works on the flags the form already has, so its window type is kept. Like any change of flags on
// a window it hides the form, which must then be shown again.
void TrimSystemMenu(QWidget* form) {
  Qt::WindowFlags flags = form->windowFlags();
  flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint);
  flags |= Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
  form->setWindowFlags(flags);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* row) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // In a QDialog push buttons are auto-default from the start, and Enter would press one of them.
  button->setAutoDefault(false);
  if (row) row->addWidget(button);
  return button;
}

// The stretches at both ends centre the buttons. The returned row has no parent yet, so the caller
// must add it to a layout; the buttons already belong to parent.
QHBoxLayout* NewButtonRow(QWidget* parent, std::initializer_list<RowButton> buttons) {
  auto* row = new QHBoxLayout;
  row->setSpacing(TwipsToPx(225));
  row->addStretch(1);
  QPushButton* before = nullptr;
  for (const RowButton& b : buttons) {
    QPushButton* button = NewButton(parent, b.name, b.caption, row);
    button->setMinimumWidth(TwipsToPx(1215));
    QObject::connect(button, &QPushButton::clicked, parent, b.clicked);
    // Links each button to the one before it, so Tab follows the order of the list: for A, B, C
    // the pairs are A to B and B to C.
    if (before) QWidget::setTabOrder(before, button);
    before = button;
    if (b.made) *b.made = button;
  }
  row->addStretch(1);
  return row;
}

}  // namespace corvane::widgets
