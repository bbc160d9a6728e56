// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace tidemark {

// A feature of the program: its symbol in the accent colour, then the text.
QWidget* makeFeatureRow(const QString& symbol, const QString& text, QWidget* parent);

// A numbered step: the number on a pale accent disc, then the text.
QWidget* makeStepRow(int number, const QString& text, QWidget* parent);

}  // namespace tidemark
