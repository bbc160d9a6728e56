// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one moment of the cleaning robot, layer by layer, back to front.
#include "ui/screens/cleaning/robot_cleaning_frame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ui/kit/soft_shadow.h"
#include "ui/kit/style.h"

namespace tidemark {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

constexpr double kFloorMargin = 10;
constexpr double kShadowBlur = 12;
constexpr double kShadowDrop = 6;
// The shadow fades out within three deviations (half the blur each) of the floor's edge.
static_assert(RobotCleaningFrame::kShadowBelow >= kShadowDrop + 3 * kShadowBlur / 2 - kFloorMargin);

QColor grey(double level, double alpha = 1) { return QColor::fromRgbF(level, level, level, alpha); }
QColor rgb(double r, double g, double b, double alpha = 1) { return QColor::fromRgbF(r, g, b, alpha); }

QPointF polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

// The floor in drawing coordinates: centre and radius, and the mapping of
// floor units (v upwards) onto the surface (y downwards).
struct Floor {
  QPointF centre;
  double radius;

  QPointF at(QPointF floorPoint) const {
    return {centre.x() + floorPoint.x() * radius, centre.y() - floorPoint.y() * radius};
  }
};

void fillDisc(QPainter& painter, QPointF centre, double radius, const QBrush& brush) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawEllipse(centre, radius, radius);
}

void strokeWith(QPainter& painter, const QColor& colour, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                Qt::PenJoinStyle join = Qt::MiterJoin) {
  painter.setPen(QPen(colour, width, Qt::SolidLine, cap, join));
  painter.setBrush(Qt::NoBrush);
}

void paintFloor(QPainter& painter, const Floor& floor) {
  const double r = floor.radius;
  paintDiscShadow(painter, floor.centre, r, grey(0, 0.25), kShadowBlur, QPointF(0, kShadowDrop));
  fillDisc(painter, floor.centre, r, grey(0.85));
  QRadialGradient light(floor.centre - QPointF(0.3 * r, 0.3 * r), 1.5 * r);
  light.setColorAt(0, grey(0.98));
  light.setColorAt(1, grey(0.8));
  fillDisc(painter, floor.centre, r, light);

  strokeWith(painter, grey(0, 0.06), 1);
  for (double ring : {0.30, 0.43, 0.56, 0.69, 0.82, 0.95}) painter.drawEllipse(floor.centre, ring * r, ring * r);
}

// The number of trail samples at a progress: 0.004 · k for k = 0, 1, … up to it.
int trailSamples(double progress) {
  if (progress <= 0) return 0;
  int samples = 1;
  while (0.004 * samples <= progress) ++samples;
  return samples;
}

// The trail: one round-capped, round-joined stroke, so it never darkens
// where it crosses itself.
void paintTrail(QPainter& painter, const Floor& floor, int samples) {
  if (samples < 2) return;
  QPolygonF trail;
  for (int k = 0; k < samples; ++k) trail << floor.at(RobotCleaningFrame::pathPoint(0.004 * k));
  strokeWith(painter, grey(1, 0.55), 0.38 * 0.9 * floor.radius, Qt::RoundCap, Qt::RoundJoin);
  painter.drawPolyline(trail);
}

// An image of the frame's size at a scale, drawn by `paint`.
template <typename Paint>
QImage layerImage(const QSizeF& size, qreal scale, Paint paint) {
  QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter layer(&image);
  layer.setRenderHint(QPainter::Antialiasing);
  paint(layer);
  return image;
}

