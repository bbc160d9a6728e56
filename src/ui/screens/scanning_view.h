// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPropertyAnimation;

namespace tidemark {

class AppModel;

// Shown while a scan runs: a pulsing magnifying glass, the progress, the
// category being scanned and a way to cancel (also Escape).
class ScanningView : public QWidget {
  Q_OBJECT

 public:
  explicit ScanningView(AppModel& model, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* makeGlass();
  void showProgress();

  AppModel& model_;
  QProgressBar* progress_;
  QLabel* category_;
  QPropertyAnimation* pulse_ = nullptr;
};

}  // namespace tidemark
