// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/onboarding/onboarding_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/app_model.h"
#include "model/stored_settings.h"
#include "ui/kit/default_action.h"
#include "ui/kit/scrolling_middle.h"
#include "ui/screens/onboarding/onboarding_pages.h"

namespace tidemark {
namespace {

constexpr int kMargin = 40;
constexpr int kMaximumWidth = 580;

}  // namespace

OnboardingView::OnboardingView(AppModel& model, StoredSettings& settings, bool reduceMotion,
                               std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent), model_(model), reduceMotion_(reduceMotion), onFinish_(std::move(onFinish)) {
  setObjectName(QStringLiteral("onboardingView"));
  // The page sits in a column at most 580 wide, centred in the window.
  // The page scrolls on a screen too short for it.
  auto* page = new QWidget(this);
  auto* scroller = new QVBoxLayout(this);
  scroller->setContentsMargins(0, 0, 0, 0);
  scroller->addWidget(new ScrollingMiddle(page, this));
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  auto* holder = new QWidget(page);
  holder->setMaximumWidth(kMaximumWidth);
  column_ = new QVBoxLayout(holder);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(24);
  column_->addStretch();
  column_->addStretch();
  outer->addStretch();
  outer->addWidget(holder, 1);
  outer->addStretch();

  routeReturn(this, [this] { return static_cast<QAbstractButton*>(defaultButton_.data()); });
  connect(&settings, &StoredSettings::welcomeGuideRequestedAtChanged, this, [this] { setStep(0); });
  setStep(0);
}

// Each page is built afresh, so a new request also brings a new robot.
void OnboardingView::setStep(int step) {
  step_ = step;
  if (page_) {
    column_->removeWidget(page_);
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
  }
  QWidget* holder = column_->parentWidget();
  if (step == 0) {
    auto* welcome = new WelcomePage(model_.layout().texts, reduceMotion_, holder);
    // Where no permission is asked for, there is no access page to show.
    connect(welcome, &WelcomePage::continued, this, [this] {
      if (model_.layout().asksFullDiskAccess) {
        setStep(1);
      } else if (onFinish_) {
        onFinish_();
      }
    });
    page_ = welcome;
    defaultButton_ = welcome->defaultButton();
  } else {
    auto* access = new AccessPage(model_, holder);
    connect(access, &AccessPage::finished, this, [this] {
      if (onFinish_) onFinish_();
    });
    page_ = access;
    defaultButton_ = access->defaultButton();
  }
  column_->insertWidget(1, page_);
  page_->show();
  // The pressed button went with the old page: the focus starts on the new one's.
  setStartingFocus(this, defaultButton_);
  focusScreen(this);
}

}  // namespace tidemark
