/*
 * Draws named SVG icons in a wanted colour and size and hands them out as pixmaps, icons or the
 * content of a label. A name goes through svgText, which tries its file once, then render tints
 * and draws it, and symbolPixmap keeps the result. Both caches last until the program ends, and as
 * they serve QPixmaps, callers stay on the GUI thread.
 */
#include "ui/symbols.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "ui/ui_text.h"

#include "platform/main_bundle.h"

namespace tidemark {
namespace {

const QString kFallback = QStringLiteral("fallback");

// Names come from the catalogue too: only plain symbol names reach the disk.
bool isPlainName(const QString& name) {
  // Dots may only stand between runs of lower-case letters and digits: "arrow.uturn.backward"
  // passes, while "../x", "a/b" and an empty name do not.
  static const QRegularExpression plain(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
  return plain.match(name).hasMatch();
}

QString iconFile(const QString& name) {
  return QString::fromStdString((resourceDirectory() / "icons").string()) + QLatin1Char('/') + name +
         QStringLiteral(".svg");
}

QByteArray svgText(const QString& name) {
  static QHash<QString, QByteArray> cache;
  if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
  QByteArray text;
  if (isPlainName(name)) {
    QFile file(iconFile(name));
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
  }
  // A name without a file is kept too, as an empty text, so the disk is not asked again.
  cache.insert(name, text);
  return text;
}

QImage render(const QByteArray& svg, const QColor& colour, int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QByteArray tinted = svg;
  // The SVG gets the colour as #rrggbb without its alpha, which the painter's opacity adds below.
  tinted.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
  QSvgRenderer renderer(tinted);
  painter.setOpacity(colour.alphaF());
  if (renderer.isValid()) {
    renderer.render(&painter);
  } else {
    // Even without the icons folder something recognisable is drawn.
    painter.setPen(QPen(colour, pixels / 12.0));
    // At 24 pixels the outline is 2 wide, inset by 4, with corners of radius 3.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(pixels / 6.0, pixels / 6.0, -pixels / 6.0, -pixels / 6.0),
                            pixels / 8.0, pixels / 8.0);
  }
  return image;
}

}  // namespace

bool hasSymbol(const QString& name) { return !svgText(name).isEmpty(); }

QPixmap symbolPixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio) {
  static QHash<QString, QPixmap> cache;
  // A size of 16 at ratio 2.0 gives 32 pixels; at least 1 is kept, as an empty image cannot be
  // painted on.
  const int pixels = qMax(1, qRound(size * devicePixelRatio));
  const QString key = name + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(pixels);
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  // If the fallback icon is missing as well, its empty text makes render draw the plain outline.
  const QByteArray svg = hasSymbol(name) ? svgText(name) : svgText(kFallback);
  QPixmap pixmap = QPixmap::fromImage(render(svg, colour, pixels));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  cache.insert(key, pixmap);
  return pixmap;
}

QIcon symbolIcon(const QString& name, const QColor& colour, int size) {
  QIcon icon;
  for (qreal ratio : {1.0, 2.0}) icon.addPixmap(symbolPixmap(name, colour, size, ratio));
  return icon;
}

// What a screen reader says for a symbol shown on its own.
QString spokenName(const QString& symbol) {
  // Matching the start covers variants such as "exclamationmark.triangle.fill".
  if (symbol.startsWith(QLatin1String("exclamationmark"))) return uiText("Warning");
  if (symbol.startsWith(QLatin1String("checkmark"))) return uiText("Done");
  if (symbol.startsWith(QLatin1String("arrow.uturn.backward"))) return uiText("Restored");
  if (symbol.startsWith(QLatin1String("lock"))) return uiText("Protected");
  if (symbol.startsWith(QLatin1String("info.circle"))) return uiText("Note");
  if (symbol.startsWith(QLatin1String("trash"))) return uiText("Trash");
  if (symbol.startsWith(QLatin1String("tray.and.arrow.down"))) return uiText("Drop here");
  if (symbol == QLatin1String("magnifyingglass")) return uiText("Scanning");
  return uiText("Icon");
}

void setSymbol(QLabel* label, const QString& name, const QColor& colour, int size) {
  label->setPixmap(symbolPixmap(name, colour, size, label->devicePixelRatioF()));
  label->setFixedSize(size, size);
  label->setAccessibleName(spokenName(name));
}

}  // namespace tidemark
