// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/content_view.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QVBoxLayout>

#include "model/stored_settings.h"
#include "ui/kit/default_action.h"
#include "ui/kit/fading_picture.h"
#include "ui/screens/drop_review/drop_overlay.h"

namespace tidemark {
namespace {
// Swaps full-size screens in one layout slot and keeps a drop overlay, a spinner and a modal
// review sheet in step with the model. Signals from the model and the settings lead into route,
// updateOverlay and followDropReview, which read the current state afresh instead of taking it
// from the signal. Drag events change one flag, isDropTargeted_, which updateOverlay combines with
// the model's rules, while a permitted drop goes to the model as paths. The model's answer comes
// back through the same signals.
constexpr int kFadeMilliseconds = 200;
constexpr QSize kMinimumSize{680, 600};
}  // namespace

ContentView::ContentView(ScreenContext context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      layout_(new QVBoxLayout(this)),
      fade_(new FadingPicture(kFadeMilliseconds, this)),
      overlay_(new DropOverlay(this)),
      spinner_(new InspectionSpinner(this)) {
  setObjectName(QStringLiteral("contentView"));
  setAcceptDrops(true);
  layout_->setContentsMargins(0, 0, 0, 0);
  AppModel& model = context_.model;
  connect(&model, &AppModel::phaseChanged, this, &ContentView::route);
  connect(&context_.settings, &StoredSettings::hasCompletedOnboardingChanged, this, &ContentView::route);
  connect(&context_.settings, &StoredSettings::hasCompletedOnboardingChanged, this, &ContentView::updateOverlay);
  connect(&model, &AppModel::canAcceptDropChanged, this, &ContentView::updateOverlay);
  connect(&model, &AppModel::isInspectingDropChanged, this, &ContentView::updateOverlay);
  connect(&model, &AppModel::dropReviewChanged, this, &ContentView::followDropReview);
  // Coming back to the program is when a permission granted meanwhile shows.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [&model](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) model.applicationBecameActive();
  });
  // The signals report changes only, so the state that already holds at construction has to be
  // applied by hand once.
  route();
  updateOverlay();
  followDropReview();
}

void ContentView::route() {
  const bool onboarding = !context_.settings.hasCompletedOnboarding();
  const AppModel::Phase phase = context_.model.phase();
  // While onboarding is shown the phase doesn't matter, so a phase change then leaves the guide in
  // place with its progress. Without this test each signal would rebuild the screen.
  if (screen_ && onboarding == onboardingShown_ && (onboarding || phase == shownPhase_)) return;
  // Only a change from one phase screen to another fades; the first screen and the step into or
  // out of onboarding appear at once.
  const bool fade = screen_ && !onboarding && !onboardingShown_ && !context_.reduceMotion;
  onboardingShown_ = onboarding;
  shownPhase_ = phase;
  showScreen(onboarding ? makeOnboardingScreen(context_) : makePhaseScreen(phase, context_), fade);
}

void ContentView::showScreen(QWidget* screen, bool fade) {
  if (screen_) {
    // The old screen's picture fades out under the new one; it takes no
    // input, so the new screen answers at once.
    if (fade && isVisible()) {
      // Raised above the old screen first, then put back beneath the overlay, so a drag in
      // progress stays visible over the fade.
      fade_->raise();
      fade_->stackUnder(overlay_);
      fade_->fadeOut(screen_);
    }
    layout_->removeWidget(screen_);
    // Deleted later rather than here, because the change may have been set off from one of the old
    // screen's own handlers.
    screen_->deleteLater();
  }
  screen_ = screen;
  layout_->addWidget(screen);
  screen->show();
  focusScreen(screen);
  // A widget newly added as a child lies on top of its siblings, so both layers must be lifted
  // above it again.
  overlay_->raise();
  spinner_->raise();
}

QSize ContentView::minimumSizeHint() const {
  // A screen asking for 500 by 700 gives 680 by 700; with room for only 1000 by 650 the result is
  // 680 by 650.
  const QSize least = screen_ ? screen_->minimumSizeHint().expandedTo(kMinimumSize) : kMinimumSize;
  return least.boundedTo(room_);
}

QSize ContentView::sizeHint() const {
  if (!screen_) return minimumSizeHint();
  QSize wanted = screen_->sizeHint().expandedTo(kMinimumSize);
  // Wrapped text can need more height at the final width than the plain hint says, so the larger
  // of the two counts.
  if (screen_->hasHeightForWidth()) wanted.setHeight(qMax(wanted.height(), screen_->heightForWidth(wanted.width())));
  return wanted.boundedTo(room_).expandedTo(minimumSizeHint());
}

void ContentView::setRoom(QSize room) {
  if (room == room_) return;
  room_ = room;
  updateGeometry();
}

// Drops.

std::vector<std::filesystem::path> ContentView::localFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.emplace_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

bool ContentView::dropsAllowed() const {
  return context_.settings.hasCompletedOnboarding() && context_.model.canAcceptDrop();
}

// Any drag of local files is followed (so the overlay can come and go as
// the rules change under it); only an allowed one may be dropped.
void ContentView::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends no move, leave or drop events for a drag refused here, so the flag is set only when
  // an end to the drag will be reported.
  if (localFiles(event->mimeData()).empty()) return event->ignore();
  event->accept();
  setDropTargeted(true);
}

void ContentView::dragMoveEvent(QDragMoveEvent* event) {
  if (dropsAllowed()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ContentView::dragLeaveEvent(QDragLeaveEvent* event) {
  setDropTargeted(false);
  QWidget::dragLeaveEvent(event);
}

void ContentView::dropEvent(QDropEvent* event) {
  // A drop ends the drag without a leave event, so the flag is cleared here, before the early
  // return for a refused drop.
  setDropTargeted(false);
  if (!dropsAllowed()) return event->ignore();
  event->acceptProposedAction();
  context_.model.handleDrop(localFiles(event->mimeData()));
}

void ContentView::setDropTargeted(bool on) {
  if (isDropTargeted_ == on) return;
  isDropTargeted_ = on;
  updateOverlay();
}

void ContentView::updateOverlay() {
  const bool overlay = isDropTargeted_ && dropsAllowed();
  overlay_->setVisible(overlay);
  spinner_->setVisible(!overlay && context_.model.isInspectingDrop());
}

void ContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Overlay and spinner are not in the layout, so their place has to be set again at each resize.
  overlay_->setGeometry(rect());
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

// The review sheet is there exactly while the model holds a review.

void ContentView::followDropReview() {
  // A review may replace another, so the old sheet goes before the model is asked for the current
  // one.
  closeSheet();
  const auto& review = context_.model.dropReview();
  if (!review) return;
  sheet_ = makeDropReviewSheet(*review, context_, this);
  sheet_->setWindowModality(Qt::WindowModal);
  sheet_->setAttribute(Qt::WA_DeleteOnClose);
  // Closed by Escape or the window manager: the review is dismissed.
  connect(sheet_, &QDialog::finished, this, [this] {
    // Cleared before the dismissal, so that a followDropReview set off by it finds no sheet to
    // close again.
    sheet_ = nullptr;
    if (context_.model.dropReview()) context_.model.dismissDropReview();
  });
  sheet_->open();
}

void ContentView::closeSheet() {
  if (!sheet_) return;
  QDialog* sheet = sheet_;
  // Forgotten and disconnected before closing: otherwise the finished handler would run and
  // dismiss the review the model holds by now, which may be the next one.
  sheet_ = nullptr;
  sheet->disconnect(this);
  sheet->close();
}

}  // namespace tidemark
