// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/drop_review/drop_review_view.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "format/list_text.h"
#include "model/app_model.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/default_action.h"
#include "ui/kit/file_manager.h"
#include "ui/kit/stacks.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"
#include "ui/kit/window_fit.h"
#include "ui/screens/drop_review/drop_review_delegate.h"
#include "ui/screens/drop_review/drop_review_rows.h"

namespace tidemark {
namespace {

// Builds the dialog that lists what a drop would remove and carries the user's answer to the
// model. One DropReviewRows holds both the review and the ticks; header, list and footer read from
// it. Confirming goes through confirm, then a question if selected apps are running, then
// quitThenConfirm, and ends in finish, which alone asks the model to remove anything. The quit
// step is asynchronous, so the dialog or the model's review may be gone before finish is reached.
constexpr int kHeaderPadding = 20;
constexpr int kHeaderSpacing = 6;
constexpr int kFooterPadding = 16;

QLabel* headerLabel(const QString& text, const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// The running apps' names for the quit question; nameless ones are left out.
QString appNames(const std::vector<RunningApp>& apps) {
  std::vector<std::string> names;
  for (const RunningApp& app : apps) {
    // With names "A", "" and "B" only A and B reach the list text; the nameless app is still among
    // those to be quit.
    if (!app.name.empty()) names.push_back(app.name);
  }
  return QString::fromStdString(formatList(names));
}

}  // namespace

DropReviewView::DropReviewView(AppModel& model, DropReview review, QWidget* parent)
    : QDialog(parent), model_(model), reveal_([this](const std::filesystem::path& item) { revealOrSay(item, this); }) {
  setObjectName(QStringLiteral("dropReviewView"));
  setFixedSize(fittedToScreen(kSize, parent));
  // Taken before the review is moved into the rows, as the moved-from object can no longer be
  // relied on. The make functions below read from rows_, so it must exist before they run.
  auto selection = review.preselectedURLs();
  rows_ = new DropReviewRows(std::move(review), std::move(selection), this, model_.layout().texts);

  auto* layout = verticalStack(this, 0, 0);
  layout->addWidget(makeHeader());
  layout->addWidget(makeList(), 1);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  layout->addWidget(divider);
  layout->addWidget(makeFooter());

  connect(rows_, &DropReviewRows::selectionChanged, this, &DropReviewView::updateMoveButton);
  // Gives the button its first text and state. It has to come after makeFooter, which creates
  // move_.
  updateMoveButton();
}

QWidget* DropReviewView::makeHeader() {
  const DropReview& review = rows_->review();
  auto* header = new QWidget(this);
  auto* layout = verticalStack(header, kHeaderPadding, kHeaderSpacing);
  const auto apps = review.appGroups();
  // True only for a review of one group that is a titled app. An app together with loose files
  // makes two groups and gets the general question, and a review with rejections only keeps
  // "Nothing to remove".
  const bool oneApp = review.groups.size() == 1 && !apps.empty() && apps.front().title;
  QString title = Tidemark::tr("Nothing to remove");
  if (oneApp) {
    title = Tidemark::tr("Remove %1?").arg(shownName(*apps.front().title));
  } else if (!review.groups.empty()) {
    title = Tidemark::tr("Remove these items?");
  }
  auto* titleLabel = headerLabel(title, QStringLiteral("dropReviewTitle"), header);
  style::setTextStyle(titleLabel, style::TextStyle::title, true);
  setWindowTitle(title);
  layout->addWidget(titleLabel);
  if (oneApp) {
    auto* subtitle =
        headerLabel(Tidemark::tr(model_.layout().texts.appLeftBehind), QStringLiteral("dropReviewSubtitle"), header);
    style::setSecondary(subtitle);
    layout->addWidget(subtitle);
  }
  return header;
}

QWidget* DropReviewView::makeList() {
  auto* delegate = new DropReviewDelegate;
  delegate->setRevealToolTip(model_.layout().texts.showInFileManager);
  list_ = makeItemRowList(rows_, delegate, QStringLiteral("dropEntryList"), this);
  list_->setContentsMargins(0, 0, 0, kHeaderPadding / 2);
  list_->setResizeMode(QListView::Adjust);  // notes wrap, so a row's height follows the width
  connect(delegate, &ItemRowDelegate::revealRequested, this,
          [this](const QModelIndex& index) { reveal_(rows_->entry(index).item.url); });
  return list_;
}

QWidget* DropReviewView::makeFooter() {
  auto* footer = new QWidget(this);
  auto* layout = horizontalStack(footer, kFooterPadding);
  auto* cancel = new QPushButton(Tidemark::tr("Cancel"), footer);
  cancel->setObjectName(QStringLiteral("dropCancelButton"));
  // Qt makes push buttons in a dialog auto-default, so a focused one would take over Return. Both
  // buttons switch this off, leaving setDefaultAction in charge of the key.
  cancel->setAutoDefault(false);
  setCancelAction(cancel);
  // Goes through the model and does not close the dialog here: ContentView closes the sheet when
  // the model reports that its review has changed.
  connect(cancel, &QPushButton::clicked, this, [this] { model_.dismissDropReview(); });

  auto* note = new QLabel(Tidemark::tr("Everything goes to the Trash first, so you can undo."), footer);
  note->setObjectName(QStringLiteral("dropReviewNote"));
  style::setTextStyle(note, style::TextStyle::callout);
  style::setSecondary(note);

  move_ = new QPushButton(footer);
  move_->setObjectName(QStringLiteral("moveToTrashButton"));
  move_->setAutoDefault(false);
  style::makeProminent(move_);
  style::makeLarge(move_);
  setDefaultAction(this, move_);
  connect(move_, &QPushButton::clicked, this, &DropReviewView::confirm);

  layout->addWidget(cancel);
  layout->addStretch();
  layout->addWidget(note);
  layout->addWidget(move_);
  return footer;
}

void DropReviewView::updateMoveButton() {
  // Runs after each change of the ticks, so the amount matches the selection at all times.
  move_->setText(Tidemark::tr("Move %1 to Trash").arg(byteCountText(rows_->selectedSize(), model_.layout())));
  // Nothing ticked means nothing to move, and while apps are quitting a second press must not
  // start another round.
  move_->setEnabled(!rows_->selection().empty() && !quitting_);
}

void DropReviewView::confirm() {
  // The button is not the only guard: a call during the question or the quitting is ignored too.
  if (quitting_ || quitQuestion_) return;
  // Worked out anew at each press, since both the ticks and the set of running apps can have
  // changed.
  appsToQuit_ = model_.runningAppsToQuit(rows_->review(), rows_->selection());
  if (appsToQuit_.empty()) return finish();
  askToQuit();
}

void DropReviewView::askToQuit() {
  quitQuestion_ = askToConfirm(
      this, Tidemark::tr("Quit open apps?"),
      Tidemark::tr("These apps will be quit before they are moved to the Trash: %1").arg(appNames(appsToQuit_)),
      Tidemark::tr("Quit and Continue"), ConfirmationKind::regular, [this] { quitThenConfirm(); });
  quitQuestion_->setObjectName(QStringLiteral("quitAppsAlert"));
  // However the question closes, no apps wait to be quit any more.
  connect(quitQuestion_, &QDialog::finished, this, [this] { appsToQuit_.clear(); });
}

void DropReviewView::quitThenConfirm() {
  // Set before updateMoveButton, which reads it to disable the button.
  quitting_ = true;
  updateMoveButton();
  // The callback can run after the sheet has been deleted. The guarded pointer is null by then,
  // and finish is not called.
  QPointer<DropReviewView> self(this);
  model_.quitApps(std::move(appsToQuit_), [self] {
    if (self) self->finish();
  });
  // A moved-from vector may hold anything, so it is emptied explicitly.
  appsToQuit_.clear();
}

// Cleans what is ticked now; a review that was closed or replaced meanwhile
// removes nothing.
void DropReviewView::finish() {
  const auto& current = model_.dropReview();
  // The model may hold no review, or another one that arrived while apps were quitting. If review
  // 1 was on show and review 2 has replaced it, the ids differ and nothing is confirmed. The null
  // test must come first, as the id is read through the same value.
  if (!current || current->id != rows_->review().id) return;
  model_.confirmDropReview(rows_->review(), rows_->selection());
}

}  // namespace tidemark
