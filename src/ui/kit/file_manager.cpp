// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/file_manager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// A file manager may first have to be started by the bus.
constexpr int kCallTimeoutMilliseconds = 10000;

// Fallback for revealInFileManager: it opens the item's parent directory, so for /a/b.txt the user
// sees /a with nothing selected. `failed` is tested first because calling an empty std::function
// throws.
void openContainingFolder(const std::filesystem::path& item, const std::function<void()>& failed) {
  const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(item.parent_path().c_str())));
  if (!opened && failed) failed();
}

}  // namespace

void revealInFileManager(const std::filesystem::path& item, std::function<void()> failed) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    openContainingFolder(item, failed);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(item.c_str()));
  // ShowItems takes a list of URIs and then a startup id, in that order. The URL goes out
  // percent-encoded ("a b" becomes "a%20b"), which leaves plain ASCII for fromLatin1.
  call << QStringList{QString::fromLatin1(url.toEncoded())} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMilliseconds), qApp);
  // The reply arrives from the event loop after this function has returned, so the lambda holds
  // its own copies. A timeout counts as an error too. The watcher is still emitting here, hence
  // deleteLater instead of delete.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [item, failed](QDBusPendingCallWatcher* finished) {
    if (finished->isError()) openContainingFolder(item, failed);
    finished->deleteLater();
  });
}

void revealOrSay(const std::filesystem::path& item, QWidget* window) {
  // The window may be destroyed while the call is pending; the QPointer is then null and no
  // message appears.
  revealInFileManager(item, [item, window = QPointer<QWidget>(window)] {
    if (!window) return;
    auto* box = new QMessageBox(QMessageBox::Information, Tidemark::tr("No file manager answered"),
                                Tidemark::tr("It is in the folder %1.").arg(shownName(item.parent_path().native())),
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("revealFailedMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
  });
}

}  // namespace tidemark
