// SPDX-License-Identifier: GPL-3.0-or-later
// The long section and the cross-section as widgets: each paints its picture (longsectiondrawing.h)
// over its whole area, at the screen's resolution, or a note when there is nothing to draw.
#pragma once

#include <QWidget>
#include <optional>

#include "report/longsectiondrawing.h"

namespace corvane {

class LongSectionView : public QWidget {
  Q_OBJECT

 public:
  explicit LongSectionView(QWidget* parent = nullptr);

  // Nothing: the note is shown instead.
  void setPicture(std::optional<LongSectionPicture> picture);
  const std::optional<LongSectionPicture>& picture() const { return m_picture; }

  QSize sizeHint() const override { return {640, 300}; }
  QSize minimumSizeHint() const override { return {320, 140}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<LongSectionPicture> m_picture;
};

class CrossSectionView : public QWidget {
  Q_OBJECT

 public:
  explicit CrossSectionView(QWidget* parent = nullptr);

  void setPicture(std::optional<CrossSectionPicture> picture);
  const std::optional<CrossSectionPicture>& picture() const { return m_picture; }

  QSize sizeHint() const override { return {280, 220}; }
  QSize minimumSizeHint() const override { return {160, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<CrossSectionPicture> m_picture;
};

// The note both views show without a profile.
QString NoProfileNote();

}  // namespace corvane
