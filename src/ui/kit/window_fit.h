// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace tidemark {

// The part of `widget`'s screen that windows may take (no panels or docks).
QRect availableArea(const QWidget* widget);
// Tests stand in for a small screen; nullopt gives the real one back.
void setAvailableAreaForTests(std::optional<QRect> area);

// The most a window's inside may take: the available area less the frame the
// window manager puts around it (estimated until the window is on screen).
QSize roomForWindow(const QWidget* window);

// `wanted`, or less where the screen is smaller: for the fixed size of a sheet.
QSize fittedToScreen(QSize wanted, const QWidget* over);

}  // namespace tidemark
