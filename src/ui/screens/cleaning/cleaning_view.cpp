// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/cleaning/cleaning_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/app_model.h"
#include "model/category_text.h"
#include "ui/kit/busy_indicator.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

namespace {
// Builds the screen shown during a cleanup: a spinner and a title centred between two stretches,
// above two notes that start hidden and take no room until shown. The waiting note follows the
// model, whose change signal makes showWaiting read the state again. The quitting note appears
// when showQuitting is called and is not hidden again here, so both notes can be visible at once.
QLabel* secondaryNote(const QString& text, const char* name, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setObjectName(QString::fromLatin1(name));
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  style::setSecondary(note);
  note->hide();
  return note;
}
}  // namespace

CleaningView::CleaningView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("cleaningView"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(16);
  layout->addStretch();
  layout->addWidget(new BusyIndicator(style::kLargeSpinnerSize, this), 0, Qt::AlignCenter);
  auto* text = new QLabel(Tidemark::tr("Cleaning up\u2026"), this);
  text->setObjectName(QStringLiteral("cleaningText"));
  text->setAlignment(Qt::AlignCenter);
  style::setTextStyle(text, style::TextStyle::title2, true);
  layout->addWidget(text);
  // The command line or another window may be recording a cleanup of the same home.
  waiting_ =
      secondaryNote(Tidemark::tr("Waiting for another cleanup to finish\u2026 This one goes on as soon as it is done."),
                    "waitingNote", this);
  layout->addWidget(waiting_);
  quitting_ = secondaryNote(
      Tidemark::tr("Finishing the cleanup and recording it. %1 quits as soon as it is done.").arg(appDisplayName()),
      "quittingNote", this);
  layout->addWidget(quitting_);
  // With the view as receiver, Qt drops the connection when the view is destroyed, even if the
  // model lives on.
  connect(&model_, &AppModel::isWaitingForHistoryChanged, this, &CleaningView::showWaiting);
  // The signal reports later changes only; a wait that began before this view existed is picked up
  // here.
  showWaiting();
  layout->addStretch();
}

void CleaningView::showQuitting() { quitting_->show(); }

void CleaningView::showWaiting() { waiting_->setVisible(model_.isWaitingForHistory()); }

}  // namespace tidemark
