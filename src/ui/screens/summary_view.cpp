// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/summary_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "format/number_text.h"
#include "model/app_model.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/default_action.h"
#include "ui/kit/failure_list.h"
#include "ui/kit/follow_up_view.h"
#include "ui/kit/scrolling_middle.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

using style::Colour;
using style::TextStyle;

// Presents the outcome of the last cleanup and offers to undo it or make it final. build() creates
// every widget once; after that, three model signals lead through showFromModel() to present(),
// which rewrites texts, visibility and enabled states from the model. The buttons call the model
// and do not update the page themselves. What the view keeps between updates, besides its widgets,
// is the open confirmation and `focusBack_`, the button that should get the focus back after a
// follow-up.
constexpr int kSpacing = 18;
constexpr int kPadding = 40;
constexpr int kTitleSpacing = 8;
constexpr int kIconSize = 64;
constexpr int kTrashSentenceWidth = 460;
constexpr int kButtonSpacing = 12;
constexpr int kPaddingAbove = 8;
constexpr int kTitleWidth = 600;

// Plain text matters here because some labels show app names and messages from outside, which must
// not be read as markup.
QLabel* centredLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A wrapping label as wide as its text needs, up to `maxWidth`, and as tall
// as its lines: a centred label is otherwise given too few lines.
void fitWrapped(QLabel* label, int maxWidth) {
  // The extra pixel gives a line that just fits some slack against wrapping. With a limit of 460,
  // text 300 pixels wide gets 301, and text 900 wide gets 460 and wraps. The size is fixed from
  // the current text and font, so set both first and call this again after either changes.
  const int width = qMin(label->fontMetrics().horizontalAdvance(label->text()) + 1, maxWidth);
  label->setFixedSize(width, label->heightForWidth(width));
}

// A widget that holds `child` with some room above it, so both go together.
QWidget* withPaddingAbove(QWidget* parent, QLayout* child) {
  auto* holder = new QWidget(parent);
  child->setContentsMargins(0, kPaddingAbove, 0, 0);
  holder->setLayout(child);
  return holder;
}

QPushButton* largeButton(QWidget* parent, const QString& text, const char* name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Keeps a button from turning into the default by itself; build() names the default action in
  // one place, at its end.
  button->setAutoDefault(false);
  style::makeLarge(button);
  return button;
}

}  // namespace

SummaryView::SummaryView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("summaryView"));
  // Has to come first: present() uses the widgets without checking for null.
  build();
  // Each of the three can change on its own, and each redraws the whole page, so no part is left
  // showing an older state.
  connect(&model_, &AppModel::lastReportChanged, this, &SummaryView::showFromModel);
  connect(&model_, &AppModel::diskChanged, this, &SummaryView::showFromModel);
  connect(&model_, &AppModel::isFollowUpRunningChanged, this, &SummaryView::showFromModel);
  showFromModel();
}

void SummaryView::build() {
  // A long list of failures scrolls rather than growing the window.
  auto* page = new QWidget(this);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  content_ = new QWidget(page);
  // The stretches above and below keep short content in the middle of the page.
  pageLayout->addStretch();
  pageLayout->addWidget(content_, 0, Qt::AlignHCenter);
  pageLayout->addStretch();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new ScrollingMiddle(page, this));

  auto* stack = new QVBoxLayout(content_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(kSpacing);

  icon_ = centredLabel(content_, "summaryIcon");
  stack->addWidget(icon_, 0, Qt::AlignHCenter);

  auto* titleBlock = new QVBoxLayout;
  titleBlock->setSpacing(kTitleSpacing);
  title_ = centredLabel(content_, "summaryTitle");
  title_->setWordWrap(true);
  freed_ = centredLabel(content_, "freedSpace");
  style::setTextStyle(freed_, TextStyle::title3);
  trashSentence_ = centredLabel(content_, "trashSentence");
  trashSentence_->setWordWrap(true);
  style::setSecondary(trashSentence_);
  titleBlock->addWidget(title_, 0, Qt::AlignHCenter);
  titleBlock->addWidget(freed_, 0, Qt::AlignHCenter);
  titleBlock->addWidget(trashSentence_, 0, Qt::AlignHCenter);
  uninstalled_ = centredLabel(content_, "uninstalledApps");
  uninstalled_->setWordWrap(true);
  style::setSecondary(uninstalled_);
  titleBlock->addWidget(uninstalled_, 0, Qt::AlignHCenter);
  stack->addLayout(titleBlock);

  failures_ = new FailureList(content_);
  stack->addWidget(failures_, 0, Qt::AlignHCenter);
  followUp_ = new FollowUpView(false, content_);
  // Keeps both lists to the same maximum width; `failures_` must exist by now.
  followUp_->setMaximumWidth(failures_->maximumWidth());
  stack->addWidget(followUp_, 0, Qt::AlignHCenter);

  auto* availableLayout = new QHBoxLayout;
  available_ = centredLabel(content_, "availableNow");
  style::setTextStyle(available_, TextStyle::headline);
  availableLayout->addWidget(available_, 0, Qt::AlignHCenter);
  // present() hides this holder instead of the label, so the padding goes away with the text.
  availableRow_ = withPaddingAbove(content_, availableLayout);
  stack->addWidget(availableRow_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kButtonSpacing);
  undo_ = largeButton(content_, Tidemark::tr("Undo"), "undoButton");
  removeFromTrash_ = largeButton(content_, Tidemark::tr("Remove from Trash Now"), "removeFromTrashButton");
  style::makeProminent(removeFromTrash_);
  done_ = largeButton(content_, Tidemark::tr("Done"), "doneButton");
  buttons->addStretch();
  buttons->addWidget(undo_);
  buttons->addWidget(removeFromTrash_);
  buttons->addWidget(done_);
  buttons->addStretch();
  stack->addWidget(withPaddingAbove(content_, buttons));
  setDefaultAction(this, done_);

  connect(undo_, &QPushButton::clicked, this, [this] {
    // The button is disabled while the follow-up runs and so loses the focus. It is remembered
    // before the model is called, so that it is in place for whatever the call reports.
    focusBack_ = undo_;
    model_.restoreLastCleanup();
  });
  connect(removeFromTrash_, &QPushButton::clicked, this, &SummaryView::askToRemoveFromTrash);
  connect(done_, &QPushButton::clicked, this, [this] { model_.startOver(); });
}

