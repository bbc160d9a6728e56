// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/symbols.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include "ui/kit/ui_text.h"

#include "platform/env/main_bundle.h"

namespace tidemark {
namespace {

// Draws SVG symbols, tinted in a given colour, as pixmaps, icons and label contents. A name is
// checked, its file read, the colour put in place of currentColor and the result rendered at
// device pixels, then cached by name, colour and pixel size. symbolPixmap does all this on the
// window's thread, while prepareSymbols reads and renders on a worker and fills the same cache
// back on the window's thread. Both caches are static and without a lock, so the worker goes
// through readSvg and render, which touch neither.
const QString kFallback = QStringLiteral("fallback");

// Names come from the catalogue too: only plain symbol names reach the disk.
bool isPlainName(const QString& name) {
  // Lower-case letters and digits in parts joined by single dots: "arrow.uturn.backward" passes,
  // while "a/b", "..", "Lock" and an empty name do not.
  static const QRegularExpression plain(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
  return plain.match(name).hasMatch();
}

QString iconFile(const QString& name) {
  return QString::fromStdString((resourceDirectory() / "icons").string()) + QLatin1Char('/') + name +
         QStringLiteral(".svg");
}

// Safe on any thread: it keeps nothing.
QByteArray readSvg(const QString& name) {
  if (!isPlainName(name)) return {};
  QFile file(iconFile(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Unlike readSvg, this writes to a static cache without a lock, so it must stay on the window's
// thread.
QByteArray svgText(const QString& name) {
  static QHash<QString, QByteArray> cache;
  if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
  const QByteArray text = readSvg(name);
  // An empty result is kept as well, so a missing symbol costs one look at the disk; a file added
  // later is not seen while the program runs.
  cache.insert(name, text);
  return text;
}

// Returns a QImage rather than a QPixmap because prepareSymbols calls it on a worker, where
// pixmaps may not be used.
QImage render(const QByteArray& svg, const QColor& colour, int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QByteArray tinted = svg;
  // The tint is written without alpha, as #RRGGBB; the painter's opacity below brings the alpha
  // in. Working on a copy leaves the cached SVG text as it was.
  tinted.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
  QSvgRenderer renderer(tinted);
  painter.setOpacity(colour.alphaF());
  if (renderer.isValid()) {
    renderer.render(&painter);
  } else {
    // Even without the icons folder something recognisable is drawn.
    painter.setPen(QPen(colour, pixels / 12.0));
    // The outline scales with the image: at 24 pixels the pen is 2 wide, the inset 4 and the
    // corner radius 3.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(pixels / 6.0, pixels / 6.0, -pixels / 6.0, -pixels / 6.0),
                            pixels / 8.0, pixels / 8.0);
  }
  return image;
}

// A size of 16 at a ratio of 1.5 gives 24 pixels. The floor of 1 keeps the image from being null,
// which a painter could not draw on.
int pixelsFor(int size, qreal devicePixelRatio) { return qMax(1, qRound(size * devicePixelRatio)); }

QString cacheKey(const QString& name, const QColor& colour, int pixels) {
  // HexArgb keeps the alpha in the key, so a translucent and an opaque version of one colour are
  // stored apart.
  return name + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(pixels);
}

// Drawn pixmaps, on the window's thread only.
QHash<QString, QPixmap>& pixmapCache() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

QPixmap keep(const QString& key, const QImage& image, qreal devicePixelRatio) {
  QPixmap pixmap = QPixmap::fromImage(image);
  // Set before the pixmap is stored, so cached copies carry the ratio too: 32 pixels at a ratio of
  // 2 are laid out as 16.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmapCache().insert(key, pixmap);
  return pixmap;
}

}  // namespace

bool hasSymbol(const QString& name) { return !svgText(name).isEmpty(); }

QPixmap symbolPixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio) {
  const int pixels = pixelsFor(size, devicePixelRatio);
  const QString key = cacheKey(name, colour, pixels);
  if (auto it = pixmapCache().constFind(key); it != pixmapCache().constEnd()) return *it;
  // The fallback drawing is stored under the name asked for, so the next request for an unknown
  // symbol is a plain cache hit.
  const QByteArray svg = hasSymbol(name) ? svgText(name) : svgText(kFallback);
  return keep(key, render(svg, colour, pixels), devicePixelRatio);
}

// Call it on the window's thread, since it looks into the pixmap cache before the worker starts.
// The returned future finishes once the pixmaps are in the cache, not merely drawn.
QFuture<void> prepareSymbols(const QStringList& names, const QColor& colour, int size, qreal devicePixelRatio) {
  const int pixels = pixelsFor(size, devicePixelRatio);
  QStringList missing;
  for (const QString& name : names) {
    if (!missing.contains(name) && !pixmapCache().contains(cacheKey(name, colour, pixels))) missing.append(name);
  }
  const auto draw = [missing, colour, pixels] {
    QList<QImage> images;
    for (const QString& name : missing) {
      const QByteArray svg = readSvg(name);
      // Adds one image for each name, the fallback included, because the loop that stores them
      // pairs images[i] with missing[i].
      images.append(render(svg.isEmpty() ? readSvg(kFallback) : svg, colour, pixels));
    }
    return images;
  };
  // Kept on the window's thread; one drawn there meanwhile stays.
  return QtConcurrent::run(draw).then(qApp, [missing, colour, pixels, devicePixelRatio](const QList<QImage>& images) {
    for (qsizetype i = 0; i < missing.size(); ++i) {
      const QString key = cacheKey(missing[i], colour, pixels);
      if (!pixmapCache().contains(key)) keep(key, images[i], devicePixelRatio);
    }
  });
}

QIcon symbolIcon(const QString& name, const QColor& colour, int size) {
  QIcon icon;
  // A size of 16 is drawn at 16 and at 32 pixels, so the icon stays sharp on ordinary and on
  // double-density screens.
  for (qreal ratio : {1.0, 2.0}) icon.addPixmap(symbolPixmap(name, colour, size, ratio));
  return icon;
}

// What a screen reader says for a symbol shown on its own.
QString spokenName(const QString& symbol) {
  // Matching by prefix gives the variants of a symbol one name: "exclamationmark.triangle" is also
  // read as a warning.
  if (symbol.startsWith(QLatin1String("exclamationmark"))) return Tidemark::tr("Warning");
  if (symbol.startsWith(QLatin1String("checkmark"))) return Tidemark::tr("Done");
  if (symbol.startsWith(QLatin1String("arrow.uturn.backward"))) return Tidemark::tr("Restored");
  if (symbol.startsWith(QLatin1String("lock"))) return Tidemark::tr("Protected");
  if (symbol.startsWith(QLatin1String("info.circle"))) return Tidemark::tr("Note");
  if (symbol.startsWith(QLatin1String("trash"))) return Tidemark::tr("Trash");
  if (symbol.startsWith(QLatin1String("tray.and.arrow.down"))) return Tidemark::tr("Drop here");
  // Matched whole, unlike the others, so a longer name that starts this way falls through to
  // "Icon".
  if (symbol == QLatin1String("magnifyingglass")) return Tidemark::tr("Scanning");
  return Tidemark::tr("Icon");
}

void setSymbol(QLabel* label, const QString& name, const QColor& colour, int size) {
  // Drawn for the ratio the label has at this moment, while `size` stays in logical pixels.
  label->setPixmap(symbolPixmap(name, colour, size, label->devicePixelRatioF()));
  label->setFixedSize(size, size);
  label->setAccessibleName(spokenName(name));
}

}  // namespace tidemark
