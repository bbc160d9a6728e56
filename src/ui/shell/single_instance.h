// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tidemark {

// One running program per user. The first start holds a lock file in a
// folder only the user can reach and listens on a local socket beside it; a
// later start finds the lock taken, asks the first over the socket to bring
// its window forward, and ends. A lock left by a program that died is taken over.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // `folder` is created (owner only) when missing.
  explicit SingleInstance(QString folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The user's own folder for it: in the runtime folder, named after the program.
  static QString defaultFolder();

  enum class Claim {
    first,        // this process holds the lock and listens
    another,      // a running program holds the lock
    unavailable,  // the folder, lock or socket could not be set up
  };
  Claim claim();
  // From a later start: asks the first to come forward. True when it answered.
  bool notifyFirst(int timeoutMilliseconds = 5000) const;

 signals:
  // A later start asked this one to bring its window forward.
  void activationRequested();

 private:
  void answer();

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace tidemark
