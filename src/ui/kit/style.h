// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

namespace tidemark::style {

// The named colours every screen uses; light or dark values follow the
// palette's lightness.
enum class Colour {
  accent,
  orange,
  red,
  green,
  secondaryText,
  quaternary,  // the ring's track
  windowBackground,
  material,  // a translucent panel over the window
};

// The text styles of the screens; the sizes are those at the desktop's
// usual font and follow the font the user chose.
enum class TextStyle {
  largeTitle,   // 26
  title,        // 22
  title2,       // 17
  title3,       // 15
  headline,     // 13, bold
  body,         // 13
  callout,      // 12
  subheadline,  // 11
  footnote,     // 10
  caption,      // 10
};

inline constexpr int kLargeControlHeight = 32;
inline constexpr int kLargeSpinnerSize = 32;
inline constexpr int kSmallSpinnerSize = 16;

bool isDark(const QPalette& palette);
QColor colour(Colour which, const QPalette& palette);
// The colour against the application's palette.
QColor colour(Colour which);
// The colour for text on the palette's window and base backgrounds: as
// near `colour` as it stays while it reaches a contrast of 4.5:1 on both.
QColor textColour(Colour which, const QPalette& palette);

// The desktop's usual font, 9 points at 96 dpi, in pixels: the sizes below
// are what the screens get with it.
inline constexpr double kDefaultDesktopFontPixels = 12;

// The desktop's font over its usual size: a user who picks a larger or
// smaller font gets every text, and the controls sized by text, in step.
double desktopFontScale();
// A length given at the usual font, at the desktop's font.
int scaled(int pixels);

QFont font(TextStyle style, bool bold = false);
// The system font at a size given at the usual font, for the few places
// that name one.
QFont systemFont(int pixelSize, bool bold = false);

// A label in a text style, optionally in the secondary colour; keeps the
// colour right when the palette changes.
void setTextStyle(QLabel* label, TextStyle style, bool bold = false);
void setSecondary(QWidget* widget);
void setForeground(QWidget* widget, Colour which);

// Button looks: filled accent with white text; flat; flat accent text.
void makeProminent(QPushButton* button);
void makeBorderless(QAbstractButton* button);
void makeLink(QAbstractButton* button);
// The large control size.
void makeLarge(QAbstractButton* button);

}  // namespace tidemark::style
