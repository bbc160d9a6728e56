// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "ui/screens/home/home_panel.h"

class QMessageBox;
class QPushButton;

namespace tidemark {

class AppModel;

// Space that earlier cleanups still hold in the Trash, and the permanent
// removal of exactly those items after a confirmation.
class TrashReminderBanner : public HomePanel {
  Q_OBJECT

 public:
  explicit TrashReminderBanner(AppModel& model, QWidget* parent = nullptr);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void showTotal();
  void showFollowUp();
  void confirm();

  AppModel& model_;
  QPushButton* removeButton_;
  QPointer<QMessageBox> confirmation_;
  // Disabling the button while its removal runs gave the focus away: it
  // takes it back afterwards.
  bool focusBack_ = false;
};

}  // namespace tidemark
