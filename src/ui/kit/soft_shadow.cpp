// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/soft_shadow.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tidemark {
namespace {

constexpr int kStops = 24;
// Beyond three deviations the shadow is invisible.
constexpr double kReach = 3;

}  // namespace

// Across the edge of a disc much larger than the blur, the blurred coverage
// is the Gaussian's tail: ½·erfc(distance past the edge / (σ√2)).
void paintDiscShadow(QPainter& painter, QPointF centre, double radius, const QColor& colour, double blur,
                     QPointF offset) {
  const double sigma = std::max(blur / 2, 0.01);
  const double outer = radius + kReach * sigma;
  const double inner = std::max(0.0, radius - kReach * sigma);
  QRadialGradient gradient(centre + offset, outer);
  QColor stop = colour;
  auto addStop = [&](double distance) {
    const double coverage = 0.5 * std::erfc((distance - radius) / (sigma * std::numbers::sqrt2));
    stop.setAlphaF(static_cast<float>(colour.alphaF() * coverage));
    gradient.setColorAt(distance / outer, stop);
  };
  addStop(0);
  for (int i = 0; i <= kStops; ++i) addStop(inner + (outer - inner) * i / kStops);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(centre + offset, outer, outer);
  painter.restore();
}

}  // namespace tidemark
