// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/file_icon.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <optional>

#include "platform/apps/bundle_info.h"
#include "platform/fs/paths.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// Icon files are small; anything bigger is not worth decoding on the GUI thread.
constexpr qint64 kLargestIconFile = 16 * 1024 * 1024;

QString qtPath(const fs::path& path) { return QFile::decodeName(path.c_str()); }

// The bundle's icon file; the name comes from the bundle, so it may only
// name a file directly inside Contents/Resources.
std::optional<fs::path> bundleIconFile(const fs::path& app) {
  const auto name = BundleInfo::read(app).value("CFBundleIconFile");
  if (!name || name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..") {
    return std::nullopt;
  }
  fs::path file = app / "Contents" / "Resources" / *name;
  if (file.extension().empty()) file += ".icns";
  return file;
}

QImage bundleIcon(const fs::path& app) {
  const auto file = bundleIconFile(app);
  if (!file) return {};
  const QFileInfo info(qtPath(*file));
  // A regular file only: reading a pipe would hang the screen.
  if (!info.isFile() || info.size() > kLargestIconFile) return {};
  QImageReader reader(info.filePath());
  return reader.read();
}

QPixmap providerIcon(const fs::path& item, int pixels) {
  static QFileIconProvider provider;
  const QPixmap own = provider.icon(QFileInfo(qtPath(item))).pixmap(pixels, pixels);
  // An item gone since it was listed still gets a file's icon.
  return own.isNull() ? provider.icon(QAbstractFileIconProvider::File).pixmap(pixels, pixels) : own;
}

}  // namespace

QPixmap fileIcon(const fs::path& item, int size, qreal devicePixelRatio) {
  static QHash<QString, QPixmap> cache;
  const int pixels = qMax(1, qRound(size * devicePixelRatio));
  const QString key = qtPath(item) + QLatin1Char('|') + QString::number(pixels);
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

  QImage image;
  if (lowercaseExtension(item) == "app") image = bundleIcon(item);
  QPixmap pixmap =
      image.isNull() ? providerIcon(item, pixels)
                     : QPixmap::fromImage(image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (pixmap.isNull()) {
    pixmap = QPixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
  }
  pixmap.setDevicePixelRatio(devicePixelRatio);
  cache.insert(key, pixmap);
  return pixmap;
}

}  // namespace tidemark
