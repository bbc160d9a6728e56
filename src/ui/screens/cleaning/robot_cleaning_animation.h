// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "ui/screens/cleaning/robot_cleaning_frame.h"

class QTimer;

namespace tidemark {

// The decorative cleaning robot. Redraws at the display's rate while shown and
// not at all while hidden; with reduced motion it shows the finished floor and
// nothing moves. A click on the floor starts the cleaning again. It says
// nothing to assistive technology.
class RobotCleaningAnimation : public QWidget {
  Q_OBJECT

 public:
  explicit RobotCleaningAnimation(bool reduceMotion, QWidget* parent = nullptr);

  // A 210 square frame, with room below it for the floor's shadow.
  QSize sizeHint() const override { return {210, 210 + RobotCleaningFrame::kShadowBelow}; }
  // Seconds of cleaning the next frame shows.
  double elapsed() const;
  bool isAnimating() const;
  // Starts the cleaning from the beginning.
  void restart();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The robot's frame: the view but the room left for the shadow.
  QSizeF frameSize() const;
  void followDisplayRate();

  bool reduceMotion_;
  QElapsedTimer clock_;
  QTimer* frames_;
};

}  // namespace tidemark