void SummaryView::showFromModel() { present(model_.lastReport(), model_.disk(), model_.isFollowUpRunning()); }

void SummaryView::present(const std::optional<CleanupReport>& report, const std::optional<DiskSpace>& disk,
                          bool followUpRunning) {
  // Without a report the whole content is hidden, and the return leaves the old texts in place
  // unseen.
  content_->setVisible(report.has_value());
  if (!report) return;

  // Tests that a count exists, not that it is above zero: a restore that put back 0 items is still
  // shown as a restore.
  const bool restored = report->restoredCount.has_value();
  const bool nothingRemoved = removedNothing(*report);
  // A restore is checked first, as in showTitle(), so the symbol and the title tell the same
  // story.
  const QString symbol = restored         ? QStringLiteral("arrow.uturn.backward.circle.fill")
                         : nothingRemoved ? QStringLiteral("exclamationmark.circle.fill")
                                          : QStringLiteral("checkmark.circle.fill");
  setSymbol(icon_, symbol, style::colour(nothingRemoved ? Colour::orange : Colour::green, palette()), kIconSize);
  // The label holds only a picture, so the symbol's name is kept beside it as a property.
  icon_->setProperty("symbol", symbol);
  showTitle(*report);
  showUninstalls(restored);

  failures_->setVisible(!report->failures.empty());
  failures_->setFailures(report->failures, model_.layout());

  // If the disk's space is unknown, the row is hidden rather than shown with an old figure.
  availableRow_->setVisible(disk.has_value());
  if (disk) available_->setText(Tidemark::tr("Available now: %1").arg(byteCountText(disk->available)));

  // Has to run before the focus is given back below, since it decides which buttons are visible.
  showFollowUp(isInTrash(*report));
  // Both are disabled during a follow-up, so neither button can start a second one.
  undo_->setEnabled(!followUpRunning);
  removeFromTrash_->setEnabled(!followUpRunning);
  // The focus returns only if the button is still shown and the focus is nowhere or already inside
  // this view; it is not taken from another widget or window. After a finished Undo that hides its
  // button, for example, nothing is focused here. The pointer is cleared either way, so a later
  // update does not move the focus. The buttons must be enabled before this, because a disabled
  // one cannot take it.
  if (!followUpRunning && focusBack_) {
    const QWidget* focus = QApplication::focusWidget();
    if (focusBack_->isVisibleTo(this) && (!focus || isAncestorOf(focus))) focusBack_->setFocus();
    focusBack_ = nullptr;
  }
}

void SummaryView::showFollowUp(bool inTrash) {
  using Kind = FollowUpOutcome::Kind;
  const std::optional<FollowUpOutcome>& outcome = model_.lastFollowUp();
  // A finished Undo is said by the title, a finished removal by the freed
  // space; what an Undo put back, by the title too.
  followUp_->setVisible(outcome && !outcome->isComplete());
  if (outcome) followUp_->present(*outcome, model_.layout(), outcome->kind == Kind::removal);
  // An empty `retry` equals neither kind, so both buttons then depend on `inTrash` alone. If
  // nothing is in the Trash and a restore can be retried, only the Undo button shows, reading "Try
  // Again".
  const std::optional<Kind> retry = model_.retryableFollowUp();
  undo_->setVisible(inTrash || retry == Kind::restore);
  removeFromTrash_->setVisible(inTrash || retry == Kind::removal);
  // The same buttons serve the first attempt and the retry, so text and tooltip are set both ways
  // each time; otherwise the retry wording would stay on.
  undo_->setText(retry ? Tidemark::tr("Try Again") : Tidemark::tr("Undo"));
  undo_->setToolTip(retry ? Tidemark::tr("Put back what stayed in the Trash") : QString());
  removeFromTrash_->setText(retry ? Tidemark::tr("Try Again") : Tidemark::tr("Remove from Trash Now"));
  removeFromTrash_->setToolTip(retry ? Tidemark::tr("Delete for good what is left in the Trash") : QString());
}

