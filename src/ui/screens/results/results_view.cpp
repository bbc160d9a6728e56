// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/results_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/kit/default_action.h"
#include "ui/kit/inset_list.h"
#include "ui/kit/list_row.h"
#include "ui/kit/number_transition.h"
#include "ui/kit/stacks.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/results/category_row.h"
#include "ui/screens/results/cleanup_confirmation.h"
#include "ui/screens/results/left_alone_row.h"
#include "ui/screens/results/tip_row.h"
#include "ui/screens/results/unreadable_folders_note.h"

namespace tidemark {
namespace {
// Shows the results of a scan as sections of rows, between a header with the totals and a bar with
// Start Over and Clean Up. New results refill the list and the texts, while a change of selection
// rewrites only the texts here. fillList queues a closure for each row instead of building it, and
// buildNextRow runs them one by one, either in a loop or one for each turn of the event loop while
// the list stays hidden. Return is held back from Clean Up while a dialog opened from here is
// showing.
constexpr int kHeaderPadding = 24;
constexpr int kHeaderSpacing = 6;
constexpr int kBarPadding = 16;
constexpr int kCleanUpMinimumWidth = 140;
}  // namespace

ResultsView::ResultsView(const ScreenContext& context, QWidget* parent, RowBuild rowBuild)
    : QWidget(parent),
      model_(context.model),
      reduceMotion_(context.reduceMotion),
      rowBuild_(rowBuild),
      nextRow_(new QTimer(this)) {
  setObjectName(QStringLiteral("resultsView"));
  auto* layout = verticalStack(this, 0, 0);
  layout->addWidget(makeHeader());
  list_ = new InsetList(this);
  list_->setObjectName(QStringLiteral("resultsList"));
  layout->addWidget(list_, 1);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  style::setForeground(divider, style::Colour::quaternary);
  layout->addWidget(divider);
  layout->addWidget(makeBottomBar());

  // A zero interval fires once in each turn of the event loop, so the window can handle input and
  // painting between two rows.
  nextRow_->setInterval(0);
  connect(nextRow_, &QTimer::timeout, this, &ResultsView::buildNextRow);
  connect(&model_, &AppModel::resultsChanged, this, [this] {
    fillList();
    updateSelectionTexts();
  });
  connect(&model_, &AppModel::selectionChanged, this, &ResultsView::updateSelectionTexts);
  // The first fill comes after the header and the bar are made: putBarAfterRows needs the bar's
  // buttons, and updateSelectionTexts needs the labels and Clean Up.
  fillList();
  updateSelectionTexts();
}

QWidget* ResultsView::makeHeader() {
  auto* header = new QWidget(this);
  auto* layout = verticalStack(header, kHeaderPadding, kHeaderSpacing);
  title_ = new QLabel(header);
  title_->setObjectName(QStringLiteral("resultsTitle"));
  title_->setAlignment(Qt::AlignCenter);
  style::setTextStyle(title_, style::TextStyle::largeTitle, true);
  subtitle_ = new QLabel(header);
  subtitle_->setObjectName(QStringLiteral("resultsSubtitle"));
  subtitle_->setAlignment(Qt::AlignCenter);
  subtitle_->setWordWrap(true);
  style::setSecondary(subtitle_);
  layout->addWidget(title_);
  layout->addWidget(subtitle_);
  layout->addWidget(new UnreadableFoldersNote(model_, header));
  return header;
}

QWidget* ResultsView::makeBottomBar() {
  auto* bar = new QWidget(this);
  auto* layout = horizontalStack(bar, kBarPadding);
  startOver_ = new QPushButton(Tidemark::tr("Start Over"), bar);
  startOver_->setObjectName(QStringLiteral("startOverButton"));
  connect(startOver_, &QPushButton::clicked, &model_, &AppModel::startOver);
  cleanUp_ = new QPushButton(bar);
  cleanUp_->setObjectName(QStringLiteral("cleanUpButton"));
  cleanUp_->setMinimumWidth(kCleanUpMinimumWidth);
  style::makeProminent(cleanUp_);
  style::makeLarge(cleanUp_);
  connect(cleanUp_, &QPushButton::clicked, this, &ResultsView::confirmCleanup);
  layout->addWidget(startOver_);
  layout->addStretch();
  layout->addWidget(cleanUp_);

  // Return cleans up while this screen's window is the active one (a sheet
  // or the confirmation takes it over while shown).
  returnKeys_ = setDefaultAction(this, cleanUp_);
  return bar;
}

void ResultsView::fillList() {
  // Queued closures point to panels of the old list and to categories of the old results. They are
  // dropped before the list is cleared, so a refill in the middle of a build leaves none of them
  // to run.
  pendingRows_.clear();
  list_->clear();
  addCategorySection(Tidemark::tr("Recommended"), QStringLiteral("recommendedSection"), RiskLevel::safe);
  addCategorySection(Tidemark::tr("Check before cleaning"), QStringLiteral("reviewSection"), RiskLevel::review);
  // The tips name macOS's own services and settings.
  if (model_.layout().hasSystemSettings) {
    InsetPanel* tipsPanel = list_->addSection(Tidemark::tr("More ways to save space"), QStringLiteral("tipsSection"));
    for (const Tip& tip : tips()) {
      // The closure keeps a reference to the tip, so the list behind tips() has to outlast the
      // queue.
      pendingRows_.push_back([tipsPanel, &tip] {
        auto* row = new TipRow(tip, tipsPanel);
        tipsPanel->addRow(row);
        return row;
      });
    }
  }
  if (rowBuild_ == RowBuild::atOnce) {
    while (!pendingRows_.empty()) buildNextRow();
    // buildNextRow returns before its closing steps when the timer isn't running, and in this mode
    // it never runs, so the tab order is set here.
    putBarAfterRows();
    return;
  }
  // The rows stay out of sight until the last one is made. The timer starts even with an empty
  // queue, because its first timeout then does the closing steps and shows the list again.
  list_->widget()->hide();
  nextRow_->start();
}

void ResultsView::addCategorySection(const QString& header, const QString& objectName, RiskLevel risk) {
  const std::vector<const AppModel::ScannedCategory*> categories = model_.listedCategories(risk);
  // A risk level without categories gets no section, so no heading stands above an empty panel.
  if (categories.empty()) return;
  InsetPanel* panel = list_->addSection(header, objectName);
  for (const AppModel::ScannedCategory* category : categories) {
    // The panel exists already and rows are added in queue order, so the sections and their rows
    // keep the order in which they were queued.
    pendingRows_.push_back([this, panel, category] {
      QWidget* row = makeCategoryRow(*category, panel);
      panel->addRow(row);
      return row;
    });
  }
}

// Each rule with its own result, whatever its id.
QWidget* ResultsView::makeCategoryRow(const AppModel::ScannedCategory& category, QWidget* panel) {
  // A category without a result was left alone by the scan. rule and result are separate indexes,
  // one into the model's rules and one into its results, so a rule's position says nothing about
  // where its result is.
  if (!category.result) {
    return new LeftAloneRow(model_.rules()[category.rule], leftAloneText(category.runningPrograms), panel);
  }
  auto* row = new CategoryRow(model_, model_.results()[*category.result], panel);
  connect(row, &CategoryRow::showDetails, this, [this, row] { showDetails(row->result()); });
  return row;
}

// The timer runs from fillList until the closing steps, so it doubles as the flag for unfinished
// rows. When rows are built at once it never starts and this is true.
bool ResultsView::rowsComplete() const { return !nextRow_->isActive(); }

// Over turns, each row is also given its style and fonts in its own turn,
// so showing them all at the end costs only their layout.
void ResultsView::buildNextRow() {
  if (!pendingRows_.empty()) {
    // The closure is moved out first because pop_front destroys the queue's own entry.
    const auto make = std::move(pendingRows_.front());
    pendingRows_.pop_front();
    QWidget* row = make();
    if (rowBuild_ == RowBuild::overTurns) row->ensurePolished();
  }
  // With three rows, the first two turns return here and the third builds the last row and goes on
  // to the closing steps. Building at once always returns here, as the timer is idle.
  if (!pendingRows_.empty() || !nextRow_->isActive()) return;
  nextRow_->stop();
  putBarAfterRows();
  list_->widget()->show();
}

// Rows are made after the bottom bar, so Tab would reach the bar first.
void ResultsView::putBarAfterRows() {
  // If no row can take the focus by Tab, the bar follows the list itself.
  QWidget* lastRowStop = list_;
  // The focus chain is a ring, so the walk ends when it comes back to this view. The last match on
  // the way is the last stop inside the list.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && list_->isAncestorOf(w)) lastRowStop = w;
  }
  QWidget::setTabOrder(lastRowStop, startOver_);
  QWidget::setTabOrder(startOver_, cleanUp_);
}

