// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutdialog.h"

#include <QLabel>
#include <QPushButton>

#include "engine/texts.h"
#include "widgets/panel3d.h"
#include "widgets/platform.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace corvane::ui {
namespace {

// Builds the About box in one pass, from fixed positions in twips (1440 to the inch) and texts
// made from the program's caption and version. CentredLabel makes the four text lines as children
// of the panel, so their positions count from the panel's corner, while the panel and the OK
// button are placed in the dialog itself. The constructor ends with the window-wide steps, once
// all the controls exist. No widget is kept in a member: Qt's parent ownership deletes them with
// the dialog.
QLabel* CentredLabel(QWidget* parent, const char* name, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(font);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About ") + widgets::ToQString(kProgramCaption));
  setFont(widgets::SansSerifFont(true));
  resize(widgets::TwipsSize(4890, 2790));

  auto* panel = new widgets::Panel3D(this);
  panel->setObjectName(QStringLiteral("Panel3D1"));
  widgets::PlaceTwips(panel, 180, 120, 4515, 2025);

  QFont nameFont(QStringLiteral("Liberation Serif"));
  nameFont.setPointSizeF(13.5);
  nameFont.setBold(true);
  nameFont.setItalic(true);
  QLabel* name = CentredLabel(panel, "Label2", QStringLiteral("CORVANE %1 for Windows 3.1").arg(widgets::ToQString(kProgramVersion)), nameFont);
  // palette() gives a read-only reference, so a copy is changed and set back; the roles other than
  // the text colour stay as inherited.
  QPalette pal = name->palette();
  pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
  name->setPalette(pal);
  widgets::PlaceTwips(name, 405, 120, 3900, 315);

  widgets::PlaceTwips(CentredLabel(panel, "Label3", QStringLiteral("Version ") + widgets::ToQString(kProgramVersion),
                                   widgets::SansSerifFont(false)),
                      120, 480, 4335, 255);
  widgets::PlaceTwips(CentredLabel(panel, "Label5", QStringLiteral("Copyright (c) 2026 the Corvane developers"),
                          widgets::SansSerifFont(false)),
             120, 720, 4335, 255);
  QLabel* description = CentredLabel(
      panel, "Label6",
      QStringLiteral("The easiest, most powerful tool ever developed for calculating gradually varied water "
                     "surface flow profiles.  Use it to quickly and accurately design pipes, culverts, and "
                     "channels with a wide variety of shapes and lengths."),
      widgets::SansSerifFont(false));
  // A QLabel keeps plain text on one line unless told to wrap, and this text is far wider than its
  // 4215 twips.
  description->setWordWrap(true);
  widgets::PlaceTwips(description, 105, 1050, 4215, 855);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdQuit"));
  widgets::PlaceTwips(ok, 2040, 2310, 855, 375);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The load handler.
  widgets::MakeDialog3D(this);
  widgets::CenterForm(this);
  widgets::TrimSystemMenu(this);
  // Focus goes to OK, so the space bar closes the box at once.
  ok->setFocus();
}

}  // namespace corvane::ui
