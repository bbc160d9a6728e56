#include "ui/kit/fading_picture.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tidemark {

FadingPicture::FadingPicture(int milliseconds, QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  animation_->setDuration(milliseconds);
  animation_->setStartValue(1.0);
  animation_->setEndValue(0.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    opacity_ = value.toReal();
    update();
  });
  connect(animation_, &QVariantAnimation::finished, this, &QWidget::hide);
}

void FadingPicture::fadeOut(QWidget* widget) {
  animation_->stop();
  takePicture(widget);
  setGeometry(parentWidget()->rect());
  opacity_ = 1.0;
  show();
  animation_->start();
}

// Drawn into the same pixmap each time: mapping fresh memory the size of
// the window costs about as much as drawing the widget.
void FadingPicture::takePicture(QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  const QSize pixels = widget->size() * ratio;
  if (picture_.size() != pixels) picture_ = QPixmap(pixels);
  picture_.setDevicePixelRatio(ratio);
  picture_.fill(Qt::transparent);
  widget->render(&picture_, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
}

// Drawn straight at the animation's opacity: an opacity effect would first
// draw the picture into another fresh pixmap every frame.
void FadingPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.drawPixmap(0, 0, picture_);
}

}  // namespace tidemark
