// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/kit/contrast.h"

namespace tidemark::style {
namespace {

// Turns named colours and text styles into values that follow the palette and the desktop's font,
// and applies them to widgets. A colour is either made from the palette's own text and window
// colours or picked from a fixed light and dark pair; text colours then go through readableOn
// against their backgrounds. Sizes are written for the usual desktop font and multiplied by
// desktopFontScale() on the way to a font or a control height. The setters write the results into
// a widget's palette, font or style sheet.
struct Pair {
  const char* light;
  const char* dark;
};

// colour() handles the names that come from the palette before it calls this, so the null pair is
// left for a name neither switch lists; it would give an invalid colour.
Pair fixedColour(Colour which) {
  switch (which) {
    case Colour::accent: return {"#007AFF", "#0A84FF"};
    case Colour::orange: return {"#FF9500", "#FF9F0A"};
    case Colour::red: return {"#FF3B30", "#FF453A"};
    case Colour::green: return {"#34C759", "#30D158"};
    default: return {nullptr, nullptr};
  }
}

QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

int pixelSize(TextStyle style) {
  switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline:
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::subheadline: return 11;
    case TextStyle::footnote:
    case TextStyle::caption: return 10;
  }
  // Reached only by a value outside the enum, since the switch names each style; it then counts as
  // body.
  return 13;
}

// Labels, text fields and buttons read different palette roles, so all three are set. Without a
// colour group, setColor covers the disabled and inactive states too.
void setTextColour(QWidget* widget, const QColor& c) {
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  widget->setPalette(p);
}

}  // namespace

// Lightness runs from 0 to 255, so the line lies in the middle: a #202020 window has 32 and is
// dark, a #F0F0F0 one has 240 and is light.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QColor colour(Colour which, const QPalette& palette) {
  const bool dark = isDark(palette);
  const QColor text = palette.color(QPalette::WindowText);
  const QColor window = palette.color(QPalette::Window);
  switch (which) {
    case Colour::secondaryText: return withAlpha(text, dark ? 0.55 : 0.5);
    case Colour::quaternary: return withAlpha(text, 0.1);
    case Colour::windowBackground: return window;
    case Colour::material: return withAlpha(window, 0.92);
    default: {
      const Pair pair = fixedColour(which);
      return QColor(QString::fromLatin1(dark ? pair.dark : pair.light));
    }
  }
}

QColor colour(Colour which) { return colour(which, QApplication::palette()); }

double desktopFontScale() {
  const QFont desktop = QApplication::font();
  // A font set in points reports a pixel size of -1, so its pixels are worked out from points and
  // dpi: 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, a scale of 16 / 12 = 1.33.
  double pixels = desktop.pixelSize();
  if (pixels <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    pixels = desktop.pointSizeF() * dpi / 72;
  }
  return pixels > 0 ? pixels / kDefaultDesktopFontPixels : 1;
}

// Never below 1, because QFont refuses a pixel size of 0. At a scale of 1.33, a body size of 13
// becomes 17.
int scaled(int pixels) { return qMax(1, qRound(pixels * desktopFontScale())); }

QColor textColour(Colour which, const QPalette& palette) {
  return readableOn(colour(which, palette), {palette.color(QPalette::Window), palette.color(QPalette::Base)});
}

// Expects the unscaled size and scales it here; a size that already went through scaled() would
// grow twice. The family comes from the application's font.
QFont systemFont(int pixelSize, bool bold) {
  QFont f = QApplication::font();
  f.setPixelSize(scaled(pixelSize));
  f.setBold(bold);
  return f;
}

// Headline is bold whatever the caller passes, so `bold` can add weight to a style but not take it
// away.
QFont font(TextStyle style, bool bold) { return systemFont(pixelSize(style), bold || style == TextStyle::headline); }

void setTextStyle(QLabel* label, TextStyle style, bool bold) { label->setFont(font(style, bold)); }

void setSecondary(QWidget* widget) { setForeground(widget, Colour::secondaryText); }

// Lines and tracks keep their colour; text is made readable.
void setForeground(QWidget* widget, Colour which) {
  const bool text = which != Colour::quaternary && which != Colour::material && which != Colour::windowBackground;
  setTextColour(widget, text ? textColour(which, widget->palette()) : colour(which, widget->palette()));
}

void makeProminent(QPushButton* button) {
  // The fill is darkened as far as white text on it needs.
  const QColor accent = readableOn(colour(Colour::accent, button->palette()), {QColor(Qt::white)});
  button->setProperty("prominent", true);
  // The fill's brightness is multiplied by 1.1 for hover, divided by 1.2 when pressed and halved
  // for the focus ring. The disabled fill is written as HexArgb because a plain name() would drop
  // its alpha.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                       " border-radius: 6px; padding: 4px 14px; }"
                                       "QPushButton:hover { background-color: %2; }"
                                       "QPushButton:pressed { background-color: %3; }"
                                       "QPushButton:disabled { background-color: %4; color: rgba(255,255,255,160); }"
                                       // A ring that stands out on the accent, so the keyboard's place shows;
                                       // it takes its width from the padding, so the text keeps its room.
                                       "QPushButton:focus { border: 2px solid %5; padding: 2px 12px; }")
                            .arg(accent.name(), accent.lighter(110).name(), accent.darker(120).name(),
                                 withAlpha(accent, 0.4).name(QColor::HexArgb), accent.darker(200).name()));
}

// The keyboard focus is a ring in the accent colour; a click leaves the
// focus where it was, as links do, so Return keeps its meaning.
void makeBorderless(QAbstractButton* button) {
  // The transparent border holds the room of the focus ring, so the text does not shift when the
  // ring takes its colour.
  button->setStyleSheet(
      QStringLiteral("QAbstractButton { border: 1px solid transparent; background: transparent; padding: 1px 3px;"
                     " text-align: left; border-radius: 4px; }"
                     "QAbstractButton:hover { background: rgba(127,127,127,40); }"
                     "QAbstractButton:focus { border-color: %1; }")
          .arg(colour(Colour::accent, button->palette()).name()));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::TabFocus);
}

void makeLink(QAbstractButton* button) {
  makeBorderless(button);
  // The borderless style sheet sets no text colour, so the one put into the palette here shows.
  setForeground(button, Colour::accent);
}

// The height grows with the font as the text does: 32 becomes 43 at a scale of 1.33.
void makeLarge(QAbstractButton* button) { button->setMinimumHeight(scaled(kLargeControlHeight)); }

}  // namespace tidemark::style
