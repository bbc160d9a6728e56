// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/main_window.h"

#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

#include "model/category_text.h"
#include "ui/kit/window_fit.h"
#include "ui/screens/content_view.h"

namespace tidemark {
MainWindow::MainWindow(ScreenContext context, QWidget* parent)
    : QMainWindow(parent), content_(new ContentView(context, this)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(appDisplayName());
  setCentralWidget(content_);
  content_->setRoom(roomForWindow(this) - QSize(0, chromeHeight()));
}

void MainWindow::bringForward() {
  show();
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

int MainWindow::chromeHeight() const {
  const QWidget* bar = menuWidget();
  return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

// Layout changes come in bursts; one fit after them is enough.
void MainWindow::scheduleFit() {
  if (fitPending_) return;
  fitPending_ = true;
  QTimer::singleShot(0, this, [this] {
    fitPending_ = false;
    fitToScreen();
  });
}

// A screen that comes to want more height gets it, as far as the screen
// allows; when it wants less again the window gives it back, down to the
// height the user chose or the least the window may be.
void MainWindow::fitToScreen() {
  const QSize room = roomForWindow(this) - QSize(0, chromeHeight());
  content_->setRoom(room);
  // The window's least size follows the new room before any resize.
  layout()->activate();
  const int outside = height() - content_->height();
  const int most = room.height() + outside;
  const int wanted = qMin(content_->sizeHint().height() + outside, most);
  int target = height();
  if (wanted > lastWanted_ && wanted > height()) {
    target = wanted;
  } else if (lastWanted_ >= 0 && wanted < lastWanted_ && wanted < height()) {
    target = qMax(wanted, qMax(userHeight_, minimumSizeHint().height()));
  }
  lastWanted_ = wanted;
  target = qMin(target, most);
  const int width = qMin(this->width(), room.width() + this->width() - content_->width());
  if (target == height() && width == this->width()) return;
  askedHeight_ = target;
  resize(width, target);
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
    case QEvent::Move:
      if (isVisible()) scheduleFit();
      break;
    default: break;
  }
  return handled;
}

// A height the user chose (by the window manager) is where the window rests.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const int height = event->size().height();
  if (event->spontaneous() && height != askedHeight_ && height != event->oldSize().height()) userHeight_ = height;
}

}  // namespace tidemark
