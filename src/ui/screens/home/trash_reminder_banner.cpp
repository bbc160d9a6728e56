// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/home/trash_reminder_banner.h"

#include <QMessageBox>
#include <QPushButton>

#include "model/app_model.h"
#include "model/category_text.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {
constexpr double kFillOpacity = 0.1;

QPushButton* makeRemoveButton() {
  auto* button = new QPushButton(Tidemark::tr("Remove from Trash"));
  button->setObjectName(QStringLiteral("removeFromTrashButton"));
  style::makeProminent(button);
  return button;
}
}  // namespace

TrashReminderBanner::TrashReminderBanner(AppModel& model, QWidget* parent)
    : HomePanel({QStringLiteral("trash"), style::Colour::accent, Surface::filled, kFillOpacity}, QString(),
                Tidemark::tr("Files cleaned up earlier still take up space until they are removed from the Trash."),
                makeRemoveButton(), parent),
      model_(model),
      removeButton_(static_cast<QPushButton*>(button())) {
  setObjectName(QStringLiteral("trashReminderBanner"));
  showTotal();
  connect(&model_, &AppModel::itemsStillInTrashChanged, this, &TrashReminderBanner::showTotal);
  connect(removeButton_, &QPushButton::clicked, this, &TrashReminderBanner::confirm);
  // An Undo or another removal from the Trash may be busy with the same copies.
  showFollowUp();
  connect(&model_, &AppModel::isFollowUpRunningChanged, this, &TrashReminderBanner::showFollowUp);
}

void TrashReminderBanner::showFollowUp() {
  const bool running = model_.isFollowUpRunning();
  removeButton_->setEnabled(!running);
  if (running || !focusBack_) return;
  focusBack_ = false;
  if (isVisible()) removeButton_->setFocus();
}

void TrashReminderBanner::showTotal() {
  setTitle(Tidemark::tr("%1 is waiting in the Trash").arg(byteCountText(model_.bytesStillInTrash())));
}

void TrashReminderBanner::confirm() {
  if (confirmation_) return;
  // The model removes the list as it is when the user confirms, and only
  // those items; it refreshes afterwards, which hides this banner once none
  // of them is left.
  confirmation_ =
      askToConfirm(this, Tidemark::tr("Delete these items permanently?"),
                   Tidemark::tr("Only files that %1 moved to the Trash are removed. Other files in the Trash stay. "
                                "This can't be undone.")
                       .arg(appDisplayName()),
                   Tidemark::tr("Delete Permanently"), ConfirmationKind::destructive, [this] {
                     focusBack_ = true;
                     model_.removeItemsStillInTrash();
                   });
}

// The question goes with the banner.
void TrashReminderBanner::hideEvent(QHideEvent* event) {
  if (confirmation_) confirmation_->close();
  HomePanel::hideEvent(event);
}

}  // namespace tidemark
