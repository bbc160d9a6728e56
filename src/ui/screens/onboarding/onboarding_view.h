// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace tidemark {

class AppModel;
class StoredSettings;

// The two-step welcome guide: what the program does, then how to grant Full
// Disk Access. Return presses the page's main button; a new request for the
// guide goes back to the first page and starts the robot afresh.
class OnboardingView : public QWidget {
  Q_OBJECT

 public:
  OnboardingView(AppModel& model, StoredSettings& settings, bool reduceMotion, std::function<void()> onFinish,
                 QWidget* parent = nullptr);

  // 0: the welcome page, 1: the access page.
  int step() const { return step_; }
  void setStep(int step);

 private:
  AppModel& model_;
  bool reduceMotion_;
  std::function<void()> onFinish_;
  int step_ = -1;
  QVBoxLayout* column_;
  QPointer<QWidget> page_;
  QPointer<QPushButton> defaultButton_;
};

}  // namespace tidemark
