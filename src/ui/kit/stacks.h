// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace tidemark {

// Stacks laid on `widget`, padded the same on all sides; a spacing of -1
// keeps the style's.
QVBoxLayout* verticalStack(QWidget* widget, int padding, int spacing = -1);
QHBoxLayout* horizontalStack(QWidget* widget, int padding, int spacing = -1);

}  // namespace tidemark
