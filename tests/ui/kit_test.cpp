// The shared look: colours per appearance, symbols and their fallback.
#include <QImage>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/style.h"
#include "ui/symbols.h"

namespace tidemark {
namespace {

// Checks that the style functions choose colours by the palette they are handed, and that symbol
// pixmaps come out tinted, sized and cached. The style test builds palettes from a window and a
// text colour. The symbol tests count the pixels near the requested tint, so they do not depend on
// the exact drawing. The last one prepares symbols first and then asks for them with the same
// name, colour, size and scale.
QPalette paletteWithWindow(const char* window, const char* text) {
  QPalette p;
  p.setColor(QPalette::Window, QColor(window));
  p.setColor(QPalette::WindowText, QColor(text));
  return p;
}

TEST(Style, PicksLightOrDarkColoursFromThePalette) {
  const QPalette light = paletteWithWindow("#ececec", "#000000");
  const QPalette dark = paletteWithWindow("#1e1e1e", "#ffffff");
  EXPECT_EQ(style::colour(style::Colour::accent, light), QColor("#007AFF"));
  EXPECT_EQ(style::colour(style::Colour::accent, dark), QColor("#0A84FF"));
  EXPECT_EQ(style::colour(style::Colour::red, dark), QColor("#FF453A"));
  // QColor stores alpha as an integer, so 0.5 does not come back exactly and needs a tolerance.
  EXPECT_NEAR(style::colour(style::Colour::secondaryText, light).alphaF(), 0.5, 0.01);
  EXPECT_NEAR(style::colour(style::Colour::secondaryText, dark).alphaF(), 0.55, 0.01);
  EXPECT_EQ(style::font(style::TextStyle::headline).pixelSize(), 13);
  EXPECT_TRUE(style::font(style::TextStyle::headline).bold());
}

// Counts pixels of roughly the wanted colour.
int tintedPixels(const QPixmap& pixmap, const QColor& colour) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The alpha limit drops the background and soft edges. Green is not compared, so the match
      // is loose: for #FF3B30 a pixel counts with red from 216 and blue from 9 to 87.
      if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 && qAbs(c.blue() - colour.blue()) < 40) ++count;
    }
  return count;
}

TEST(Symbols, DrawsKnownNamesInTheWantedColour) {
  const QColor red("#FF3B30");
  const QPixmap trash = symbolPixmap(QStringLiteral("trash"), red, 32, 2.0);
  EXPECT_TRUE(hasSymbol(QStringLiteral("trash")));
  // QPixmap::width counts device pixels: 32 at a scale of 2.0 gives 64.
  EXPECT_EQ(trash.width(), 64);
  EXPECT_GT(tintedPixels(trash, red), 50);
}

TEST(Symbols, UnknownOrPathLikeNamesDrawTheFallback) {
  const QColor blue("#007AFF");
  for (const char* name : {"no.such.symbol", "../Info", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(hasSymbol(QString::fromLatin1(name)));
    const QPixmap pixmap = symbolPixmap(QString::fromLatin1(name), blue, 24);
    EXPECT_FALSE(pixmap.isNull());
    EXPECT_GT(tintedPixels(pixmap, blue), 20);
  }
}

TEST(Symbols, DrawnAheadOnAWorkerAreKeptForLaterUse) {
  const QColor green("#34C759");
  // A repeated name and an unknown one go through the same preparation as a plain one.
  const QStringList names{QStringLiteral("hammer"), QStringLiteral("no.such.symbol"), QStringLiteral("hammer")};
  QFuture<void> drawn = prepareSymbols(names, green, 20, 1.5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.isFinished(); }));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QPixmap pixmap = symbolPixmap(name, green, 20, 1.5);
    EXPECT_EQ(pixmap.width(), 30);
    EXPECT_EQ(pixmap.devicePixelRatio(), 1.5);
    EXPECT_GT(tintedPixels(pixmap, green), 20);
  }
  // One drawn already stays the one handed out.
  const qint64 before = symbolPixmap(QStringLiteral("hammer"), green, 20, 1.5).cacheKey();
  drawn = prepareSymbols(names, green, 20, 1.5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.isFinished(); }));
  // A cache key belongs to one pixmap's contents, so a symbol drawn again would have a new key
  // even if every pixel matched.
  EXPECT_EQ(symbolPixmap(QStringLiteral("hammer"), green, 20, 1.5).cacheKey(), before);
}

}  // namespace
}  // namespace tidemark
