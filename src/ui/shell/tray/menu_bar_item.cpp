// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/tray/menu_bar_item.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStorageInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidgetAction>

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/stored_settings.h"
#include "ui/kit/command_availability.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"
#include "ui/shell/tray/menu_bar_view.h"

namespace tidemark {
namespace {

constexpr int kRetryMilliseconds = 2000;

// Tray panels may be light or dark, so the symbol comes in a colour that
// shows on both: the accent, or orange for the warning.
QIcon trayIconFor(const MenuBarLabel& label) {
  const bool warning = label.symbol != QLatin1String(kDriveSymbol);
  const QColor colour = style::colour(warning ? style::Colour::orange : style::Colour::accent);
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(symbolPixmap(label.symbol, colour, size));
  return icon;
}

}  // namespace

MenuBarItem::MenuBarItem(AppModel& model, StoredSettings& settings, ShellActions actions, QObject* parent)
    : QObject(parent),
      model_(model),
      settings_(settings),
      actions_(std::move(actions)),
      trayAvailable_(&QSystemTrayIcon::isSystemTrayAvailable),
      volumeName_(QStorageInfo(QFile::decodeName(model.home().c_str())).name()),
      retry_(new QTimer(this)) {
  retry_->setInterval(kRetryMilliseconds);
  connect(retry_, &QTimer::timeout, this, &MenuBarItem::follow);
  connect(&settings_, &StoredSettings::showMenuBarIconChanged, this, &MenuBarItem::follow);
  connect(&settings_, &StoredSettings::showFreeSpaceInMenuBarChanged, this, &MenuBarItem::showLabel);
  connect(&model_, &AppModel::diskChanged, this, &MenuBarItem::showLabel);
  // Deferred, so tests and the program can set up the tray check first.
  QTimer::singleShot(0, this, &MenuBarItem::follow);
}

MenuBarItem::~MenuBarItem() {
  delete panel_;
  delete contextMenu_;
}

MenuBarLabel MenuBarItem::label() const { return makeMenuBarLabel(model_.disk(), settings_.showFreeSpaceInMenuBar()); }

void MenuBarItem::follow() {
  const bool wanted = settings_.showMenuBarIcon();
  if (!wanted) {
    retry_->stop();
    setTrayMissing(false);
    if (panel_) panel_->close();
    delete icon_;
    icon_ = nullptr;
    return;
  }
  if (icon_) return;
  if (!trayAvailable_()) {
    retry_->start();
    setTrayMissing(true);
    return;
  }
  retry_->stop();
  setTrayMissing(false);
  makeIcon();
}

void MenuBarItem::setTrayMissing(bool missing) {
  if (trayMissing_ == missing) return;
  trayMissing_ = missing;
  emit trayMissingChanged(missing);
}

void MenuBarItem::makeIcon() {
  icon_ = new QSystemTrayIcon(this);
  icon_->setObjectName(QStringLiteral("menuBarItem"));
  if (!contextMenu_) contextMenu_ = makeContextMenu();
  icon_->setContextMenu(contextMenu_);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A double click also sends a single one on some desktops.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick) showPanel();
  });
  showLabel();
  icon_->show();
}

void MenuBarItem::showLabel() {
  if (!icon_) return;
  const MenuBarLabel now = label();
  icon_->setIcon(trayIconFor(now));
  icon_->setToolTip(menuBarToolTip(now, volumeName_));
}

QMenu* MenuBarItem::makeContextMenu() {
  auto* menu = new QMenu;
  menu->setObjectName(QStringLiteral("menuBarContextMenu"));
  QAction* scan = menu->addAction(Tidemark::tr("Scan Now"), this, [this] {
    actions_.openMainWindow();
    model_.startScan();
  });
  enableWhile(scan, model_, &AppModel::canScan, &AppModel::canScanChanged);
  menu->addAction(Tidemark::tr("Open %1").arg(appDisplayName()), this, [this] { actions_.openMainWindow(); });
  menu->addAction(Tidemark::tr("Settings\u2026"), this, [this] { actions_.openSettings(); });
  menu->addSeparator();
  menu->addAction(Tidemark::tr("Quit %1").arg(appDisplayName()), this, [this] { actions_.quit(); });
  return menu;
}

// A menu keeps the size its items had when it was first laid out; the panel
// is told that its one item changed whenever the view's content does, and
// before each opening, so it is always as large as what it holds.
void MenuBarItem::fitPanel() {
  if (!panel_ || panel_->actions().isEmpty()) return;
  QAction* item = panel_->actions().constFirst();
  item->setData(item->data().toInt() + 1);
}

bool MenuBarItem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && panel_ && watched->parent() == panel_) fitPanel();
  return QObject::eventFilter(watched, event);
}

void MenuBarItem::showPanel() {
  if (panel_ && panel_->isVisible()) {
    panel_->close();
    return;
  }
  if (!panel_) {
    panel_ = new QMenu;
    panel_->setObjectName(QStringLiteral("menuBarPanel"));
    auto* view = new MenuBarView(model_, actions_, panel_);
    auto* action = new QWidgetAction(panel_);
    action->setDefaultWidget(view);
    panel_->addAction(action);
    connect(view, &MenuBarView::commandChosen, panel_, &QMenu::close);
    view->installEventFilter(this);
  }
  fitPanel();
  // Trays often hide where the icon is; then the panel opens at the pointer.
  const QRect iconArea = icon_ ? icon_->geometry() : QRect();
  const QPoint at = iconArea.isValid() ? iconArea.bottomLeft() : QCursor::pos();
  panel_->popup(at);
}

}  // namespace tidemark
