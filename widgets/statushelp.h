// SPDX-License-Identifier: GPL-3.0-or-later
// The status-bar help of the main window: a text for each control the mouse moves over. Controls
// that are not registered (labels, boxes, the status bar) leave the bar as it is.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace corvane::widgets {

class StatusHelp : public QObject {
  Q_OBJECT

 public:
  using Sink = std::function<void(const QString&)>;
  using Text = std::function<QString()>;

  explicit StatusHelp(Sink sink, QObject* parent = nullptr);

  // The text shown while the mouse is over owner. With withChildren the owner's children count as
  // part of it (the grid's viewport, header and scroll bars); otherwise its children keep their
  // own help, or none.
  void setHelp(QWidget* owner, Text text, bool withChildren = false);
  // A text that never changes.
  void setHelp(QWidget* owner, const char* text, bool withChildren = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QWidget* widget, QWidget* owner);

  Sink m_sink;
  QHash<const QWidget*, QWidget*> m_ownerOf;
  QHash<const QWidget*, Text> m_text;
};

// A sunken status line ("lblStatus") at the end of layout, and the help that writes into it.
StatusHelp* AddStatusLine(QWidget* window, QBoxLayout* layout, QLabel*& line);

}  // namespace corvane::widgets
