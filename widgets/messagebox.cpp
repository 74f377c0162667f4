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
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

MessagePresenter& Presenter() {
  static MessagePresenter presenter;
  return presenter;
}

}  // namespace

void ShowMessageBox(QWidget* parent, const Message& message) {
  if (const MessagePresenter& p = Presenter()) {
    p(parent, message);
  } else {
    ShowModalBox(parent, message);
  }
}

MessagePresenter SetMessagePresenter(MessagePresenter presenter) {
  return std::exchange(Presenter(), std::move(presenter));
}

QString MessageBoxText(const Message& message) {
  QString text = QString::fromStdString(message.text);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace corvane::widgets
