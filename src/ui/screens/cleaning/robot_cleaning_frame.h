// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace tidemark {

// One moment of the robot that cleans a round floor: drawn from constants
// and a fixed dust layout only, so any moment can be drawn again exactly.
struct RobotCleaningFrame {
  // One dust particle; position in floor units (v grows upwards, 1 = the
  // floor's radius), size as a fraction of the floor's radius, cleanedAt as
  // the path progress at which the robot reaches it.
  struct Dust {
    QPointF position;
    double size = 0;
    double cleanedAt = 0;
  };

  // Seconds the cleaning takes; afterwards the robot rests and sparkles.
  static constexpr double kDuration = 18;
  // How far the floor's shadow reaches below the frame: a view leaves that
  // room under the frame, so the shadow fades out rather than being cut.
  static constexpr int kShadowBelow = 14;

  // Seconds since the cleaning started.
  double elapsed = 0;
  // The sparkles' colour.
  QColor accent;

  // Draws the frame into a transparent rectangle of `size` at the painter's
  // origin; the floor's shadow goes on below it by kShadowBelow.
  void paint(QPainter& painter, const QSizeF& size) const;

  // The floor's radius in a frame of `size`, and the robot's.
  static double floorRadius(const QSizeF& size);
  static double robotRadius(const QSizeF& size) { return 0.19 * floorRadius(size); }

  // The robot's path at progress t (0 to 1), in floor units.
  static QPointF pathPoint(double t);
  // The 70 particles, laid out once per process (safe from any thread).
  static const std::vector<Dust>& dust();
};

}  // namespace tidemark
