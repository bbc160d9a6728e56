// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "platform/env/main_bundle.h"

namespace tidemark {
namespace {

// Decides by a lock file whether this process is the first, and carries a one-line request over a
// local socket when it isn't. claim takes the lock and then starts the server; notifyFirst is for
// a process that was told another, and connects, sends the request and waits for the answer. On
// the first's side, answer checks the line, replies and emits activationRequested. Both constants
// end in a line feed because readLine keeps it in what it returns.
const QByteArray kRequest = "show\n";
const QByteArray kAnswer = "ok\n";
constexpr int kRetryMilliseconds = 100;

QString lockPath(const QString& folder) { return folder + QStringLiteral("/instance.lock"); }
QString socketPath(const QString& folder) { return folder + QStringLiteral("/instance.socket"); }

bool makePrivateFolder(const QString& folder) {
  QDir dir;
  if (!dir.mkpath(folder)) return false;
  // mkpath also succeeds on an existing folder, so the permissions are set each time.
  return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

// Defined here, where QLockFile is complete, as the unique_ptr needs. Destroying lock_ releases
// the lock, so the object has to live as long as the claim.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder() {
  const QString id = QString::fromStdString(ownBundleIdentifier().value_or("Tidemark"));
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + id;
}

SingleInstance::Claim SingleInstance::claim() {
  if (!makePrivateFolder(folder_)) return Claim::unavailable;
  lock_ = std::make_unique<QLockFile>(lockPath(folder_));
  // Only a dead holder makes a lock stale, however long the first has run.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    // LockFailedError means another process holds the lock; other errors, such as a folder that
    // can't be written, count as unavailable.
    const bool held = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return held ? Claim::another : Claim::unavailable;
  }
  // A socket file left by a program that died is ours to replace now.
  QLocalServer::removeServer(socketPath(folder_));
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
  return server_->listen(socketPath(folder_)) ? Claim::first : Claim::unavailable;
}

void SingleInstance::answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // The line may come in pieces: after "sho" nothing is read until the rest and its line feed
      // arrive.
      if (!socket->canReadLine()) return;
      if (socket->readLine() != kRequest) return socket->disconnectFromServer();
      socket->write(kAnswer);
      // Sends the answer before the signal's slots run, so they don't hold up the waiting process.
      socket->flush();
      emit activationRequested();
    });
  }
}

bool SingleInstance::notifyFirst(int timeoutMilliseconds) const {
  // The first may hold the lock but not listen yet: try again until the deadline.
  const QDeadlineTimer deadline(timeoutMilliseconds);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder_));
    // The waits share one deadline: of 5000 ms, 1200 spent connecting leave 3800 for the request
    // and its answer.
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      socket.write(kRequest);
      if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
      while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
      }
      return socket.readLine() == kAnswer;
    }
    // A missing socket fails at once, so the pause keeps the loop from spinning. Only connecting
    // is retried; a failure after that returns false.
    QThread::msleep(kRetryMilliseconds);
  }
  return false;
}

}  // namespace tidemark
