// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace tidemark {

// A still picture of a widget that fades out over its parent, hidden between
// fades. It takes no input, so what lies under it answers at once.
class FadingPicture : public QWidget {
  Q_OBJECT

 public:
  FadingPicture(int milliseconds, QWidget* parent);

  // Takes a picture of `widget` as it is now, covering the parent, and
  // starts fading it out.
  void fadeOut(QWidget* widget);

  qreal opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takePicture(QWidget* widget);
  void preparePicture();
  // Makes the picture `pixels` large; true when it had to be made anew.
  bool sizePicture(QSize pixels, qreal ratio);

  QVariantAnimation* animation_;
  QTimer* prepare_;
  QPixmap picture_;
  qreal opacity_ = 1.0;
};

}  // namespace tidemark
