#include "ui/main_window.h"

#include "model/category_text.h"
#include "ui/content_view.h"

namespace tidemark {
MainWindow::MainWindow(ScreenContext context, QWidget* parent)
    : QMainWindow(parent), content_(new ContentView(context, this)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(appDisplayName());
  setCentralWidget(content_);
}

void MainWindow::bringForward() {
  show();
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

}  // namespace tidemark
