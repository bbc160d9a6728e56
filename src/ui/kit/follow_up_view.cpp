// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/follow_up_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "format/number_text.h"
#include "model/follow_up_text.h"
#include "ui/kit/failure_list.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

using Kind = FollowUpOutcome::Kind;

constexpr int kSpacing = 8;

// The first text for one, the second, with the number, for any other count.
QString counted(std::size_t n, const QString& one, const QString& many) {
  // With n = 3, "%1 items stayed" becomes "3 items stayed". With n = 1 the first text is returned
  // untouched, and a %2 in either text is left for the caller to fill.
  return n == 1 ? one : many.arg(QString::fromStdString(formatInteger(static_cast<std::int64_t>(n))));
}

// Above the items: what is left in the Trash, or what could not be done.
QString heading(const FollowUpOutcome& outcome) {
  const std::size_t left = outcome.left.size();
  // The first group that isn't empty supplies the heading, with its own count only: 2 items left
  // and 5 failures give "2 items stayed in the Trash."
  if (outcome.kind == Kind::restore) {
    const RestoreOutcome& restore = outcome.restore;
    if (left > 0)
      return counted(left, Tidemark::tr("1 item stayed in the Trash."), Tidemark::tr("%1 items stayed in the Trash."));
    if (!restore.failures.empty()) {
      return counted(restore.failures.size(), Tidemark::tr("1 item couldn't be put back."),
                     Tidemark::tr("%1 items couldn't be put back."));
    }
    return counted(restore.incomplete.size(), Tidemark::tr("1 item came back incomplete."),
                   Tidemark::tr("%1 items came back incomplete."));
  }
  if (left > 0) {
    // The arg call after counted replaces the lowest marker still present. That is %2 in both
    // texts, because the singular has no %1 and the plural's was already filled.
    return counted(left, Tidemark::tr("1 item (%2) is still in the Trash."),
                   Tidemark::tr("%1 items (%2) are still in the Trash."))
        .arg(byteCountText(outcome.bytesLeft()));
  }
  return counted(outcome.removal.failures.size(), Tidemark::tr("1 item couldn't be deleted."),
                 Tidemark::tr("%1 items couldn't be deleted."));
}

}  // namespace

// Builds on the label in up to two steps. Label alone stays as it is; with a detail it is "label:
// detail"; with a failure it is "label: reason", or "label: detail. reason" when both exist, so
// that a second colon is avoided.
QString followUpItemText(const FollowUpNote& note, const HomeLayout& layout) {
  QString text = note.label;
  if (!note.detail.isEmpty()) text = Tidemark::tr("%1: %2").arg(text, note.detail);
  if (note.failure) {
    const QString reason = failureReasonText(*note.failure, layout);
    text = note.detail.isEmpty() ? Tidemark::tr("%1: %2").arg(text, reason) : Tidemark::tr("%1. %2").arg(text, reason);
  }
  return text;
}

// The two labels are created as children of headlineRow_, so that member must stay declared before
// them in the class. The widgets have no texts of their own until present is called.
FollowUpView::FollowUpView(bool withSymbol, QWidget* parent)
    : QWidget(parent),
      headlineRow_(new QWidget(this)),
      headlineIcon_(new QLabel(headlineRow_)),
      headline_(new QLabel(headlineRow_)) {
  setObjectName(QStringLiteral("followUpView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kSpacing);
  auto* row = new QHBoxLayout(headlineRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  headline_->setObjectName(QStringLiteral("followUpHeadline"));
  // Plain text keeps anything in the sentence that looks like markup from being interpreted.
  headline_->setTextFormat(Qt::PlainText);
  headline_->setWordWrap(true);
  style::setTextStyle(headline_, style::TextStyle::body);
  headlineIcon_->setVisible(withSymbol);
  row->addWidget(headlineIcon_, 0, Qt::AlignTop);
  row->addWidget(headline_, 1);
  layout->addWidget(headlineRow_);
  items_ = new FailureList(this);
  items_->setObjectName(QStringLiteral("followUpItems"));
  layout->addWidget(items_);
}

// May be called repeatedly. Headline, symbol, visibility and heading are refreshed each time, but
// the entries are rebuilt only when the notes differ from those in notes_. A different layout with
// equal notes therefore leaves the shown reasons as they were.
void FollowUpView::present(const FollowUpOutcome& outcome, const HomeLayout& layout, bool headline) {
  const FollowUpText said =
      outcome.kind == Kind::restore ? describeRestore(outcome.restore) : describeRemoval(outcome.removal);
  headlineRow_->setVisible(headline);
  const bool complete = outcome.isComplete();
  const QString symbol =
      complete ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
  headline_->setText(said.headline);
  // The symbol is sized to one line of the headline's font and takes its colour from the palette
  // at the time of this call.
  setSymbol(headlineIcon_, symbol, style::colour(complete ? style::Colour::green : style::Colour::orange, palette()),
            headline_->fontMetrics().height());
  headlineIcon_->setProperty("symbol", symbol);
  items_->setVisible(!said.notes.empty());
  items_->setHeading(heading(outcome));
  // The reasons read the items on disk: only for another outcome.
  if (said.notes == notes_) return;
  // Remembered for the comparison in the next call. With no notes on the first call, both sides
  // are empty and the function has already returned, leaving the list hidden.
  notes_ = said.notes;
  std::vector<FailureList::Entry> entries;
  entries.reserve(said.notes.size());
  for (const FollowUpNote& note : said.notes) entries.push_back({note.path, followUpItemText(note, layout)});
  // What stayed is named at once: the user just asked for it.
  if (items_->setEntries(std::move(entries))) items_->setExpanded(true);
}

}  // namespace tidemark
