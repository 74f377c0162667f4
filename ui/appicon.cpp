// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace corvane::ui {
namespace {

constexpr std::array kDrawnSides = {16, 32, 48, 64, 128, 256};
// What a desktop asks for when it takes a window's icon: decoding 256 as well would cost a
// quarter of a megabyte at start for a size hardly any desktop shows.
constexpr int kOfferedSides = 5;

// Loading the SVG icon engine (and the SVG library under it) costs more memory at start than the
// rest of the main window's icons together, so it is loaded only when a size that was not drawn
// is asked for.
class ApplicationIconEngine final : public QIconEngine {
 public:
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    const auto drawn = std::find(kDrawnSides.begin(), kDrawnSides.end(), side);
    if (mode == QIcon::Normal && drawn != kDrawnSides.end()) return drawnPixmap(drawn - kDrawnSides.begin());
    if (!m_svg) m_svg = QIcon(QStringLiteral(":/corvane/corvane.svg"));
    if (!m_svg->isNull()) return m_svg->pixmap(QSize(side, side), 1.0, mode, state);
    // Without the SVG icon plug-in, the next larger drawing scaled down.
    const auto larger = std::lower_bound(kDrawnSides.begin(), kDrawnSides.end(), side);
    const std::size_t index = larger == kDrawnSides.end() ? kDrawnSides.size() - 1 : larger - kDrawnSides.begin();
    return drawnPixmap(index).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
    QList<QSize> sizes;
    if (mode == QIcon::Normal)
      for (int i = 0; i < kOfferedSides; ++i) sizes.append(QSize(kDrawnSides[i], kDrawnSides[i]));
    return sizes;
  }

  QIconEngine* clone() const override { return new ApplicationIconEngine(*this); }
  QString key() const override { return QStringLiteral("corvane"); }

 private:
  QPixmap drawnPixmap(std::size_t index) {
    QPixmap& pixmap = m_drawn[index];
    if (pixmap.isNull())
      pixmap = QPixmap::fromImage(QImage(QStringLiteral(":/corvane/corvane-%1.png").arg(kDrawnSides[index])));
    return pixmap;
  }

  std::array<QPixmap, kDrawnSides.size()> m_drawn;
  std::optional<QIcon> m_svg;
};

}  // namespace

QIcon ApplicationIcon() { return QIcon(new ApplicationIconEngine); }

}  // namespace corvane::ui
