// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;
class QPushButton;

namespace tidemark {

class AppModel;
class IconLabel;
class UnreadableFoldersDialog;

// The results screen's word on the folders the scan could not read: how
// many ("3 folders could not be read."), and behind "Show" the list of
// them. Hidden while there are none.
class UnreadableFoldersNote : public QWidget {
  Q_OBJECT

 public:
  explicit UnreadableFoldersNote(AppModel& model, QWidget* parent = nullptr);

  // The open list, when shown.
  UnreadableFoldersDialog* dialog() const;
  void showList();

 private:
  void refresh();

  AppModel& model_;
  IconLabel* text_;
  QPushButton* show_;
  QPointer<QDialog> dialog_;
};

}  // namespace tidemark