void ResultsView::updateSelectionTexts() {
  const QString freed = byteCountText(model_.selectedBytes(), model_.layout());
  // A category left alone may hold a lot: the home is not called tidy then.
  const bool tidy =
      model_.listedCategories(RiskLevel::safe).empty() && model_.listedCategories(RiskLevel::review).empty();
  const QString title =
      tidy ? Tidemark::tr(model_.layout().texts.alreadyTidy) : Tidemark::tr("You can free up %1").arg(freed);
  // An unchanged title is left alone, so a signal that doesn't alter the amount plays no
  // transition. The first text, set on an empty label, appears without one too.
  if (title_->text() != title) {
    const bool changed = !title_->text().isEmpty();
    title_->setText(title);
    if (changed && !reduceMotion_) playNumberTransition(title_);
  }
  subtitle_->setVisible(!tidy);
  // Only what is recommended is selected from the start; a category left
  // alone while its program runs offers nothing to select.
  const bool recommends = !model_.recommendedResults().empty();
  const QString found = byteCountText(model_.totalBytes(), model_.layout());
  subtitle_->setText(recommends ? Tidemark::tr("Found %1 in total. Recommended items are already selected.").arg(found)
                                : Tidemark::tr("Found %1 in total.").arg(found));
  cleanUp_->setText(Tidemark::tr("Clean Up %1").arg(freed));
  // With nothing selected the button still names an amount but can't be pressed.
  cleanUp_->setEnabled(model_.hasSelection());
}

