#include "ui/startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "messages/catalogue.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/platform.h"

namespace corvane::ui {
namespace {

class FirstPaintQuitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      // After this paint the frame is flushed; then the loop ends.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_done = false;
};

}  // namespace

std::unique_ptr<MainWindow> StartMainWindow() {
  if (!Register3D()) {
    ShowMessageBox(nullptr, CatalogueMessage(MessageId::ThreeDRegistration));
    return nullptr;
  }
  auto window = std::make_unique<MainWindow>();
  window->show();
  return window;
}

void QuitAfterFirstPaint(QWidget* window) { window->installEventFilter(new FirstPaintQuitter(window)); }

}  // namespace corvane::ui
