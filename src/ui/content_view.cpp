/*
 * Keeps one screen in the layout and swaps it when the model's phase or the onboarding setting
 * changes. Both signals lead to route, which decides whether a new screen is needed and whether it
 * may fade; show then replaces the old one, and fadeOut covers the change with a picture of it.
 * The constructor calls route once, so there is a screen from the start.
 */
#include "ui/content_view.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "model/stored_settings.h"

namespace tidemark {
namespace {
constexpr int kFadeMilliseconds = 200;
constexpr QSize kMinimumSize{680, 600};
}

ContentView::ContentView(ScreenContext context, QWidget* parent)
    : QWidget(parent), context_(context), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("contentView"));
  layout_->setContentsMargins(0, 0, 0, 0);
  connect(&context_.model, &AppModel::phaseChanged, this, &ContentView::route);
  connect(&context_.settings, &StoredSettings::hasCompletedOnboardingChanged, this, &ContentView::route);
  route();
}

void ContentView::route() {
  const bool onboarding = !context_.settings.hasCompletedOnboarding();
  const AppModel::Phase phase = context_.model.phase();
  // While onboarding is on show, phase changes are ignored; when it ends the flag differs, so the
  // screen for the current phase is built.
  if (screen_ && onboarding == onboardingShown_ && (onboarding || phase == shownPhase_)) return;
  const bool fade = screen_ && !onboarding && !onboardingShown_ && !context_.reduceMotion;
  onboardingShown_ = onboarding;
  shownPhase_ = phase;
  show(onboarding ? makeOnboardingScreen(context_) : makePhaseScreen(phase, context_), fade);
}

void ContentView::show(QWidget* screen, bool fade) {
  if (screen_) {
    if (fade && isVisible()) fadeOut(screen_->grab());
    layout_->removeWidget(screen_);
    // Deletion waits for the event loop, as the signal behind this swap may come from the old
    // screen itself.
    screen_->deleteLater();
  }
  screen_ = screen;
  layout_->addWidget(screen);
  screen->show();
  screen->setFocus();
}

// The old screen's picture fades out on top of the new one; it takes no
// input, so the new screen answers at once.
void ContentView::fadeOut(const QPixmap& picture) {
  auto* ghost = new QLabel(this);
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost->setPixmap(picture);
  ghost->setGeometry(rect());
  auto* effect = new QGraphicsOpacityEffect(ghost);
  ghost->setGraphicsEffect(effect);
  ghost->show();
  ghost->raise();
  // Effect and animation belong to the label, so deleting it at the end removes all three.
  auto* animation = new QPropertyAnimation(effect, "opacity", ghost);
  animation->setDuration(kFadeMilliseconds);
  animation->setStartValue(1.0);
  animation->setEndValue(0.0);
  connect(animation, &QPropertyAnimation::finished, ghost, &QObject::deleteLater);
  animation->start();
}

QSize ContentView::minimumSizeHint() const {
  if (!screen_) return kMinimumSize;
  // A screen asking for 500 by 700 gives 680 by 700; if its texts need 760 at width 680, the
  // result is 680 by 760.
  const QSize least = screen_->minimumSizeHint().expandedTo(kMinimumSize);
  // Wrapped texts are tallest at the narrowest width.
  const int height = screen_->hasHeightForWidth() ? screen_->heightForWidth(least.width()) : least.height();
  return {least.width(), qMax(least.height(), height)};
}

}  // namespace tidemark
