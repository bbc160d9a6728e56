// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tidemark {

class AppModel;
class MenuBarItem;

// Where the desktop offers no tray for the warning symbol, an almost full
// disk is told once with a desktop notification; once more only after the
// disk has had room again.
class DiskWarningNotifier : public QObject {
  Q_OBJECT

 public:
  using Notify = std::function<void(const QString& title, const QString& body)>;

  DiskWarningNotifier(AppModel& model, MenuBarItem& item, Notify notify, QObject* parent = nullptr);

 private:
  void check();

  AppModel& model_;
  MenuBarItem& item_;
  Notify notify_;
  bool warned_ = false;
};

}  // namespace tidemark
