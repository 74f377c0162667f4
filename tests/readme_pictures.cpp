// SPDX-License-Identifier: GPL-3.0-or-later
// The README's pictures of the desktop program, taken from its own windows under the offscreen
// platform: the main window with the worked example, the plot, the long section, the rating
// curve and the culvert. scripts/pictures.sh runs it, and the page's picture beside it.
//   readme_pictures OUTPUT_DIR
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "tests/support/worked_example.h"
#include "ui/drawing.h"
#include "ui/hydraulicscommands.h"
#include "ui/longsectioncommand.h"
#include "ui/maincommands.h"
#include "ui/mainwindow.h"
#include "widgets/messagebox.h"
#include "widgets/platform.h"
#include "windows/longsectionwindow.h"
#include "windows/culvertwindow.h"
#include "windows/ratingwindow.h"

namespace {

// Small enough for a repository: the window as drawn, at most width pixels wide.
bool Save(QWidget* window, const QDir& dir, const char* name, int width) {
  if (!window) return false;
  window->show();
  QApplication::processEvents();
  QImage image = window->grab().toImage();
  if (image.width() > width) image = image.scaledToWidth(width, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_RGB888);
  const bool saved = image.save(dir.filePath(QString::fromLatin1(name)), "PNG", 9);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", name);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2 || !corvane::widgets::Register3D()) {
    std::fprintf(stderr, "usage: readme_pictures OUTPUT_DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  corvane::ui::MainWindow main;
  // A message would wait for a click that never comes: said on stderr, and the picture fails.
  bool said = false;
  corvane::widgets::SetMessagePresenter(main, [&said](QWidget*, const corvane::Message& m) {
    std::fprintf(stderr, "message: %s: %s\n", m.title.c_str(), m.text.c_str());
    said = true;
  });
  main.show();
  corvane::testdata::TypeWorkedExample(main, "");
  const auto trigger = [&main](const char* item) {
    main.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
  };
  trigger("mnuCompute");
  bool ok = Save(&main, dir, "main-window.png", 900);
  corvane::ui::Drawing& drawing = corvane::ui::LinkedDrawing(main.commands());
  trigger("mnuPlot");
  ok &= Save(main.findChild<QWidget*>(QStringLiteral("frmPlot")), dir, "plot.png", 700);
  trigger("mnuLongSection");
  corvane::LongSectionWindow* longSection = drawing.longSectionCommand().window();
  if (longSection) longSection->resize(longSection->minimumSize().expandedTo(QSize(860, 640)));
  ok &= Save(longSection, dir, "long-section.png", 860);
  trigger("mnuRatingCurve");
  ok &= Save(drawing.hydraulicsCommands().ratingWindow(), dir, "rating-curve.png", 760);
  // A 4 ft pipe under a road, 100 ft long, for 50 cfs: the window's own example case.
  trigger("mnuCulvert");
  corvane::windows::CulvertWindow* culvert = drawing.hydraulicsCommands().culvertWindow();
  if (culvert) {
    corvane::CulvertTexts texts;
    for (auto [key, value] : {std::pair<const char*, const char*>{"diameter", "4"}, {"n", "0.012"}, {"length", "100"},
                              {"barrels", "1"}, {"inlet-invert", "0.5"}, {"outlet-invert", "0"}, {"discharge", "50"},
                              {"from", "10"}, {"to", "100"}, {"steps", "9"}})
      texts.set(key, value);
    culvert->setTexts(texts);
    culvert->calculate();
  }
  ok &= Save(culvert, dir, "culvert.png", 860);
  return ok && !said ? 0 : 1;
}
