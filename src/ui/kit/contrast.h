// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <initializer_list>

namespace tidemark {

// The least contrast between a text and its background.
inline constexpr double kTextContrast = 4.5;

// The contrast ratio of two opaque colours, from 1 to 21 (WCAG).
double contrastRatio(const QColor& a, const QColor& b);

// `top` drawn over the opaque `bottom`, as one opaque colour.
QColor composite(const QColor& top, const QColor& bottom);

// `text` (its alpha drawn over the first background) as near its own
// colour as it can stay while reaching kTextContrast on every background:
// darkened over light backgrounds, lightened over dark ones.
QColor readableOn(const QColor& text, std::initializer_list<QColor> backgrounds);

}  // namespace tidemark
