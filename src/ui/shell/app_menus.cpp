// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/app_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "model/app_model.h"
#include "ui/kit/command_availability.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Builds the File menu on the window's menu bar and hands its five actions back to the caller.
// Each command is created with an object name, a text and a shortcut, and is connected once all of
// them exist. Scanning and choosing items go straight to the model, closing goes to the window,
// and settings and quitting go through the caller's callbacks. The two model commands are also
// enabled and disabled as the model's own state changes.
QAction* addCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  return action;
}

}  // namespace

AppMenus installMenus(QMainWindow& window, AppModel& model, const ShellActions& actions) {
  QMenu* file = window.menuBar()->addMenu(Tidemark::tr("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  AppMenus menus{};
  menus.scan = addCommand(file, QStringLiteral("scanAction"), Tidemark::tr("Scan"), QKeySequence(Qt::CTRL | Qt::Key_R));
  menus.chooseItems = addCommand(file, QStringLiteral("chooseItemsAction"),
                                 Tidemark::tr("Choose Items to Remove\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addSeparator();
  menus.settings = addCommand(file, QStringLiteral("settingsAction"), Tidemark::tr("Settings\u2026"),
                              QKeySequence(Qt::CTRL | Qt::Key_Comma));
  file->addSeparator();
  menus.closeWindow = addCommand(file, QStringLiteral("closeWindowAction"), Tidemark::tr("Close Window"),
                                 QKeySequence(Qt::CTRL | Qt::Key_W));
  menus.quit = addCommand(file, QStringLiteral("quitAction"), Tidemark::tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Explicit roles let Qt on macOS move these two into the application menu whatever their
  // translated text says.
  menus.settings->setMenuRole(QAction::PreferencesRole);
  menus.quit->setMenuRole(QAction::QuitRole);

  QObject::connect(menus.scan, &QAction::triggered, &model, &AppModel::startScan);
  QObject::connect(menus.chooseItems, &QAction::triggered, &model, &AppModel::chooseItemsToRemove);
  // The callback is copied into the lambda, so the connection does not need `actions`, a mere
  // reference, to outlive this call.
  QObject::connect(menus.settings, &QAction::triggered, &window, [open = actions.openSettings] { open(); });
  QObject::connect(menus.closeWindow, &QAction::triggered, &window, &QWidget::close);
  QObject::connect(menus.quit, &QAction::triggered, &window, [quit = actions.quit] { quit(); });
  enableWhile(menus.scan, model, &AppModel::canScan, &AppModel::canScanChanged);
  enableWhile(menus.chooseItems, model, &AppModel::canAcceptDrop, &AppModel::canAcceptDropChanged);
  return menus;
}

}  // namespace tidemark
