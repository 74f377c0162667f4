// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/channamedialog.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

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

// One option button as designed: the type it stands for and its place in the frame, in twips. The
// height is not kept here, since the constructor gives all four the same 375.
struct OptionDesign {
  ChannelType type;
  int left, top, width;
};

// Two columns; the tab order runs down the left one, then down the right one. A row below the
// designed two widens the frame and moves what lies under it down by the rows added.
constexpr OptionDesign kOptions[] = {
    {ChannelType::Trapezoidal, 240, 360, 1455},
    {ChannelType::Circular, 2040, 360, 1455},
    {ChannelType::UShaped, 240, 840, 1455},
    {ChannelType::Elongated, 2040, 840, 2055},
    {ChannelType::Box, 240, 1320, 1455},
};
constexpr int kOptionRow = 480;
constexpr int kDesignedLastTop = 840;
constexpr int kAddedHeight = [] {
  int last = 0;
  for (const OptionDesign& d : kOptions) last = std::max(last, d.top);
  return std::max(0, last - kDesignedLastTop);
}();
static_assert(std::size(kOptions) == kShapeFacts.size(), "every shape has its option");
static_assert(kAddedHeight % kOptionRow == 0);

}  // namespace

ChanNameDialog::ChanNameDialog(ChannelType preselected, const QString& proposed, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmChanName"));
  setWindowTitle(QStringLiteral("Custom Channel Name"));
  setFont(widgets::SansSerifFont());
  const int down = kAddedHeight;
  resize(widgets::TwipsSize(4470, 2910 + down));

  auto* frame = new QGroupBox(QStringLiteral("Select a channel type"), this);
  frame->setObjectName(QStringLiteral("Frame3D1"));
  widgets::PlaceTwips(frame, 120, 120, 4215, 1335 + down);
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
  widgets::PlaceTwips(label, 120, 1680 + down, 1815, 255);

  auto* panel = new widgets::Panel3D(this, widgets::Panel3D::Bevel::Inset);
  panel->setObjectName(QStringLiteral("Panel3D1"));
  widgets::PlaceTwips(panel, 120, 1920 + down, 4215, 330);
  m_title = new widgets::InputBox(kSelectOnFocus, panel);
  m_title->setObjectName(QStringLiteral("txtNewlbl"));
  m_title->setGeometry(panel->contentsRect());
  m_title->setAccessibleName(label->text());
  label->setBuddy(m_title);
  connect(m_title, &widgets::InputBox::enterPressed, this, &QDialog::accept);

  m_ok = new QPushButton(QStringLiteral("&OK"), this);
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  widgets::PlaceTwips(m_ok, 1800, 2400 + down, 1215, 375);
  m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  widgets::PlaceTwips(m_cancel, 3120, 2400 + down, 1215, 375);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  QWidget::setTabOrder(m_ok, m_cancel);
  QWidget::setTabOrder(m_cancel, m_title);
  std::vector<OptionDesign> byColumn(std::begin(kOptions), std::end(kOptions));
  std::stable_sort(byColumn.begin(), byColumn.end(),
                   [](const OptionDesign& a, const OptionDesign& b) { return a.left < b.left; });
  QWidget* previous = m_title;
  for (const OptionDesign& d : byColumn) {
    QWidget::setTabOrder(previous, m_options[MenuIndexOf(d.type)]);
    previous = m_options[MenuIndexOf(d.type)];
  }

  // The load handler.
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  widgets::TrimSystemMenu(this);
  option(MenuIndexOf(preselected))->setChecked(true);
  m_title->setText(proposed);
  // Opened to type a title: the box has the focus (and selects its text); Enter still confirms.
  m_title->setFocus();
}

QRadioButton* ChanNameDialog::option(int index) const {
  return index >= 1 && index < static_cast<int>(m_options.size()) ? m_options[index] : nullptr;
}

// Watches the four option buttons, so that Enter, on the main keys or the keypad, accepts the
// dialog from there as it does from the title box. Returning true stops the key there, so it
// cannot accept a second time.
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
