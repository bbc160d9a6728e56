// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/fading_picture.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace tidemark {
namespace {
// How long the parent's size must hold before the picture is readied for it.
constexpr int kSettleMilliseconds = 150;
}  // namespace

FadingPicture::FadingPicture(int milliseconds, QWidget* parent)
    : QWidget(parent), animation_(new QVariantAnimation(this)), prepare_(new QTimer(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  prepare_->setSingleShot(true);
  prepare_->setInterval(kSettleMilliseconds);
  connect(prepare_, &QTimer::timeout, this, &FadingPicture::preparePicture);
  parent->installEventFilter(this);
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

// Drawn into the same pixmap each time, readied beforehand.
void FadingPicture::takePicture(QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  sizePicture(widget->size() * ratio, ratio);
  picture_.fill(Qt::transparent);
  widget->render(&picture_, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
}

bool FadingPicture::sizePicture(QSize pixels, qreal ratio) {
  const bool fresh = picture_.size() != pixels;
  if (fresh) picture_ = QPixmap(pixels);
  picture_.setDevicePixelRatio(ratio);
  return fresh;
}

// Once the parent has settled at a size (shown, resized), between fades.
bool FadingPicture::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) prepare_->start();
  return QWidget::eventFilter(watched, event);
}

// Touching fresh memory the size of the window costs more than drawing the
// screen into it: done while nothing happens, not when the screens swap.
void FadingPicture::preparePicture() {
  if (isVisible()) return prepare_->start();  // the picture is on show
  const qreal ratio = parentWidget()->devicePixelRatioF();
  if (sizePicture(parentWidget()->size() * ratio, ratio)) picture_.fill(Qt::transparent);
}

// Drawn straight at the animation's opacity: an opacity effect would first
// draw the picture into another fresh pixmap every frame.
void FadingPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.drawPixmap(0, 0, picture_);
}

}  // namespace tidemark
