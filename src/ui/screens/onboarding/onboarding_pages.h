// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "rules/home_layout.h"

class QLabel;
class QPushButton;

namespace tidemark {

class AppModel;

// The guide's first page: the cleaning robot, what the program does, Continue.
class WelcomePage : public QWidget {
  Q_OBJECT

 public:
  WelcomePage(const PlatformTexts& texts, bool reduceMotion, QWidget* parent = nullptr);
  QPushButton* defaultButton() const { return continue_; }

 signals:
  void continued();

 private:
  QPushButton* continue_;
};

// The guide's second page: how to grant Full Disk Access, following the
// model's access flag as it changes.
class AccessPage : public QWidget {
  Q_OBJECT

 public:
  AccessPage(AppModel& model, QWidget* parent = nullptr);
  QPushButton* defaultButton() const { return finish_; }

 signals:
  void finished();

 private:
  QWidget* makeSteps();
  QWidget* makeGranted();
  QWidget* makeButtons();
  void showAccess();

  AppModel& model_;
  QLabel* shield_;
  QWidget* steps_;
  QWidget* granted_;
  QPushButton* openSettings_ = nullptr;
  QPushButton* finish_ = nullptr;
};

}  // namespace tidemark
