// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/shell/shell_actions.h"

class QLabel;

namespace tidemark {

class AppModel;
class ButtonRing;
class DiskRingView;
class IconLabel;

// The tray item's panel: how full the disk is, what waits in the Trash, and
// the program's few commands.
class MenuBarView : public QWidget {
  Q_OBJECT

 public:
  MenuBarView(AppModel& model, ShellActions actions, QWidget* parent = nullptr);

 signals:
  // One of the commands was clicked; the panel's holder closes it.
  void commandChosen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showFigures();

  AppModel& model_;
  ShellActions actions_;
  DiskRingView* ring_;
  QLabel* available_;
  QLabel* used_;
  IconLabel* trashLine_;
  IconLabel* warningLine_;
  ButtonRing* keys_;
};

}  // namespace tidemark
