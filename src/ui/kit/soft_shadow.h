// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace tidemark {

// Paints the blurred shadow a disc casts, offset by `offset`; `blur` is the
// blur radius (twice the Gaussian's deviation). Drawn as one radial gradient,
// so it costs no more than a disc and needs no cached image.
void paintDiscShadow(QPainter& painter, QPointF centre, double radius, const QColor& colour, double blur,
                     QPointF offset);

}  // namespace tidemark
