// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/contrast.h"

#include <algorithm>
#include <cmath>

namespace tidemark {
namespace {

// Measures how well two colours stand apart and moves a text colour until it reads on its
// backgrounds. Each channel is linearised and weighted into a luminance, and contrastRatio
// compares two of these. readableOn flattens the text's alpha first, then blends it towards black
// or white, testing each blend with contrastRatio.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
  const auto channel = [share](double a, double b) { return a + (b - a) * share; };
  return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                          static_cast<float>(channel(from.greenF(), to.greenF())),
                          static_cast<float>(channel(from.blueF(), to.blueF())));
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(const QColor& top, const QColor& bottom) { return mixed(bottom, top, top.alphaF()); }

QColor readableOn(const QColor& text, std::initializer_list<QColor> backgrounds) {
  if (backgrounds.size() == 0) return text;
  // The first background alone picks the direction. At luminance 0.18 black gives 0.23 / 0.05 =
  // 4.6 and white 1.05 / 0.23 = 4.57, so either target passes 4.5 there.
  const QColor first = *backgrounds.begin();
  const QColor opaque = composite(text, first);
  // Black and white are as far as a text can go from the background.
  const QColor target = luminance(first) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  const auto enough = [&](const QColor& c) {
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor& b) { return contrastRatio(c, b) >= kTextContrast; });
  };
  // Steps of 2%: step 0 keeps a colour that already passes, step 50 is the target itself.
  for (int step = 0; step <= 50; ++step) {
    const QColor candidate = mixed(opaque, target, step / 50.0);
    if (enough(candidate)) return candidate;
  }
  return target;
}

}  // namespace tidemark
