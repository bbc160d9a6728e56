// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/screen_factory.h"

#include <QDialog>
#include <QLabel>
#include <QMetaEnum>
#include <QVBoxLayout>

#include "model/stored_settings.h"
#include "ui/kit/reduced_motion.h"
#include "ui/kit/style.h"
#include "ui/screens/cleaning/cleaning_view.h"
#include "ui/screens/drop_review/drop_review_view.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/onboarding/onboarding_view.h"
#include "ui/screens/results/results_view.h"
#include "ui/screens/scanning_view.h"
#include "ui/screens/summary_view.h"

namespace tidemark {
namespace {

// Stands in for a screen that is not built yet.
QWidget* placeholder(const QString& name) {
  // Has no parent, so it belongs to the caller, like the real screens.
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(name, page);
  label->setAlignment(Qt::AlignCenter);
  style::setTextStyle(label, style::TextStyle::title2, true);
  layout->addWidget(label);
  return page;
}

}  // namespace

// Builds a new screen on every call and keeps no reference to it. The screens are made without a
// parent, so the caller has to take ownership.
QWidget* makePhaseScreen(AppModel::Phase phase, const ScreenContext& context) {
  switch (phase) {
    case AppModel::Phase::idle: return new HomeView(context.model, context.reduceMotion, &context.settings);
    case AppModel::Phase::scanning: {
      auto* view = new ScanningView(context.model);
      // Done here because the scan's running time is what the icon drawing uses; the view only
      // lends its palette and pixel ratio.
      prepareResultsIcons(context.model, *view);
      return view;
    }
    // Its rows come over the next turns: the scan's end is when a pause shows.
    case AppModel::Phase::results: return new ResultsView(context, nullptr, ResultsView::RowBuild::overTurns);
    case AppModel::Phase::cleaning: return new CleaningView(context.model);
    case AppModel::Phase::summary: return new SummaryView(context.model);
  }
  // Reached only by a value that is none of the cases above. Without a `default`, the compiler can
  // warn when a new phase has no case.
  return placeholder(QStringLiteral("unknown"));
}

QWidget* makeOnboardingScreen(const ScreenContext& context) {
  // The callback below captures the settings object itself, not `context`. The context may be gone
  // when the guide is finished, but the settings must outlive the screen.
  StoredSettings& settings = context.settings;
  // Either the context's flag or the desktop's preference is enough to reduce motion.
  return new OnboardingView(context.model, settings, context.reduceMotion || desktopPrefersReducedMotion(),
                            [&settings] { settings.setHasCompletedOnboarding(true); });
}

QDialog* makeDropReviewSheet(const DropReview& review, const ScreenContext& context, QWidget* parent) {
  return new DropReviewView(context.model, review, parent);
}

}  // namespace tidemark