void ResultsView::showDetails(const CategoryResult& result) {
  // One sheet at a time: another request is ignored while detail_ is set.
  if (detail_) return;
  detail_ = new CategoryDetailView(model_, result, this);
  detail_->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once and doesn't wait for the sheet, so Return is handed over before the
  // call and comes back through the finished signal.
  holdReturnWhileOpen(detail_);
  detail_->open();
}

void ResultsView::confirmCleanup() {
  // The selection is checked here as well as on the button, so no question is asked about an empty
  // selection however this is called.
  if (confirmation_ || !model_.hasSelection()) return;
  confirmation_ = openCleanupConfirmation(model_, this);
  holdReturnWhileOpen(confirmation_);
}

// QDialog sends finished whether it is accepted or rejected, so the keys come back after either
// answer. Both the sheet and the confirmation have their own use for Return in the meantime.
void ResultsView::holdReturnWhileOpen(QDialog* dialog) {
  for (QShortcut* key : returnKeys_) key->setEnabled(false);
  connect(dialog, &QDialog::finished, this, [this] {
    for (QShortcut* key : returnKeys_) key->setEnabled(true);
  });
}

// Prepares the symbols for the rows ahead of time. It goes through the model's rules, not its
// results, so it covers categories that may turn out to have nothing to list.
void prepareResultsIcons(const AppModel& model, const QWidget& where) {
  const int size = symbolSize(style::TextStyle::title2);
  const qreal ratio = where.devicePixelRatioF();
  QStringList categories;
  for (const CategoryRule& rule : model.rules()) categories.append(QString::fromStdString(rule.symbol));
  // Categories and tips go in separate batches because each call takes a single colour: accent, as
  // the category rows use, and secondary text for the tips. Size and pixel ratio are the same for
  // both.
  prepareSymbols(categories, style::colour(style::Colour::accent, where.palette()), size, ratio);
  QStringList tipSymbols;
  for (const Tip& tip : tips()) tipSymbols.append(tip.symbol);
  prepareSymbols(tipSymbols, style::colour(style::Colour::secondaryText, where.palette()), size, ratio);
}

}  // namespace tidemark
