// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the kit colours reaches 4.5:1 on the backgrounds it is drawn
// on, in light and dark palettes; computed here with the WCAG formula.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cmath>

#include <gtest/gtest.h>

#include "ui/kit/style.h"

namespace tidemark {
namespace {

// Checks the kit's colours by calculating contrast from colours the widgets really end up with.
// luminance turns a colour into relative brightness, contrast makes a ratio of two of those, and
// over first flattens a translucent colour, because luminance ignores alpha. Both tests run
// through the light and the dark palette: one reads text colours back from a label's palette, the
// other samples a pixel of a rendered button.
double luminance(const QColor& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The lighter colour always goes on top, so the order of the arguments does not matter. White and
// black give 1.05 / 0.05 = 21, and two equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with alpha as it shows over an opaque background.
QColor over(const QColor& top, const QColor& bottom) {
  // Alpha 1 gives the top colour and 0 the bottom one; white at 0.25 over black gives 0.25 in each
  // channel.
  const double a = top.alphaF();
  return QColor::fromRgbF(static_cast<float>(bottom.redF() + (top.redF() - bottom.redF()) * a),
                          static_cast<float>(bottom.greenF() + (top.greenF() - bottom.greenF()) * a),
                          static_cast<float>(bottom.blueF() + (top.blueF() - bottom.blueF()) * a));
}

// Sets just these roles; the others stay as the default QPalette has them.
QPalette darkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
  palette.setColor(QPalette::ButtonText, Qt::white);
  return palette;
}

struct Appearance {
  const char* name;
  QPalette palette;
};

// Needs a running QApplication for the style, so the tests call it in their bodies and it is not a
// static table.
std::vector<Appearance> appearances() {
  return {{"light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}};
}

TEST(Contrast, TextColoursOfTheKitAreReadableOnWindowAndList) {
  using style::Colour;
  const std::pair<const char*, Colour> colours[] = {{"secondary", Colour::secondaryText},
                                                    {"accent", Colour::accent},
                                                    {"orange", Colour::orange},
                                                    {"red", Colour::red},
                                                    {"green", Colour::green}};
  for (const auto& [appearance, palette] : appearances()) {
    QLabel label;
    label.setPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    for (const auto& [name, which] : colours) {
      // One label serves all the colours of a palette, so each call has to replace the colour set
      // before it.
      style::setForeground(&label, which);
      const QColor text = over(label.palette().color(QPalette::WindowText), window);
      EXPECT_GE(contrast(text, window), 4.5) << appearance << " " << name << " on the window";
      EXPECT_GE(contrast(text, base), 4.5) << appearance << " " << name << " on a list";
    }
  }
}

TEST(Contrast, WhiteTextOnAProminentButtonIsReadable) {
  for (const auto& [appearance, palette] : appearances()) {
    QPushButton button(QStringLiteral("Clean Up"));
    button.setPalette(palette);
    style::makeProminent(&button);
    button.resize(160, 32);
    const QImage picture = button.grab().toImage();
    // Half way across and an eighth of the way down lies above the centred caption: row 4 of 32,
    // at column 80 of 160. Taking the position from the picture's own size keeps it right on
    // scaled displays, where the picture has more pixels than the widget.
    const QColor fill = picture.pixelColor(picture.width() / 2, picture.height() / 8);
    EXPECT_GE(contrast(Qt::white, fill), 4.5) << appearance;
  }
}

}  // namespace
}  // namespace tidemark
