// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/cleaning/robot_cleaning_animation.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "ui/kit/style.h"
#include "ui/screens/cleaning/robot_cleaning_frame.h"

namespace tidemark {
namespace {

// Plays the robot's cleaning as a widget: while it is shown, a timer asks for repaints, and each
// paint draws the moment read from a running clock, so a late tick skips ahead instead of slowing
// the motion. Hiding stops the timer but not the clock, so the cleaning moves on unseen. With
// reduced motion the timer is never started and the time is held at the finished moment.
constexpr double kFallbackRate = 60;

// Decoration only: assistive technology is told the robot is not there.
class HiddenAccessible : public QAccessibleWidget {
 public:
  explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    s.focusable = false;
    return s;
  }
};

QAccessibleInterface* hiddenRobot(const QString& key, QObject* object) {
  // Qt offers every factory the class names of objects it needs an interface for; null leaves the
  // other classes to their usual ones.
  if (key != QLatin1String(RobotCleaningAnimation::staticMetaObject.className())) return nullptr;
  return new HiddenAccessible(static_cast<QWidget*>(object));
}

void installHiddenRobot() {
  // The static's initialiser runs once per process, so further robots don't install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(hiddenRobot);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace

RobotCleaningAnimation::RobotCleaningAnimation(bool reduceMotion, QWidget* parent)
    : QWidget(parent), reduceMotion_(reduceMotion), frames_(new QTimer(this)) {
  installHiddenRobot();
  setObjectName(QStringLiteral("robotCleaningAnimation"));
  setFocusPolicy(Qt::NoFocus);
  frames_->setTimerType(Qt::PreciseTimer);
  connect(frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  clock_.start();
}

double RobotCleaningAnimation::elapsed() const {
  if (reduceMotion_) return RobotCleaningFrame::kDuration;
  return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

bool RobotCleaningAnimation::isAnimating() const { return frames_->isActive(); }

void RobotCleaningAnimation::restart() {
  clock_.restart();
  update();
}

void RobotCleaningAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  RobotCleaningFrame{elapsed(), style::colour(style::Colour::accent, palette())}.paint(painter, frameSize());
}

QSizeF RobotCleaningAnimation::frameSize() const {
  // At the size hint of 210 × 224 this gives a 210 square; a widget lower than the shadow strip
  // gets height 0, not a negative one.
  return {static_cast<qreal>(width()), static_cast<qreal>(std::max(0, height() - RobotCleaningFrame::kShadowBelow))};
}

// Only the floor, the circle inscribed in the frame, answers a click.
void RobotCleaningAnimation::mouseReleaseEvent(QMouseEvent* event) {
  const QSizeF frame = frameSize();
  const QPointF offset = event->position() - QPointF(frame.width() / 2, frame.height() / 2);
  // In a 210 square the radius is 105: a click in the corner, about 148 from the centre, goes on
  // to the base class.
  if (event->button() == Qt::LeftButton &&
      std::hypot(offset.x(), offset.y()) <= std::min(frame.width(), frame.height()) / 2.0) {
    restart();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void RobotCleaningAnimation::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (reduceMotion_) return;
  // Read again on each show, as the window may have moved to another display meanwhile.
  followDisplayRate();
  frames_->start();
}

void RobotCleaningAnimation::hideEvent(QHideEvent* event) {
  frames_->stop();
  QWidget::hideEvent(event);
}

void RobotCleaningAnimation::followDisplayRate() {
  const QScreen* display = screen();
  double rate = display ? display->refreshRate() : kFallbackRate;
  // Written as a negation so that NaN falls back too. 60 Hz gives 17 ms between frames, 144 Hz
  // gives 7 ms.
  if (!(rate >= 24 && rate <= 240)) rate = kFallbackRate;
  frames_->setInterval(static_cast<int>(std::lround(1000 / rate)));
}

}  // namespace tidemark
