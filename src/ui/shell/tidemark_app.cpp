// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/tidemark_app.h"

#include <QApplication>

#include "model/stored_settings.h"
#include "ui/screens/cleaning/cleaning_view.h"
#include "ui/screens/content_view.h"
#include "ui/shell/desktop_notification.h"
#include "ui/shell/disk_warning_notifier.h"
#include "ui/shell/focus_log.h"
#include "ui/shell/item_chooser.h"
#include "ui/shell/main_window.h"
#include "ui/shell/settings_window.h"
#include "ui/shell/tray/menu_bar_item.h"

namespace tidemark {
namespace {
// The layout chosen in the settings applies from the start after the choice.
AppModelOptions withStoredLayout(AppModelOptions options, const StoredSettings& settings) {
  options.storedLayout = settings.homeLayout();
  return options;
}
}  // namespace

// The model comes first, since the windows, menus, tray item and notifier are all given a
// reference to it; the menus also need the main window, and the notifier the tray item.
TidemarkApp::TidemarkApp(AppModelOptions modelOptions, StoredSettings& settings, bool reduceMotion, QObject* parent)
    : QObject(parent),
      settings_(settings),
      model_(std::make_unique<AppModel>(withStoredLayout(std::move(modelOptions), settings))),
      exit_([] { QCoreApplication::quit(); }) {
  mainWindow_ = std::make_unique<MainWindow>(ScreenContext{*model_, settings_, reduceMotion});
  menus_ = installMenus(*mainWindow_, *model_, actions());
  installItemChooser(*model_, mainWindow_.get());
  menuBarItem_ = std::make_unique<MenuBarItem>(*model_, settings_, actions());
  // Owned by the tray item, so it goes when menuBarItem_ is reset, before the model.
  new DiskWarningNotifier(*model_, *menuBarItem_, &showDesktopNotification, menuBarItem_.get());
  connect(model_.get(), &AppModel::phaseChanged, this, &TidemarkApp::quitWhenIdle);
  logFocusChanges();
}

// Windows go before the model they show.
TidemarkApp::~TidemarkApp() {
  // This window has no parent to delete it. The pointer is null if it was never opened or has been
  // closed and deleted, and deleting null does nothing.
  delete settingsWindow_;
  menuBarItem_.reset();
  mainWindow_.reset();
}

SettingsWindow* TidemarkApp::settingsWindow() const { return settingsWindow_; }

ShellActions TidemarkApp::actions() {
  return {[this] { openMainWindow(); }, [this] { openSettings(); }, [this] { quit(); }};
}

void TidemarkApp::openMainWindow() { mainWindow_->bringForward(); }

void TidemarkApp::openSettings() {
  // Closing deletes the window through WA_DeleteOnClose, which sets the QPointer to null, so the
  // next opening builds a new one.
  if (!settingsWindow_) {
    settingsWindow_ = new SettingsWindow(
        settings_, [this] { openMainWindow(); }, nullptr, model_->layout().texts, model_->layoutChoice());
    settingsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    // trayMissingChanged tells of later changes only, so a new window is given the present state
    // first.
    settingsWindow_->setTrayMissing(menuBarItem_->isTrayMissing());
    connect(menuBarItem_.get(), &MenuBarItem::trayMissingChanged, settingsWindow_, &SettingsWindow::setTrayMissing);
  }
  settingsWindow_->show();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
}

void TidemarkApp::quit() {
  quitPending_ = true;
  // While a cleanup runs the window shows it; the program ends once its
  // report is written.
  if (model_->phase() == AppModel::Phase::cleaning) {
    openMainWindow();
    // The cast gives null when another screen is showing; the quit stays pending all the same.
    if (auto* cleaning = qobject_cast<CleaningView*>(mainWindow_->content()->currentScreen())) cleaning->showQuitting();
    return;
  }
  quitWhenIdle();
}

// Runs from quit and on each phaseChanged. Without a pending quit it does nothing; with one, the
// phase change that leaves cleaning ends the program.
void TidemarkApp::quitWhenIdle() {
  if (!quitPending_ || model_->phase() == AppModel::Phase::cleaning) return;
  exit_();
}

}  // namespace tidemark
