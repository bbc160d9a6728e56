// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tidemark {

class AppModel;
class DiskRingView;
class FollowUpView;
class HomePanel;
class LayoutNoteBanner;
class StoredSettings;
class TrashReminderBanner;

// What the window shows between scans: how full the disk is, the scan
// button, and the panels for the Trash, dropped items and missing access.
class HomeView : public QWidget {
  Q_OBJECT

 public:
  // With reduced motion the ring jumps to new figures instead of easing.
  // With the settings, a home that looks like a macOS home is mentioned with
  // the choice of layout.
  HomeView(AppModel& model, bool reduceMotion, StoredSettings* settings = nullptr, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showDisk();
  void showPanel(QWidget* panel, bool shown);
  void showTrashReminder();
  void showLayoutNote();
  // What the reminder's last removal from the Trash did.
  void showTrashRemoval();
  void showAccess();

  AppModel& model_;
  DiskRingView* ring_;
  QLabel* usage_;
  QPushButton* scan_;
  FollowUpView* trashRemoval_;
  TrashReminderBanner* trashReminder_;
  HomePanel* limitedMode_;
  LayoutNoteBanner* layoutNote_ = nullptr;
};

}  // namespace tidemark
