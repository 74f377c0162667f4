// SPDX-License-Identifier: GPL-3.0-or-later
// frmChanName: the custom channel name dialog, which also offers the channel types.
#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "engine/shape.h"

class QRadioButton;
class QPushButton;

namespace corvane::widgets {
class InputBox;
}

namespace corvane::ui {

class ChanNameDialog : public QDialog {
  Q_OBJECT

 public:
  // Loads with the given type chosen and the given title proposed. Hands back what was chosen;
  // the caller applies it once the dialog is accepted.
  ChanNameDialog(ChannelType preselected, const QString& proposed, QWidget* parent = nullptr);

  // The type of the option button chosen last.
  std::optional<ChannelType> chanType() const { return m_chanType; }
  // The title exactly as typed.
  QString title() const;
  // The option of a type by its menu index.
  QRadioButton* option(int menuIndex) const;

  // OK: refused with a message, the dialog open, for a title a profile file cannot hold.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<ChannelType> m_chanType;
  std::array<QRadioButton*, kShapeFacts.size() + 1> m_options{};  // by menu index
  widgets::InputBox* m_title = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace corvane::ui