// The floor never changes for a frame size; the trail changes only when it
// gains a sample, every few frames. In between both are copied from images
// at the painter's scale. Painters that rotate, shear or scale unevenly
// draw them directly.
void paintGround(QPainter& painter, const Floor& floor, const QSizeF& size, int samples) {
  const QTransform& device = painter.deviceTransform();
  const qreal scale = device.m11();
  if (device.type() > QTransform::TxScale || scale != device.m22() || scale <= 0) {
    paintFloor(painter, floor);
    paintTrail(painter, floor, samples);
    return;
  }
  thread_local struct {
    QSizeF size;
    qreal scale = 0;
    QImage floor;
    int samples = -1;
    QImage ground;
  } cache;
  if (cache.size != size || cache.scale != scale) {
    cache.size = size;
    cache.scale = scale;
    const QSizeF withShadow(size.width(), size.height() + RobotCleaningFrame::kShadowBelow);
    cache.floor = layerImage(withShadow, scale, [&](QPainter& layer) { paintFloor(layer, floor); });
    cache.samples = -1;
  }
  if (cache.samples != samples) {
    cache.samples = samples;
    cache.ground = cache.floor.copy();
    QPainter layer(&cache.ground);
    layer.setRenderHint(QPainter::Antialiasing);
    paintTrail(layer, floor, samples);
  }
  painter.drawImage(QPointF(0, 0), cache.ground);
}

// A particle shrinks and fades during the last 0.015 of progress before the
// robot reaches it, then is gone.
void paintDust(QPainter& painter, const Floor& floor, double progress) {
  painter.setPen(Qt::NoPen);
  for (const RobotCleaningFrame::Dust& dust : RobotCleaningFrame::dust()) {
    const double f = (dust.cleanedAt - progress) / 0.015;
    if (f <= 0) continue;
    const double fade = std::min(f, 1.0);
    const double radius = (0.4 + 0.6 * fade) * dust.size * floor.radius;
    fillDisc(painter, floor.at(dust.position), radius, rgb(0.55, 0.47, 0.38, 0.75 * fade));
  }
}

void paintDock(QPainter& painter, const Floor& floor) {
  fillDisc(painter, floor.centre, 0.11 * floor.radius, grey(0.72));
  fillDisc(painter, floor.centre, 0.05 * floor.radius, grey(0.9));
}

// The robot at p, its radius s, its heading in drawing coordinates.
struct Robot {
  QPointF p;
  double s;
  double heading;
  double elapsed;
};

double headingAt(const Floor& floor, double progress) {
  const QPointF here = floor.at(RobotCleaningFrame::pathPoint(progress));
  const QPointF d = progress < 1 ? floor.at(RobotCleaningFrame::pathPoint(progress + 0.002)) - here
                                 : here - floor.at(RobotCleaningFrame::pathPoint(std::max(progress, 0.01) - 0.01));
  return std::atan2(d.y(), d.x());
}

void paintBody(QPainter& painter, const Robot& robot) {
  paintDiscShadow(painter, robot.p, robot.s, grey(0, 0.3), 6, QPointF(0, 3));
  fillDisc(painter, robot.p, robot.s, Qt::white);
  QLinearGradient shade(robot.p - QPointF(0, robot.s), robot.p + QPointF(0, robot.s));
  shade.setColorAt(0, Qt::white);
  shade.setColorAt(1, rgb(0.84, 0.87, 0.91));
  fillDisc(painter, robot.p, robot.s, shade);
}

// The bumper spans 120° centred on the heading. Qt's arc angles turn the
// other way round than angles measured with y downwards.
void paintBumper(QPainter& painter, const Robot& robot) {
  const double r = 0.9 * robot.s;
  const QRectF box(robot.p - QPointF(r, r), QSizeF(2 * r, 2 * r));
  QPainterPath arc;
  const double start = -robot.heading / kDegree - 60;
  arc.arcMoveTo(box, start);
  arc.arcTo(box, start, 120);
  strokeWith(painter, rgb(0.62, 0.69, 0.76), 0.14 * robot.s);
  painter.drawPath(arc);
}

