// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/process/running_apps.h"
#include "removal/drop_review.h"

class QLabel;
class QListView;
class QMessageBox;
class QPushButton;

namespace tidemark {

class AppModel;
class DropReviewRows;

// The sheet that reviews dropped or chosen items: a section per app with
// what it left behind, one for loose items, one for what cannot be removed.
// The ticks are the sheet's own, starting with what the review preselects;
// nothing is removed before "Move … to Trash", and running apps among the
// ticked ones are quit first, once the user agrees.
class DropReviewView : public QDialog {
  Q_OBJECT

 public:
  using Revealer = std::function<void(const std::filesystem::path&)>;

  static constexpr QSize kSize{640, 580};

  DropReviewView(AppModel& model, DropReview review, QWidget* parent = nullptr);

  DropReviewRows* rows() const { return rows_; }
  QListView* list() const { return list_; }
  // The question to quit running apps, while it is shown.
  QMessageBox* quitQuestion() const { return quitQuestion_; }
  // How an item is shown in the file manager (the desktop's by default).
  void setRevealer(Revealer reveal) { reveal_ = std::move(reveal); }

 private:
  QWidget* makeHeader();
  QWidget* makeList();
  QWidget* makeFooter();
  void updateMoveButton();
  void confirm();
  void askToQuit();
  void quitThenConfirm();
  void finish();

  AppModel& model_;
  Revealer reveal_;
  DropReviewRows* rows_;
  QListView* list_ = nullptr;
  QPushButton* move_ = nullptr;
  std::vector<RunningApp> appsToQuit_;
  QPointer<QMessageBox> quitQuestion_;
  bool quitting_ = false;
};

}  // namespace tidemark
