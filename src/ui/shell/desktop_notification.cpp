// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace tidemark {
namespace {

// The server's own choice of how long a message stays.
constexpr int kServerTimeout = -1;

}  // namespace

void showDesktopNotification(const QString& title, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus there is nobody to ask, so the message is dropped and the caller is not
  // told.
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
  // The arguments go by position and D-Bus type: 0u has to stay unsigned, and asks for a new
  // message instead of replacing one.
  call << QGuiApplication::applicationDisplayName() << 0u << QStringLiteral("drive-harddisk") << title << body
       << QStringList() << hints << kServerTimeout;
  // The pending reply is discarded, so a failed call goes unnoticed.
  bus.asyncCall(call);
}

}  // namespace tidemark
