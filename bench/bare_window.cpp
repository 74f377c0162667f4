// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window with the controls of the main window and nothing behind them: the
// yardstick for the start-up time and memory of corvane. It ends after its first paint, as
// bench_startup does.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "firstpaint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  for (const char* menu : {"&File", "Channel &Type", "&Units", "&Profile", "&Help"}) {
    QMenu* m = window.menuBar()->addMenu(QString::fromLatin1(menu));
    for (int i = 0; i < 4; ++i) m->addAction(QStringLiteral("Item %1").arg(i));
  }
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  for (int i = 0; i < 3; ++i) (new QToolButton(client))->setGeometry(7 + 24 * i, 3, 24, 22);
  (new QLabel(QStringLiteral("CHOOSE A CHANNEL TYPE"), client))->setGeometry(70, 5, 443, 20);
  for (int i = 0; i < 7; ++i) {
    (new QLabel(QStringLiteral("Input %1").arg(i), client))->setGeometry(16, 64 + 24 * i, 89, 17);
    (new QLineEdit(client))->setGeometry(112, 57 + 24 * i, 56, 20);
  }
  for (int i = 0; i < 10; ++i) (new QLabel(QStringLiteral("Output %1").arg(i), client))->setGeometry(16, 264 + 16 * i, 80, 17);
  auto* grid = new QTableWidget(49, 7, client);
  grid->setGeometry(185, 41, 391, 319);
  for (int col = 0; col < 7; ++col) {
    grid->setHorizontalHeaderItem(col, new QTableWidgetItem(QStringLiteral("Col %1").arg(col)));
    for (int row = 0; row < 49; ++row) grid->setItem(row, col, new QTableWidgetItem());
  }
  (new QLabel(client))->setGeometry(0, 374, 586, 24);
  window.resize(586, 422);
  window.installEventFilter(new corvane::bench::FirstPaintQuitter(&window));
  window.show();
  return app.exec();
}
