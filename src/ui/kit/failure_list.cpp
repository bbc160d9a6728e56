// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/failure_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "format/number_text.h"
#include "model/refusal_text.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

using style::Colour;
using style::TextStyle;

// Shows the items a cleanup left behind: a heading with their count, and a list of names and
// reasons that a button opens. setFailures turns each failure into an Entry through
// failureReasonText and passes the result to setHeading and setEntries, which can also be called
// directly for other items. setEntries fills the model, and FailureEntryDelegate measures and
// paints its rows. The list has a fixed height that fitDetailsHeight works out from those
// measurements, so it runs again when the entries, the list's width or the disclosure change.
constexpr int kMaximumWidth = 480;
constexpr int kSpacing = 8;
constexpr int kNameToReason = 2;
// Beyond this the details scroll instead of growing the screen.
constexpr int kMaximumDetailsHeight = 240;
// Holds the reason beside the name in the same model item: setEntries writes it, the delegate
// reads it.
constexpr int kReasonRole = Qt::UserRole + 1;

// One failure: the item's name in bold over its reason, wrapped to the
// list's width.
class FailureEntryDelegate : public QStyledItemDelegate {
 public:
  explicit FailureEntryDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

  // The height is the name's line, a gap of 2, the wrapped reason, and a spacing of 8 below every
  // row but the last. With a name of 16 and a reason of 28 that makes 54, or 46 for the last row.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int width = textWidth();
    // The rectangle's great height leaves the width as the limit, so the result is the height the
    // wrapped text needs.
    const QRect reason =
        QFontMetrics(reasonFont())
            .boundingRect(QRect(0, 0, width, 100000), kReasonFlags, index.data(kReasonRole).toString());
    const bool last = index.row() == index.model()->rowCount() - 1;
    return {width, QFontMetrics(nameFont()).height() + kNameToReason + reason.height() + (last ? 0 : kSpacing)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const QRect area = option.rect;
    const QFontMetrics nameMetrics(nameFont());
    painter->setFont(nameFont());
    painter->setPen(option.palette.color(QPalette::WindowText));
    // The middle is cut out of a long name, which keeps its beginning and its extension readable.
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, area.width());
    painter->drawText(QRect(area.left(), area.top(), area.width(), nameMetrics.height()), Qt::AlignLeft, name);
    painter->setFont(reasonFont());
    painter->setPen(style::textColour(Colour::secondaryText, option.palette));
    // Starts below the name exactly as sizeHint counted it. The height is the whole row's and so
    // reaches past its end, which does not move the text, as it is aligned to the top.
    const QRect reason(area.left(), area.top() + nameMetrics.height() + kNameToReason, area.width(), area.height());
    painter->drawText(reason, kReasonFlags, index.data(kReasonRole).toString());
    painter->restore();
  }

 private:
  // Shared by measuring and painting, so that the text wraps by the same rules in both.
  static constexpr int kReasonFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  static QFont nameFont() { return style::font(TextStyle::callout, true); }
  static QFont reasonFont() { return style::font(TextStyle::caption); }
  // At least 1, so the text is never measured against an empty width before the list has been laid
  // out.
  int textWidth() const { return qMax(1, view_->viewport()->width()); }

  QListView* view_;
};

QString lastPathComponent(const std::string& path) {
  return QString::fromStdString(std::filesystem::path(path).filename().string());
}

}  // namespace

QString failureReasonText(const CleanupFailure& failure, const HomeLayout& layout) {
  using Kind = CleanupFailure::Kind;
  // A failure without a kind is treated as other, which leaves the switch and shows the reason as
  // it came.
  switch (failure.kind.value_or(Kind::other)) {
    case Kind::protected_: return Tidemark::tr(layout.texts.keptSafe);
    case Kind::notPermitted: return notPermittedText(failure, layout);
    case Kind::cancelled: return Tidemark::tr("The password request was cancelled.");
    case Kind::automationDenied:
      return Tidemark::tr(
                 "%1 isn't allowed to use Finder. Allow it in System Settings › Privacy & Security › Automation.")
          .arg(appDisplayName());
    case Kind::other: break;
  }
  return QString::fromStdString(failure.reason);
}

