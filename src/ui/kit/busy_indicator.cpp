// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/busy_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/style.h"

namespace tidemark {
namespace {
// Draws a ring of spokes whose brightest one moves round once a second. The animation's value is
// reduced to a spoke number in `step_`, and a repaint is asked for only when that number changes;
// paintEvent derives each spoke's opacity from it. Showing the widget starts the animation and
// hiding it stops it, so a hidden spinner costs no timer ticks.
constexpr int kSpokes = 12;
}

BusyIndicator::BusyIndicator(int size, QWidget* parent)
    : QWidget(parent), size_(size), animation_(new QVariantAnimation(this)) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  animation_->setStartValue(0);
  animation_->setEndValue(kSpokes);
  animation_->setDuration(1000);
  animation_->setLoopCount(-1);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    // The animation also reaches its end value, 12, which the remainder turns into 0, the same
    // spoke as the start.
    const int step = value.toInt() % kSpokes;
    if (step == step_) return;
    step_ = step;
    update();
  });
}

bool BusyIndicator::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(width() / 2.0, height() / 2.0);
  const qreal radius = qMin(width(), height()) / 2.0;
  QColor colour = palette().color(QPalette::WindowText);
  QPen pen(colour, qMax(1.5, radius / 5.5), Qt::SolidLine, Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    // Adding kSpokes keeps the age from going negative: at step 2, spoke 5 has age (2 - 5 + 12) %
    // 12 = 9. Age 0 is opaque, and age 11 fades to 0.25.
    const int age = (step_ - i + kSpokes) % kSpokes;
    colour.setAlphaF(static_cast<float>(1.0 - 0.75 * age / (kSpokes - 1)));
    pen.setColor(colour);
    painter.setPen(pen);
    painter.save();
    painter.rotate(i * 360.0 / kSpokes);
    painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
    painter.restore();
  }
}

void BusyIndicator::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  animation_->start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
  animation_->stop();
  QWidget::hideEvent(event);
}

}  // namespace tidemark
