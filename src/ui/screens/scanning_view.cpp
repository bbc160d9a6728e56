// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/scanning_view.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "model/app_model.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Follows a running scan through the model. Both progress signals lead to showProgress(), which
// reads the fraction and the category title afresh, so their order does not matter. Cancel and
// Escape only ask the model to stop; the view does not close itself. Show and hide events drive
// the pulse animation, which makeGlass() has to create in the constructor before the first of them
// arrives.
constexpr int kProgressSteps = 1000;
constexpr int kGlassSize = 48;
constexpr int kPulseMilliseconds = 1400;

}  // namespace

ScanningView::ScanningView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), progress_(new QProgressBar(this)), category_(new QLabel(this)) {
  setObjectName(QStringLiteral("scanningView"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(18);
  layout->setContentsMargins(40, 40, 40, 40);
  layout->addStretch();
  layout->addWidget(makeGlass(), 0, Qt::AlignHCenter);

  auto* title = new QLabel(Tidemark::tr("Scanning…"), this);
  style::setTextStyle(title, style::TextStyle::title, true);
  layout->addWidget(title, 0, Qt::AlignHCenter);

  progress_->setObjectName(QStringLiteral("scanProgress"));
  progress_->setRange(0, kProgressSteps);
  progress_->setTextVisible(false);
  progress_->setMaximumWidth(360);
  // As wide as the window allows up to its maximum, centred.
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(progress_, 1);
  bar->addStretch();
  layout->addLayout(bar);

  category_->setObjectName(QStringLiteral("scanningCategoryTitle"));
  // Keeps a title that contains markup characters from being read as rich text.
  category_->setTextFormat(Qt::PlainText);
  style::setSecondary(category_);
  layout->addWidget(category_, 0, Qt::AlignHCenter);

  auto* cancel = new QPushButton(Tidemark::tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  layout->addWidget(cancel, 0, Qt::AlignHCenter);
  layout->addStretch();

  connect(cancel, &QPushButton::clicked, &model_, &AppModel::cancelScan);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape cancels only while the focus is in this view or one of its children, so a dialog in
  // another window keeps its own Escape.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, &model_, &AppModel::cancelScan);

  connect(&model_, &AppModel::scanProgressChanged, this, &ScanningView::showProgress);
  connect(&model_, &AppModel::scanningCategoryTitleChanged, this, &ScanningView::showProgress);
  // The signals report later changes only; this shows the state the scan already has.
  showProgress();
}

QLabel* ScanningView::makeGlass() {
  auto* glass = new QLabel(this);
  glass->setObjectName(QStringLiteral("scanningGlass"));
  setSymbol(glass, QStringLiteral("magnifyingglass"), style::colour(style::Colour::accent, palette()), kGlassSize);
  auto* opacity = new QGraphicsOpacityEffect(glass);
  glass->setGraphicsEffect(opacity);
  // The label owns the effect and the view owns the animation.
  pulse_ = new QPropertyAnimation(opacity, "opacity", this);
  pulse_->setDuration(kPulseMilliseconds);
  // The first and last values match, so the loop has no jump: full at 0 ms, 0.3 at 700 ms, full
  // again at 1400 ms.
  pulse_->setKeyValueAt(0, 1.0);
  pulse_->setKeyValueAt(0.5, 0.3);
  pulse_->setKeyValueAt(1, 1.0);
  pulse_->setEasingCurve(QEasingCurve::InOutSine);
  // Repeats without end, until hideEvent() stops it.
  pulse_->setLoopCount(-1);
  return glass;
}

void ScanningView::showProgress() {
  // QProgressBar ignores a value outside its range, so a fraction of 1.02 would leave the bar
  // where it was; clamped, it gives 1000.
  const double fraction = std::clamp(model_.scanProgress(), 0.0, 1.0);
  // Rounds to the nearest step: 0.4567 becomes 457.
  progress_->setValue(static_cast<int>(std::lround(fraction * kProgressSteps)));
  category_->setText(model_.scanningCategoryTitle());
}

// The glass pulses only while someone can see it.
void ScanningView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  pulse_->start();
}

void ScanningView::hideEvent(QHideEvent* event) {
  // Stopped rather than paused, so the next show starts again at full opacity.
  pulse_->stop();
  QWidget::hideEvent(event);
}

}  // namespace tidemark