FailureList::FailureList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("failureList"));
  setMaximumWidth(kMaximumWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kSpacing);

  const QFont callout = style::font(TextStyle::callout);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  auto* icon = new QLabel(this);
  setSymbol(icon, QStringLiteral("exclamationmark.triangle.fill"), style::colour(Colour::orange, palette()),
            QFontMetrics(callout).height());
  countLabel_ = new QLabel(this);
  countLabel_->setObjectName(QStringLiteral("failureCount"));
  countLabel_->setFont(callout);
  style::setForeground(countLabel_, Colour::orange);
  header->addWidget(icon);
  header->addWidget(countLabel_, 1);
  layout->addLayout(header);

  disclosure_ = new QToolButton(this);
  disclosure_->setObjectName(QStringLiteral("failureDisclosure"));
  disclosure_->setText(Tidemark::tr("Show details"));
  disclosure_->setFont(callout);
  disclosure_->setCheckable(true);
  style::makeBorderless(disclosure_);
  disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  disclosure_->setArrowType(Qt::RightArrow);
  connect(disclosure_, &QToolButton::toggled, this, &FailureList::setExpanded);
  layout->addWidget(disclosure_, 0, Qt::AlignLeft);

  entries_ = new QStandardItemModel(this);
  details_ = new QListView(this);
  details_->setObjectName(QStringLiteral("failureDetails"));
  details_->setModel(entries_);
  // The delegate is a child of the view it measures against, so it goes when the view goes.
  details_->setItemDelegate(new FailureEntryDelegate(details_));
  details_->setFrameShape(QFrame::NoFrame);
  details_->setSelectionMode(QAbstractItemView::NoSelection);
  details_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  details_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  details_->setResizeMode(QListView::Adjust);
  details_->viewport()->setAutoFillBackground(false);
  details_->setContentsMargins(0, 0, 0, 0);
  details_->setVisible(false);
  // The viewport is watched rather than the list, because its width is the one the delegate wraps
  // to.
  details_->viewport()->installEventFilter(this);
  // The disclosed entries sit a little below the button.
  layout->addSpacing(4 - kSpacing);
  layout->addWidget(details_);
}

void FailureList::setFailures(const std::vector<CleanupFailure>& failures, const HomeLayout& layout) {
  // The reasons read the items on disk: only for new failures.
  if (failures == failures_ && entries_->rowCount() == static_cast<int>(failures.size())) return;
  failures_ = failures;
  const std::size_t count = failures.size();
  std::vector<Entry> entries;
  entries.reserve(count);
  for (const CleanupFailure& failure : failures) entries.push_back({failure.path, failureReasonText(failure, layout)});
  setHeading(count == 1 ? Tidemark::tr("1 item couldn't be removed.")
                        : Tidemark::tr("%1 items couldn't be removed.")
                              .arg(QString::fromStdString(formatInteger(static_cast<std::int64_t>(count)))));
  setEntries(std::move(entries));
}

void FailureList::setHeading(const QString& heading) { countLabel_->setText(heading); }

// Compares the row count as well as the entries, and leaves the model alone when both match, so
// the view keeps its rows and scroll position.
bool FailureList::setEntries(std::vector<Entry> entries) {
  if (entries == shown_ && entries_->rowCount() == static_cast<int>(entries.size())) return false;
  // The entries are moved from here on, so the rows below are built from shown_.
  shown_ = std::move(entries);
  entries_->clear();
  QList<QStandardItem*> rows;
  rows.reserve(static_cast<qsizetype>(shown_.size()));
  for (const Entry& entry : shown_) {
    auto* row = new QStandardItem(lastPathComponent(entry.path));
    row->setData(entry.reason, kReasonRole);
    row->setToolTip(QString::fromStdString(entry.path));
    row->setEditable(false);
    rows.append(row);
  }
  // Appended in one call, so the view hears of one insertion instead of one per row. The model
  // owns the items from then on.
  entries_->invisibleRootItem()->appendRows(rows);
  fitDetailsHeight();
  return true;
}

// Asks for the full width whatever the contents, so the widget does not change width with the
// length of its texts.
QSize FailureList::sizeHint() const { return {kMaximumWidth, QWidget::sizeHint().height()}; }

bool FailureList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == details_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    // A change of height alone is ignored: fitDetailsHeight sets the height itself, and reacting
    // to that would measure the rows again for nothing.
    if (resize->size().width() != resize->oldSize().width()) fitDetailsHeight();
  }
  return QWidget::eventFilter(watched, event);
}

void FailureList::setExpanded(bool expanded) {
  // A call from code first brings the button into line, and the toggled signal then does the rest,
  // so a click and a call take the same path.
  if (disclosure_->isChecked() != expanded) {
    disclosure_->setChecked(expanded);  // comes back here through toggled
    return;
  }
  disclosure_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  details_->setVisible(expanded);
  // Has to follow setVisible, since fitDetailsHeight does nothing while the details are hidden.
  fitDetailsHeight();
}

void FailureList::fitDetailsHeight() {
  // Asks about visibility within this widget, so opened details are measured even before the
  // widget itself is on screen. Closed ones wait until setExpanded opens them.
  if (!details_->isVisibleTo(this)) return;
  // Measure only as many rows as can show.
  int height = 0;
  // With rows of 54 the sum runs 54, 108, 162, 216, 270 and stops after the fifth, and the height
  // is then held at 240. No rows give a height of 0.
  for (int row = 0; row < entries_->rowCount() && height < kMaximumDetailsHeight; ++row) {
    height += details_->sizeHintForRow(row);
  }
  details_->setFixedHeight(qMin(height, kMaximumDetailsHeight));
}

}  // namespace tidemark
