// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/shell/shell_actions.h"
#include "ui/shell/tray/menu_bar_label.h"

class QSystemTrayIcon;
class QTimer;

namespace tidemark {

class AppModel;
class StoredSettings;

// The tray item, there while the user wants it: the drive symbol (a warning
// when the disk is almost full) with the free space in its tooltip; a click
// opens the panel, and its context menu holds the same commands for trays
// that only offer menus. Without a tray host yet it tries again now and then.
class MenuBarItem : public QObject {
  Q_OBJECT

 public:
  MenuBarItem(AppModel& model, StoredSettings& settings, ShellActions actions, QObject* parent = nullptr);
  ~MenuBarItem() override;

  // The icon while it is in the tray; null otherwise.
  QSystemTrayIcon* trayIcon() const { return icon_; }
  MenuBarLabel label() const;
  // Opens the panel under the icon (or the pointer when the tray hides where it is).
  void showPanel();
  QMenu* panel() const { return panel_; }

  // The icon is wanted but the desktop offers no tray (stock GNOME): the
  // program then lives in its window alone.
  bool isTrayMissing() const { return trayMissing_; }

  // Tests stand in for the desktop's tray host.
  void setTrayAvailable(std::function<bool()> available) { trayAvailable_ = std::move(available); }

 signals:
  void trayMissingChanged(bool missing);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  void setTrayMissing(bool missing);
  void fitPanel();
  void makeIcon();
  void showLabel();
  QMenu* makeContextMenu();

  AppModel& model_;
  StoredSettings& settings_;
  ShellActions actions_;
  std::function<bool()> trayAvailable_;
  QString volumeName_;
  bool trayMissing_ = false;
  QSystemTrayIcon* icon_ = nullptr;
  QPointer<QMenu> panel_;
  QMenu* contextMenu_ = nullptr;
  QTimer* retry_;
};

}  // namespace tidemark
