// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/drop_review/drop_review_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/inset_list.h"
#include "ui/screens/drop_review/drop_review_rows.h"

namespace tidemark {
namespace {

// Draws a flat list so that it looks like separate rounded panels with headings. What a row is and
// whether it begins or ends a section come from the model's roles, so nothing is remembered
// between rows. Headers are painted wholly here; for other rows the panel's slice is painted first
// and the base class draws the item on top. Painting, size and hit areas must agree on the same
// inset and header measures.
constexpr int kHeaderSpacing = 8;
constexpr int kGroupIconSize = 22;
const auto kHeaderStyle = style::TextStyle::headline;

using Kind = DropReviewRows::Kind;

Kind kindOf(const QModelIndex& index) { return static_cast<Kind>(index.data(DropReviewRows::kindRole).toInt()); }
bool isHeader(const QModelIndex& index) {
  return kindOf(index) == Kind::groupHeader || kindOf(index) == Kind::rejectedHeader;
}

// Works on a copy, so the caller's option keeps the full row width.
QStyleOptionViewItem inset(const QStyleOptionViewItem& option) {
  QStyleOptionViewItem row = option;
  row.rect.adjust(kListMargin, 0, -kListMargin, 0);
  return row;
}

// The first section sits close under the list's top; the others keep a gap
// to the panel above.
int gapAbove(const QModelIndex& index) { return index.row() == 0 ? kListMargin / 2 : kListSectionSpacing; }

// The taller of icon and text decides. sizeHint and paintHeader both use this value, so they
// cannot disagree about the height.
int headerLineHeight() { return qMax(kGroupIconSize, QFontMetrics(style::font(kHeaderStyle)).height()); }

// The panel's part behind one row: rounded only at the section's ends.
void paintPanel(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QRectF row = option.rect;
  const qreal reach = kListCornerRadius;
  // An end that is not the section's end is pushed outside the row by the corner radius, and the
  // clip below cuts the curve off. A middle row thus shows straight sides, a lone row all four
  // round corners.
  const QRectF shape = row.adjusted(0, index.data(DropReviewRows::firstInSectionRole).toBool() ? 0 : -reach, 0,
                                    index.data(DropReviewRows::lastInSectionRole).toBool() ? 0 : reach);
  QPainterPath path;
  path.addRoundedRect(shape, kListCornerRadius, kListCornerRadius);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setClipRect(row);
  painter->fillPath(path, option.palette.color(QPalette::Base));
  painter->restore();
}

void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Measured up from the row's bottom, so the space sizeHint adds through gapAbove is left over at
  // the top. QRect's bottom() is the last pixel inside, hence the + 1.
  const QRect line(option.rect.left() + kListRowInset, option.rect.bottom() + 1 - kListHeaderGap - headerLineHeight(),
                   option.rect.width() - 2 * kListRowInset, headerLineHeight());
  int left = line.left();
  const QVariant icon = index.data(Qt::DecorationRole);
  if (icon.isValid()) {
    painter->drawPixmap(QRect(left, line.center().y() - kGroupIconSize / 2, kGroupIconSize, kGroupIconSize),
                        icon.value<QPixmap>());
    left += kGroupIconSize + kHeaderSpacing;
  }
  const QFont font = style::font(kHeaderStyle);
  const QFontMetrics metrics(font);
  const QString total = index.data(ItemRowDelegate::sizeTextRole).toString();
  // Room for the total is taken off the title's width, so a long name is shortened instead of
  // running into it. The header of the rejections has no total and keeps the full width.
  const int totalWidth = total.isEmpty() ? 0 : metrics.horizontalAdvance(total) + kHeaderSpacing;
  painter->setFont(font);
  painter->setPen(option.palette.color(QPalette::WindowText));
  const QRect title(left, line.top(), line.right() + 1 - totalWidth - left, line.height());
  painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, title.width()));
  if (total.isEmpty()) return;
  painter->setPen(style::textColour(style::Colour::secondaryText, option.palette));
  painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, total);
}

}  // namespace

// Takes the view's own row rectangle and applies the inset used in painting, so callers must not
// inset it first.
ItemRowDelegate::Parts DropReviewDelegate::parts(const QStyleOptionViewItem& option, const QModelIndex& index) {
  return ItemRowDelegate::parts(inset(option), index);
}

QStyleOptionViewItem DropReviewDelegate::rowOption(const QStyleOptionViewItem& option) const { return inset(option); }

void DropReviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (isHeader(index)) {
    // Headers take no input, but they are read: never in the disabled colours.
    QStyleOptionViewItem header = inset(option);
    header.palette.setCurrentColorGroup(QPalette::Active);
    painter->save();
    paintHeader(painter, header, index);
    painter->restore();
    return;
  }
  // The panel has to come before the item, or its fill would cover the text. The base class gets
  // the option without the inset, which rowOption supplies.
  paintPanel(painter, inset(option), index);
  ItemRowDelegate::paint(painter, option, index);
}

QSize DropReviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The same line height and lower gap as in paintHeader; changing one without the other would
  // shift the heading. The width of 0 leaves the row's width to the view.
  if (isHeader(index)) return {0, gapAbove(index) + headerLineHeight() + kListHeaderGap};
  return ItemRowDelegate::sizeHint(option, index);
}

bool DropReviewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  // Headers have no checkbox or reveal button, so their events are reported as unhandled and never
  // reach the base class.
  return !isHeader(index) && ItemRowDelegate::editorEvent(event, model, option, index);
}

bool DropReviewDelegate::separatorBelow(const QModelIndex& index) const {
  // The last row ends at the panel's edge and needs no line below it.
  return !index.data(DropReviewRows::lastInSectionRole).toBool();
}

}  // namespace tidemark