void SummaryView::showTitle(const CleanupReport& report) {
  // Hidden first because of the early returns below: only a branch that has something to say shows
  // these lines again.
  freed_->setVisible(false);
  trashSentence_->setVisible(false);
  if (report.restoredCount) {
    // Only exactly 1 takes the singular; 0 reads "Restored 0 items".
    title_->setText(*report.restoredCount == 1
                        ? Tidemark::tr("Restored 1 item to its original place.")
                        : Tidemark::tr("Restored %1 items to their original place.")
                              .arg(QString::fromStdString(formatInteger(*report.restoredCount))));
    // The style comes before fitWrapped(), which measures with the label's current font. The same
    // order holds for the large title below.
    style::setTextStyle(title_, TextStyle::title2, true);
    fitWrapped(title_, kTitleWidth);
    return;
  }
  style::setTextStyle(title_, TextStyle::largeTitle, true);
  if (removedNothing(report)) {
    title_->setText(Tidemark::tr("Nothing could be removed"));
    fitWrapped(title_, kTitleWidth);
    return;
  }
  // A removal from the Trash that left something is not all done either.
  const bool followUpComplete = !model_.lastFollowUp() || model_.lastFollowUp()->isComplete();
  title_->setText(report.failures.empty() && followUpComplete ? Tidemark::tr("All done!")
                                                              : Tidemark::tr("Partly done"));
  fitWrapped(title_, kTitleWidth);
  // With nothing deleted for good, the line stays hidden instead of announcing zero bytes.
  if (report.deletedBytes >= 1) {
    freed_->setText(Tidemark::tr("%1 of space freed.").arg(byteCountText(report.deletedBytes)));
    freed_->setVisible(true);
  }
  const std::int64_t inTrash = trashedBytes(report);
  // The sentence promises space that is still to come, so it is left out once the Trash has been
  // emptied, and also when the trashed items add up to 0 bytes.
  if (!report.trashed.empty() && !report.trashEmptied && inTrash >= 1) {
    trashSentence_->setText(
        Tidemark::tr("%1 was moved to the Trash. The space comes back once these items are removed from the Trash.")
            .arg(byteCountText(inTrash)));
    fitWrapped(trashSentence_, kTrashSentenceWidth);
    trashSentence_->setVisible(true);
  }
}

void SummaryView::showUninstalls(bool restored) {
  QStringList lines;
  for (const FlatpakUninstall& app : model_.lastUninstalls()) {
    const QString name = QString::fromStdString(app.name);
    // The failure text passes name and message to one arg() call, which replaces both places in a
    // single pass. Chained calls would also replace a "%2" that happened to be in the app's name.
    lines << (app.succeeded
                  ? Tidemark::tr("%1 was uninstalled with Flatpak. This can't be undone.").arg(name)
                  : Tidemark::tr("%1 could not be uninstalled: %2").arg(name, QString::fromStdString(app.message)));
  }
  uninstalled_->setText(lines.join(u'\n'));
  // Empty text would be fixed at a width of 1 pixel, so it is not measured; the label is hidden in
  // that case.
  if (!lines.isEmpty()) fitWrapped(uninstalled_, kTrashSentenceWidth);
  // After a restore the lines stay hidden even if apps were uninstalled.
  uninstalled_->setVisible(!lines.isEmpty() && !restored);
}

void SummaryView::askToRemoveFromTrash() {
  // While a confirmation is open, another request is ignored, so two boxes cannot stack up.
  if (confirmation_) return;
  confirmation_ =
      askToConfirm(this, Tidemark::tr("Delete these items permanently?"),
                   Tidemark::tr("Only the items cleaned up just now are removed from the Trash. This can't be undone."),
                   Tidemark::tr("Delete Permanently"), ConfirmationKind::destructive, [this] {
                     // Part of the confirmed action, not of the click that opened the box, so
                     // backing out leaves `focusBack_` alone. From here the focus returns through
                     // present(), as it does for Undo.
                     focusBack_ = removeFromTrash_;
                     model_.removeLastCleanupFromTrash();
                   });
  confirmation_->setObjectName(QStringLiteral("deleteConfirmation"));
}

}  // namespace tidemark
