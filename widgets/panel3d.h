// SPDX-License-Identifier: GPL-3.0-or-later
// A bevelled panel, optionally with a caption: the tool bar, the status bar, the two big panels
// of the main window and the frames around the input boxes.
#pragma once

#include <QFrame>
#include <QString>

namespace corvane::widgets {

class Panel3D : public QFrame {
  Q_OBJECT

 public:
  enum class Bevel { Raised, Inset };
  // Where the caption is drawn: top left (the big panels) or left and vertically centred.
  enum class CaptionPlace { TopLeft, Left };

  explicit Panel3D(QWidget* parent = nullptr, Bevel bevel = Bevel::Raised);

  QString caption() const { return m_caption; }
  void setCaption(const QString& caption);
  void setCaptionPlace(CaptionPlace place);
  void setCaptionFont(const QFont& font);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_caption;
  CaptionPlace m_place = CaptionPlace::TopLeft;
  QFont m_captionFont;
  bool m_hasCaptionFont = false;
};

}  // namespace corvane::widgets
