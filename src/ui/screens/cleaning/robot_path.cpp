// SPDX-License-Identifier: GPL-3.0-or-later
// The robot's route and the dust it meets on the way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ui/screens/cleaning/robot_cleaning_frame.h"

namespace tidemark {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEdgeRadius = 0.76;
// The share of the run spent on the lap round the edge.
constexpr double kLap = 0.22;

constexpr int kParticles = 70;
constexpr std::uint64_t kSeed = 20261007;
// The robot's reach in floor units: 0.19 (its radius) × 0.95.
constexpr double kReach = 0.1805;
constexpr int kSamples = 500;

// The same particles on every launch: a fixed 64-bit linear congruential
// generator giving uniform numbers in [0, 1).
class Draws {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_ = kSeed;
};

// The first progress sample at which the robot covers the point; 1 when none.
double firstReach(const QPointF& position) {
  for (int k = 0; k <= kSamples; ++k) {
    const double t = k * 0.002;
    const QPointF d = RobotCleaningFrame::pathPoint(t) - position;
    if (std::hypot(d.x(), d.y()) < kReach) return t;
  }
  return 1;
}

std::vector<RobotCleaningFrame::Dust> layOutDust() {
  Draws draws;
  std::vector<RobotCleaningFrame::Dust> field;
  field.reserve(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    RobotCleaningFrame::Dust dust;
    const double r = 0.16 + std::sqrt(draws.next()) * 0.7534249999999999;
    const double a = 2 * kPi * draws.next();
    dust.position = QPointF(r * std::cos(a), r * std::sin(a));
    dust.cleanedAt = firstReach(dust.position);
    dust.size = 0.022 + 0.026 * draws.next();
    field.push_back(dust);
  }
  return field;
}

}  // namespace

// One lap round the edge from the top, counter-clockwise, then three turns
// spiralling into the centre.
QPointF RobotCleaningFrame::pathPoint(double t) {
  if (t <= 0) return {0, kEdgeRadius};
  double angle = 0;
  double radius = kEdgeRadius;
  if (t < kLap) {
    angle = 2 * kPi * t / kLap + kPi / 2;
  } else {
    const double a = (std::min(t, 1.0) - kLap) / (1 - kLap);
    angle = 6 * kPi * a + 5 * kPi / 2;
    radius = kEdgeRadius - kEdgeRadius * a;
  }
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

const std::vector<RobotCleaningFrame::Dust>& RobotCleaningFrame::dust() {
  static const std::vector<Dust> field = layOutDust();
  return field;
}

}  // namespace tidemark
