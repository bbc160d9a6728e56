// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tidemark {
namespace {

// A title bar and thin borders, for windows not yet framed.
constexpr QSize kEstimatedFrame{8, 40};

// Returned by reference, so the setter and availableArea work on the same static value.
std::optional<QRect>& testArea() {
  static std::optional<QRect> area;
  return area;
}

QSize frameExtent(const QWidget* window) {
  if (!window) return kEstimatedFrame;
  const QSize measured = window->frameGeometry().size() - window->geometry().size();
  // QSize counts as empty when either side is 0, so a frame with a title bar but no side borders
  // also gets the estimate.
  return measured.isEmpty() ? kEstimatedFrame : measured;
}

}  // namespace

QRect availableArea(const QWidget* widget) {
  if (testArea()) return *testArea();
  const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all the null rectangle makes roomForWindow set no limit.
  return screen ? screen->availableGeometry() : QRect();
}

void setAvailableAreaForTests(std::optional<QRect> area) { testArea() = area; }

QSize roomForWindow(const QWidget* window) {
  const QRect area = availableArea(window);
  if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  // A 1920 × 1080 area less the estimated frame leaves 1912 × 1040; the lower bound of 1 keeps a
  // tiny area from giving a negative size.
  return (area.size() - frameExtent(window ? window->window() : nullptr)).expandedTo(QSize(1, 1));
}

QSize fittedToScreen(QSize wanted, const QWidget* over) {
  return wanted.boundedTo(roomForWindow(over ? over->window() : nullptr));
}

}  // namespace tidemark
