// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/channamedialog.h"

#include <optional>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "engine/shape.h"
#include "files/profilefile.h"
#include "messages/catalogue.h"
#include "widgets/messagebox.h"
#include "widgets/inputbox.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace corvane::ui {
namespace {

// The title box selects this much of its text when the focus arrives.
constexpr int kSelectOnFocus = 1000;

struct OptionDesign {
  ChannelType type;
  int left, top, width;
};

constexpr OptionDesign kOptions[] = {
    {ChannelType::Trapezoidal, 240, 360, 1455},
    {ChannelType::Circular, 2040, 360, 1455},
    {ChannelType::UShaped, 240, 840, 1455},
    {ChannelType::Elongated, 2040, 840, 2055},
};

}  // namespace

ChanNameDialog::ChanNameDialog(ChannelType preselected, const QString& proposed, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmChanName"));
  setWindowTitle(QStringLiteral("Custom Channel Name"));
  setFont(widgets::SansSerifFont());
  resize(widgets::TwipsSize(4470, 2910));

  auto* frame = new QGroupBox(QStringLiteral("Select a channel type"), this);
  frame->setObjectName(QStringLiteral("Frame3D1"));
  widgets::PlaceTwips(frame, 120, 120, 4215, 1335);
  for (const OptionDesign& d : kOptions) {
    const int i = MenuIndexOf(d.type);
    auto* option = new QRadioButton(widgets::ToQString(FactsOf(d.type).optionCaption), frame);
    option->setObjectName(QStringLiteral("optChannelType"));
    option->setProperty("index", i);
    widgets::PlaceTwips(option, d.left, d.top, d.width, 375);
    option->installEventFilter(this);
    connect(option, &QRadioButton::toggled, this, [this, type = d.type](bool on) {
      if (on) m_chanType = type;
    });
    m_options[i] = option;
  }

  auto* label = new QLabel(QStringLiteral("Enter the title here."), this);
  label->setObjectName(QStringLiteral("Label1"));
  widgets::PlaceTwips(label, 120, 1680, 1815, 255);

  auto* panel = new widgets::Panel3D(this, widgets::Panel3D::Bevel::Inset);
  panel->setObjectName(QStringLiteral("Panel3D1"));
  widgets::PlaceTwips(panel, 120, 1920, 4215, 330);
  m_title = new widgets::InputBox(kSelectOnFocus, panel);
  m_title->setObjectName(QStringLiteral("txtNewlbl"));
  m_title->setGeometry(panel->contentsRect());
  m_title->setAccessibleName(label->text());
  label->setBuddy(m_title);
  connect(m_title, &widgets::InputBox::enterPressed, this, &QDialog::accept);

  m_ok = new QPushButton(QStringLiteral("&OK"), this);
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  widgets::PlaceTwips(m_ok, 1800, 2400, 1215, 375);
  m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  widgets::PlaceTwips(m_cancel, 3120, 2400, 1215, 375);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  QWidget::setTabOrder(m_ok, m_cancel);
  QWidget::setTabOrder(m_cancel, m_title);
  QWidget::setTabOrder(m_title, m_options[1]);
  QWidget::setTabOrder(m_options[1], m_options[3]);
  QWidget::setTabOrder(m_options[3], m_options[2]);
  QWidget::setTabOrder(m_options[2], m_options[4]);

  // The load handler.
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  widgets::TrimSystemMenu(this);
  option(MenuIndexOf(preselected))->setChecked(true);
  m_title->setText(proposed);
  m_ok->setFocus();
}

QRadioButton* ChanNameDialog::option(int index) const {
  return index >= 1 && index <= 4 ? m_options[index] : nullptr;
}

bool ChanNameDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString ChanNameDialog::title() const { return m_title->text(); }

void ChanNameDialog::accept() {
  // A title the profile file would change on saving is refused here, with the reason; the
  // dialog stays open with the title as typed.
  const std::optional<MessageId> refusal = TitleRefusal(m_title->text().toStdString());
  if (!refusal) {
    QDialog::accept();
    return;
  }
  widgets::ShowMessageBox(this, CatalogueMessage(*refusal));
  m_title->setFocus();
  m_title->selectAll();
}

}  // namespace corvane::ui
