// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace tidemark {

class AppModel;

// What the main window shows while a cleanup runs: a spinner and one line,
// a second one while the cleanup waits for another one to finish, and one
// once the program waits for the cleanup to quit.
class CleaningView : public QWidget {
  Q_OBJECT

 public:
  explicit CleaningView(AppModel& model, QWidget* parent = nullptr);

  // Says that the cleanup is being finished and recorded before the program ends.
  void showQuitting();

 private:
  void showWaiting();

  AppModel& model_;
  QLabel* waiting_;
  QLabel* quitting_;
};

}  // namespace tidemark
