// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tidemark {

// A short fade-in that marks a changed number, in place of digits that roll.
void playNumberTransition(QWidget* widget);

}  // namespace tidemark