void paintTop(QPainter& painter, const Robot& robot) {
  strokeWith(painter, rgb(0.73, 0.78, 0.83), 1);
  painter.drawEllipse(robot.p, 0.75 * robot.s, 0.75 * robot.s);

  const QPointF dome = robot.p + polar(0.15 * robot.s, robot.heading + kPi);
  fillDisc(painter, dome, 0.24 * robot.s, rgb(0.17, 0.23, 0.29));
  fillDisc(painter, dome, 0.09 * robot.s, rgb(0.31, 0.70, 0.91));

  fillDisc(painter, robot.p + polar(0.52 * robot.s, robot.heading), 0.07 * robot.s, rgb(0.19, 0.82, 0.35));
}

// The side brush spins while the robot works and stops when it is done.
void paintBrush(QPainter& painter, const Robot& robot) {
  const QPointF hub = robot.p + polar(0.95 * robot.s, robot.heading - 45 * kDegree);
  const double spin = robot.elapsed < RobotCleaningFrame::kDuration ? 14 * robot.elapsed : 0;
  strokeWith(painter, grey(0.45), 1.5, Qt::RoundCap);
  for (int k = 0; k < 3; ++k) painter.drawLine(hub, hub + polar(0.45 * robot.s, spin + k * 120 * kDegree));
}

void paintRobot(QPainter& painter, const Robot& robot) {
  paintBody(painter, robot);
  paintBumper(painter, robot);
  paintTop(painter, robot);
  paintBrush(painter, robot);
}

// A four-pointed star whose curves all bend towards its centre.
QPainterPath star(QPointF c, double size) {
  QPainterPath path(c + QPointF(0, -size));
  path.quadTo(c, c + QPointF(size, 0));
  path.quadTo(c, c + QPointF(0, size));
  path.quadTo(c, c + QPointF(-size, 0));
  path.quadTo(c, c + QPointF(0, -size));
  return path;
}

void paintSparkles(QPainter& painter, const Floor& floor, double elapsed, QColor accent) {
  struct Sparkle {
    double phase;
    QPointF offset;  // times the floor radius, y downwards
    double base;
  };
  static constexpr std::array<Sparkle, 3> kSparkles{{
      {0, {0.45, -0.5}, 0.13},
      {1.4, {-0.55, -0.35}, 0.09},
      {2.8, {0.3, 0.6}, 0.08},
  }};
  const double u = elapsed - RobotCleaningFrame::kDuration;
  const double fadeIn = std::min(1.0, u / 0.6);
  painter.setPen(Qt::NoPen);
  for (const Sparkle& sparkle : kSparkles) {
    const double w = 0.5 * std::sin(3 * u + sparkle.phase) + 0.5;
    const double size = (0.7 + 0.3 * w) * sparkle.base * floor.radius;
    accent.setAlphaF(static_cast<float>((0.5 + 0.5 * w) * fadeIn));
    painter.setBrush(accent);
    painter.drawPath(star(floor.centre + sparkle.offset * floor.radius, size));
  }
}

}  // namespace

double RobotCleaningFrame::floorRadius(const QSizeF& size) {
  return std::min(size.width(), size.height()) / 2 - kFloorMargin;
}

void RobotCleaningFrame::paint(QPainter& painter, const QSizeF& size) const {
  const Floor floor{QPointF(size.width() / 2, size.height() / 2), floorRadius(size)};
  if (floor.radius <= 0) return;
  const double progress = std::min(1.0, elapsed / kDuration);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The trail (within 0.93 R), the dust (within 0.97 R) and the dock lie
  // inside the floor, so clipping them to it would change no pixel.
  paintGround(painter, floor, size, trailSamples(progress));
  paintDust(painter, floor, progress);
  paintDock(painter, floor);

  paintRobot(painter, {floor.at(pathPoint(progress)), robotRadius(size), headingAt(floor, progress), elapsed});
  if (progress >= 1)
    paintSparkles(painter, floor, elapsed, accent.isValid() ? accent : style::colour(style::Colour::accent));
  painter.restore();
}

}  // namespace tidemark
