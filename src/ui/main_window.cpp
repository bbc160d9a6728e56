/*
 * Keeps the window's height in step with its content and the screen. Layout, show, move and screen
 * events schedule a fit, which tells the content its room and then resizes the window. The height
 * from before the window grew is remembered, so it can shrink back later, until a resize from
 * elsewhere replaces it.
 */
#include "ui/main_window.h"

#include <QEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

#include "model/category_text.h"
#include "ui/content_view.h"
#include "ui/window_fit.h"

namespace tidemark {
MainWindow::MainWindow(ScreenContext context, QWidget* parent)
    : QMainWindow(parent), content_(new ContentView(context, this)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(appDisplayName());
  setCentralWidget(content_);
  // The window is not on screen yet, so this room rests on the estimated frame; each fit sets it
  // again.
  content_->setRoom(roomForWindow(this) - QSize(0, chromeHeight()));
}

void MainWindow::bringForward() {
  show();
  // Only the minimised flag is cleared, so a maximised window comes back maximised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

int MainWindow::chromeHeight() const {
  const QWidget* bar = menuWidget();
  // isHidden, unlike isVisible, is false for a bar whose window is not shown yet, so its height
  // counts then too.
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

void MainWindow::fitToScreen() {
  const QSize room = roomForWindow(this) - QSize(0, chromeHeight());
  content_->setRoom(room);
  const int outside = height() - content_->height();
  const int most = room.height() + outside;
  const int wanted = qMin(content_->sizeHint().height() + outside, most);
  int target = height();
  if (wanted > height()) {
    // At 600 high with 750 wanted, 600 is kept and the window grows to 750. If 500 is wanted
    // later, it returns to 600, not 500, and the kept height is cleared.
    if (restingHeight_ == 0) restingHeight_ = height();
    target = wanted;
  } else if (restingHeight_ > 0 && wanted < height()) {
    target = qMax(wanted, restingHeight_);
  }
  target = qMin(target, most);
  if (restingHeight_ > 0 && target <= restingHeight_) restingHeight_ = 0;
  const int width = qMin(this->width(), room.width());
  if (target == height() && width == this->width()) return;
  // Set before resize, so that resizeEvent can tell this change from one made by the user.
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
    default:
      break;
  }
  return handled;
}

// A height the user chose is where the window rests.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (event->size().height() != askedHeight_) restingHeight_ = 0;
}

}  // namespace tidemark
