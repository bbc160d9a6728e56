// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "model/app_model.h"
#include "ui/shell/app_menus.h"
#include "ui/shell/shell_actions.h"

namespace tidemark {

class MainWindow;
class MenuBarItem;
class SettingsWindow;
class StoredSettings;

// The program around the one model: the main window with its menus, the
// tray item, the settings window, and quitting. Closing the main window
// leaves the program running; quitting waits for a running cleanup, so its
// report always reaches the history.
class TidemarkApp : public QObject {
  Q_OBJECT

 public:
  TidemarkApp(AppModelOptions modelOptions, StoredSettings& settings, bool reduceMotion, QObject* parent = nullptr);
  ~TidemarkApp() override;

  AppModel& model() { return *model_; }
  MainWindow& mainWindow() { return *mainWindow_; }
  MenuBarItem& menuBarItem() { return *menuBarItem_; }
  const AppMenus& menus() const { return menus_; }
  // Null until first opened.
  SettingsWindow* settingsWindow() const;

  void openMainWindow();
  void openSettings();
  // Ends the program now, or once the running cleanup has been recorded.
  void quit();
  bool isQuitPending() const { return quitPending_; }

  // What ending the program means (tests put their own in).
  void setExit(std::function<void()> exit) { exit_ = std::move(exit); }

 private:
  ShellActions actions();
  void quitWhenIdle();

  StoredSettings& settings_;
  std::unique_ptr<AppModel> model_;
  std::unique_ptr<MainWindow> mainWindow_;
  std::unique_ptr<MenuBarItem> menuBarItem_;
  QPointer<SettingsWindow> settingsWindow_;
  AppMenus menus_{};
  bool quitPending_ = false;
  std::function<void()> exit_;
};

}  // namespace tidemark
