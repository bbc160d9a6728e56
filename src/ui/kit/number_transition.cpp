// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/number_transition.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace tidemark {
namespace {
constexpr int kMilliseconds = 250;
constexpr double kStartOpacity = 0.25;

// One fade per widget, restarted by each change.
QPropertyAnimation* fadeOf(QWidget* widget) {
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())) {
    if (auto* animation = effect->findChild<QPropertyAnimation*>()) return animation;
  }
  auto* effect = new QGraphicsOpacityEffect(widget);
  widget->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", effect);
  animation->setDuration(kMilliseconds);
  animation->setStartValue(kStartOpacity);
  animation->setEndValue(1.0);
  // Without the effect the text draws directly again; removed after the
  // signal, since removing it deletes the animation.
  QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, animation] {
    QPointer<QPropertyAnimation> fade(animation);
    QMetaObject::invokeMethod(
        widget,
        [widget, fade] {
          if (fade && fade->state() == QAbstractAnimation::Stopped) widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
  });
  return animation;
}

}  // namespace

void playNumberTransition(QWidget* widget) {
  QPropertyAnimation* fade = fadeOf(widget);
  fade->stop();
  fade->start();
}

}  // namespace tidemark
