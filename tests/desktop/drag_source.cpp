// SPDX-License-Identifier: GPL-3.0-or-later
// A small window that drags the files named on its command line each time the
// mouse is pressed in it, as a file manager would: the end-to-end run's way
// of dropping files onto Tidemark with real pointer events.
// Usage: tidemark_drag_source FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
    setWindowTitle(QStringLiteral("Drag source"));
    resize(120, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls(urls_);
    drag->setMimeData(mime);
    // The target reads the data after the drop: stay until killed.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (const QString& path : app.arguments().mid(1)) urls.append(QUrl::fromLocalFile(path));
  DragSource source(urls);
  source.move(800, 100);
  source.show();
  return app.exec();
}
