// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/messagebox.h"

#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace corvane::widgets {
namespace {

void ShowModalBox(QWidget* parent, const Message& message) {
  const auto icon = message.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information;
  QMessageBox box(icon, QString::fromStdString(message.title), MessageBoxText(message), QMessageBox::Ok, parent);
  // Left to itself Qt guesses the format and could read a text with angle brackets as markup.
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

// A child of the window, so that the presenter goes with it.
class PresenterHolder : public QObject {
 public:
  PresenterHolder(QObject* window, MessagePresenter presenter) : QObject(window), present(std::move(presenter)) {
    setObjectName(kName);
  }
  static constexpr const char* kName = "corvaneMessagePresenter";
  MessagePresenter present;
};

// The holder has no Q_OBJECT, so it is found by object name and then cast; null means the window
// has no presenter. Only direct children are searched, or a presenter set on an owned window would
// also answer for its owner.
PresenterHolder* HolderOf(const QObject* window) {
  return dynamic_cast<PresenterHolder*>(
      window->findChild<QObject*>(QLatin1String(PresenterHolder::kName), Qt::FindDirectChildrenOnly));
}

}  // namespace

// The search begins at parent itself and climbs the QObject parents, so the nearest presenter
// wins. The presenter is given the original parent, not the ancestor that held it; a null parent
// goes straight to the modal box.
void ShowMessageBox(QWidget* parent, const Message& message) {
  for (const QObject* o = parent; o; o = o->parent()) {
    if (PresenterHolder* holder = HolderOf(o)) {
      holder->present(parent, message);
      return;
    }
  }
  ShowModalBox(parent, message);
}

void SetMessagePresenter(QWidget& window, MessagePresenter presenter) {
  // The old holder goes first, since HolderOf returns a single match by name and could otherwise
  // keep finding it. Deleting null is harmless when none was set.
  delete HolderOf(&window);
  if (presenter) new PresenterHolder(&window, std::move(presenter));
}

QString MessageBoxText(const Message& message) {
  QString text = QString::fromStdString(message.text);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace corvane::widgets
