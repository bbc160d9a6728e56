// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/reduced_motion.h"

#include <QSettings>
#include <QStandardPaths>

namespace tidemark {
namespace {

// Reads the GTK and KDE settings files in the user's configuration directory and asks for reduced
// motion as soon as one of them does. A missing file or key gives an invalid value, which counts
// as no request.
QVariant configValue(const QString& file, const QString& key) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QSettings(dir + QLatin1Char('/') + file, QSettings::IniFormat).value(key);
}

bool gtkAnimationsOff(const QString& file) {
  const QVariant on = configValue(file, QStringLiteral("Settings/gtk-enable-animations"));
  return on.isValid() && !on.toBool();
}

bool kdeAnimationsInstant() {
  bool ok = false;
  const double factor =
      configValue(QStringLiteral("kdeglobals"), QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
  // A missing key converts to 0 with ok false, so without ok an unset factor would pass for
  // instant.
  return ok && factor <= 0;
}

}  // namespace

bool desktopPrefersReducedMotion() {
  return gtkAnimationsOff(QStringLiteral("gtk-3.0/settings.ini")) ||
         gtkAnimationsOff(QStringLiteral("gtk-4.0/settings.ini")) || kdeAnimationsInstant();
}

}  // namespace tidemark
