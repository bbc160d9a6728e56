// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "platform/fs/disk_space.h"
#include "rules/cleanup_report.h"

class QLabel;
class QMessageBox;
class QPushButton;

namespace tidemark {

class AppModel;
class FailureList;
class FollowUpView;

// What a cleanup did: the outcome, the space freed or waiting in the Trash,
// what could not be removed and why, and the follow-ups "Undo" and "Remove
// from Trash Now". Follows the model's last report as the follow-ups finish.
class SummaryView : public QWidget {
  Q_OBJECT

 public:
  explicit SummaryView(AppModel& model, QWidget* parent = nullptr);

  // Shows a report (nothing when absent) and the disk's free space (the line
  // is left out when unknown); the follow-ups are offered but disabled while
  // one runs. The model's changes arrive here.
  void present(const std::optional<CleanupReport>& report, const std::optional<DiskSpace>& disk,
               bool followUpRunning = false);

 private:
  void build();
  void showFromModel();
  void showTitle(const CleanupReport& report);
  // What the last Undo or Remove from Trash Now did, when it left something,
  // and the button that tries it again.
  void showFollowUp(bool inTrash);
  // The apps uninstalled apart from the Trash, which Undo cannot bring back.
  void showUninstalls(bool restored);
  void askToRemoveFromTrash();

  AppModel& model_;
  QWidget* content_ = nullptr;
  QLabel* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* freed_ = nullptr;
  QLabel* trashSentence_ = nullptr;
  QLabel* uninstalled_ = nullptr;
  FailureList* failures_ = nullptr;
  FollowUpView* followUp_ = nullptr;
  QWidget* availableRow_ = nullptr;
  QLabel* available_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* removeFromTrash_ = nullptr;
  QPushButton* done_ = nullptr;
  QPointer<QMessageBox> confirmation_;
  // The button whose follow-up runs: it has the focus again when it is
  // offered once more (Try Again), as disabling it gave the focus away.
  QPointer<QPushButton> focusBack_;
};

}  // namespace tidemark
