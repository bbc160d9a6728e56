#pragma once

#include <QElapsedTimer>
#include <QWidget>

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

  QSize sizeHint() const override { return {210, 210}; }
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
  void followDisplayRate();

  bool reduceMotion_;
  QElapsedTimer clock_;
  QTimer* frames_;
};

}  // namespace tidemark
