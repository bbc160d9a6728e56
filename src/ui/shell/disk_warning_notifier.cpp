// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/disk_warning_notifier.h"

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/disk_usage.h"
#include "ui/kit/ui_text.h"
#include "ui/shell/tray/menu_bar_item.h"

namespace tidemark {

// Turns the model's disk figures and the tray's absence into one notification per spell of low
// space. Both signals lead to check(), which also runs once here, so a disk that is already almost
// full needs no change to be noticed.
DiskWarningNotifier::DiskWarningNotifier(AppModel& model, MenuBarItem& item, Notify notify, QObject* parent)
    : QObject(parent), model_(model), item_(item), notify_(std::move(notify)) {
  connect(&model_, &AppModel::diskChanged, this, &DiskWarningNotifier::check);
  connect(&item_, &MenuBarItem::trayMissingChanged, this, &DiskWarningNotifier::check);
  check();
}

void DiskWarningNotifier::check() {
  const auto& disk = model_.disk();
  if (!isAlmostFull(disk)) {
    warned_ = false;
    return;
  }
  // With a tray present warned_ stays false, so losing the tray later still brings the message.
  if (warned_ || !item_.isTrayMissing()) return;
  warned_ = true;
  notify_(
      Tidemark::tr("Your disk is almost full."),
      Tidemark::tr("%1 available. Open %2 to free up space.").arg(byteCountText(disk->available), appDisplayName()));
}

}  // namespace tidemark
