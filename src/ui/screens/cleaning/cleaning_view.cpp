/*
 * Builds a centred column of a spinner and two texts, the second hidden at first. The texts are
 * looked up once, in the constructor, so translations must be installed before the view is made.
 * The view only shows state: whoever owns it calls showQuitting when the program starts to wait.
 */
#include "ui/screens/cleaning/cleaning_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/category_text.h"
#include "ui/kit/busy_indicator.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

CleaningView::CleaningView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cleaningView"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(16);
  // This stretch and the one at the end share the spare height equally, which keeps the column in
  // the middle.
  layout->addStretch();
  layout->addWidget(new BusyIndicator(style::kLargeSpinnerSize, this), 0, Qt::AlignCenter);
  auto* text = new QLabel(uiText("Cleaning up\u2026"), this);
  text->setObjectName(QStringLiteral("cleaningText"));
  text->setAlignment(Qt::AlignCenter);
  style::setTextStyle(text, style::TextStyle::title2, true);
  layout->addWidget(text);
  quitting_ = new QLabel(uiText("Finishing the cleanup and recording it. %1 quits as soon as it is done.")
                             .arg(appDisplayName()),
                         this);
  quitting_->setObjectName(QStringLiteral("quittingNote"));
  quitting_->setAlignment(Qt::AlignCenter);
  quitting_->setWordWrap(true);
  style::setSecondary(quitting_);
  // An explicit hide keeps the note hidden when the view itself is shown.
  quitting_->hide();
  layout->addWidget(quitting_);
  layout->addStretch();
}

void CleaningView::showQuitting() { quitting_->show(); }

}  // namespace tidemark
