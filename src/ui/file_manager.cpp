/*
 * Asks the desktop's file manager over D-Bus to show an item in its folder, and opens the
 * containing folder instead when there is no session bus or the call fails.
 */
#include "ui/file_manager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace tidemark {
namespace {

// A file manager may first have to be started by the bus.
constexpr int kCallTimeoutMilliseconds = 10000;

void openContainingFolder(const std::filesystem::path& item) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(item.parent_path().c_str())));
}

}  // namespace

void revealInFileManager(const std::filesystem::path& item) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    openContainingFolder(item);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(item.c_str()));
  call << QStringList{QString::fromLatin1(url.toEncoded())} << QString();
  // Asynchronous, so the interface does not freeze while a file manager starts.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMilliseconds), qApp);
  // Captures a copy of the path, as the caller's may be gone when the reply comes.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [item](QDBusPendingCallWatcher* finished) {
    if (finished->isError()) openContainingFolder(item);
    finished->deleteLater();
  });
}

}  // namespace tidemark
