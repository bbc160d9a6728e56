// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/item_row_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/kit/inset_list.h"
#include "ui/kit/list_row.h"
#include "ui/kit/row_reveal_button.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Paints list rows made of an optional checkbox, icon, size text and reveal glass around a name, a
// detail line and notes, and handles clicks, keys and tooltips on them. All geometry comes from
// parts, which painting, hit testing, tooltips and the height of rows with notes share, so a
// change there moves them together. The delegate reads a row's content from the model's roles and
// writes ticks back to it. makeItemRowList sets up a list view with such a delegate.
constexpr int kSpacing = 10;
constexpr int kNoteIconGap = 4;
constexpr int kRevealButton = 24;
constexpr int kHitSlop = 4;
constexpr int kFocusInset = 3;
constexpr qreal kFocusRadius = 5;
// A height that wrapped text won't reach, so measuring it is limited by width alone.
constexpr int kUnbounded = 1 << 20;
const auto kNameStyle = style::TextStyle::body;
const auto kDetailStyle = style::TextStyle::caption;

const QStyle* styleOf(const QStyleOptionViewItem& option) {
  // An option may come without a widget; the application's style then stands in.
  return option.widget ? option.widget->style() : QApplication::style();
}

bool isCheckable(const QModelIndex& index) { return index.flags().testFlag(Qt::ItemIsUserCheckable); }
bool isChecked(const QModelIndex& index) { return index.data(Qt::CheckStateRole).toInt() == Qt::Checked; }
bool canReveal(const QModelIndex& index) { return index.data(ItemRowDelegate::revealRole).toBool(); }
QString sizeText(const QModelIndex& index) { return index.data(ItemRowDelegate::sizeTextRole).toString(); }
// For a role the model doesn't supply, these readers give false, an empty text or no notes, and
// the row simply lacks that part.
ItemNotes notesOf(const QModelIndex& index) { return index.data(ItemRowDelegate::notesRole).value<ItemNotes>(); }

void toggle(QAbstractItemModel* model, const QModelIndex& index) {
  // The tick lives in the model alone. A partially checked item doesn't count as checked, so it
  // becomes checked.
  model->setData(index, isChecked(index) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

int noteSymbolSize() { return symbolSize(kDetailStyle); }

// A note's text wraps beside its symbol.
QRect noteTextBounds(const QString& text, int width) {
  // With a width of 200 and a symbol of 12, the text gets 200 - 12 - 4 = 184. The lower bound of 1
  // keeps the measuring rectangle valid in a very narrow row.
  const int textWidth = qMax(1, width - noteSymbolSize() - kNoteIconGap);
  return QFontMetrics(style::font(kDetailStyle))
      .boundingRect(QRect(0, 0, textWidth, kUnbounded), Qt::TextWordWrap, text);
}

// Each note counts with the gap above it, which is how paintText steps from line to line. The two
// must stay in agreement or notes would run out of the row.
int notesHeight(const ItemNotes& notes, int width) {
  int height = 0;
  for (const ItemNote& note : notes) height += kListLineSpacing + noteTextBounds(note.text, width).height();
  return height;
}

int lineHeight(style::TextStyle textStyle) { return QFontMetrics(style::font(textStyle)).height(); }

void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, bool checked) {
  QStyleOptionButton box;
  box.rect = rect;
  box.palette = option.palette;
  box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  styleOf(option)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

// A decoration is the item's own icon, or the name of a symbol drawn in the
// secondary colour.
void paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QVariant& icon) {
  // The variant's type decides: a string is taken as a symbol name, anything else is read as a
  // pixmap and scaled into the rectangle.
  if (icon.typeId() != QMetaType::QString) {
    painter->drawPixmap(rect, icon.value<QPixmap>());
    return;
  }
  const int symbol = symbolSize(kNameStyle);
  painter->drawPixmap(rect.center() - QPoint(symbol / 2, symbol / 2),
                      symbolPixmap(icon.toString(), style::colour(style::Colour::secondaryText, option.palette), symbol,
                                   painter->device()->devicePixelRatioF()));
}

void paintNote(QPainter* painter, const QStyleOptionViewItem& option, const ItemNote& note, const QRect& rect) {
  const QColor colour = style::colour(note.colour, option.palette);
  const int symbol = noteSymbolSize();
  painter->drawPixmap(rect.left(), rect.top() + (lineHeight(kDetailStyle) - symbol) / 2,
                      symbolPixmap(note.symbol, colour, symbol, painter->device()->devicePixelRatioF()));
  painter->setFont(style::font(kDetailStyle));
  painter->setPen(style::textColour(note.colour, option.palette));
  // Font, wrapping and remaining width have to match noteTextBounds, which set the height of this
  // rectangle; otherwise the text could break into more lines than it has room for.
  painter->drawText(rect.adjusted(symbol + kNoteIconGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    note.text);
}

void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QModelIndex& index) {
  const QString name = index.data(Qt::DisplayRole).toString();
  const QVariant detail = index.data(ItemRowDelegate::detailRole);
  const ItemNotes notes = notesOf(index);
  const QFont nameFont = style::font(kNameStyle);
  const QFont detailFont = style::font(kDetailStyle);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics detailMetrics(detailFont);
  // The height of the whole block is needed first so that it can be centred: a block of 36 in a
  // row of 48 starts 6 pixels down. Without a detail, its line and gap take no space.
  const int height = nameMetrics.height() + (detail.isValid() ? kListLineSpacing + detailMetrics.height() : 0) +
                     notesHeight(notes, rect.width());
  QRect line(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), nameMetrics.height());

  painter->setFont(nameFont);
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(name, Qt::ElideMiddle, rect.width()));
  if (detail.isValid()) {
    // QRect::bottom() is the last pixel inside, hence the + 1: a line at 10 with height 20 ends at
    // 29, and the next starts at 32.
    line = QRect(rect.left(), line.bottom() + 1 + kListLineSpacing, rect.width(), detailMetrics.height());
    painter->setFont(detailFont);
    painter->setPen(style::textColour(style::Colour::secondaryText, option.palette));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      detailMetrics.elidedText(detail.toString(), Qt::ElideMiddle, rect.width()));
  }
  // `line` still holds whichever line was painted last, so notes follow the detail, or the name
  // when there is no detail.
  for (const ItemNote& note : notes) {
    line = QRect(rect.left(), line.bottom() + 1 + kListLineSpacing, rect.width(),
                 noteTextBounds(note.text, rect.width()).height());
    paintNote(painter, option, note, line);
  }
}

void paintFocus(QPainter* painter, const QStyleOptionViewItem& option) {
  // The row's focus state alone isn't enough; the view itself must hold the keyboard focus as
  // well.
  if (!(option.state & QStyle::State_HasFocus) || !option.widget || !option.widget->hasFocus()) return;
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(style::colour(style::Colour::quaternary, option.palette));
  painter->drawRoundedRect(QRectF(option.rect).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                           kFocusRadius, kFocusRadius);
  painter->setRenderHint(QPainter::Antialiasing, false);
}

void paintSeparator(QPainter* painter, const QStyleOptionViewItem& option, int left) {
  painter->setPen(style::colour(style::Colour::quaternary, option.palette));
  // The line takes the bottom pixel of the row's own rectangle, so the list needs no spacing
  // between rows.
  const int y = option.rect.bottom();
  painter->drawLine(left, y, option.rect.right() - kListRowInset, y);
}

// sizeHint gets no row rectangle from a list view: the row spans its viewport.
QStyleOptionViewItem spanningViewport(const QStyleOptionViewItem& option) {
  QStyleOptionViewItem spanning = option;
  if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
    // Only the width matters for measuring wrapped notes; the height of 1 is a filler.
    spanning.rect = QRect(0, 0, view->viewport()->width(), 1);
  }
  return spanning;
}

}  // namespace

// Places parts inward from both edges and gives the text what remains. In a row 400 wide, a 16
// wide checkbox sits at 12 and moves left to 38; the reveal glass starts at 364, and a size text
// 60 wide at 294. Without an icon, the text then spans 38 to 284, 246 wide. Absent parts keep an
// empty rectangle, which callers test for.
ItemRowDelegate::Parts ItemRowDelegate::parts(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QStyle* style = styleOf(option);
  const QRect row = option.rect.adjusted(kListRowInset, 0, -kListRowInset, 0);
  const int middle = row.center().y();
  Parts parts;
  int left = row.left();
  if (isCheckable(index)) {
    const int boxWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int boxHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    parts.checkBox = QRect(left, middle - boxHeight / 2, boxWidth, boxHeight);
    left = parts.checkBox.right() + 1 + kSpacing;
  }
  if (index.data(Qt::DecorationRole).isValid()) {
    parts.icon = QRect(left, middle - kIconSize / 2, kIconSize, kIconSize);
    left = parts.icon.right() + 1 + kSpacing;
  }
  int right = row.right() + 1;
  if (canReveal(index)) {
    parts.reveal = QRect(right - kRevealButton, middle - kRevealButton / 2, kRevealButton, kRevealButton);
    right = parts.reveal.left() - kSpacing;
  }
  const QString size = sizeText(index);
  if (!size.isEmpty()) {
    const int sizeWidth = QFontMetrics(style::font(kNameStyle)).horizontalAdvance(size);
    parts.size = QRect(right - sizeWidth, row.top(), sizeWidth, row.height());
    right = parts.size.left() - kSpacing;
  }
  // In a row too narrow for its fixed parts, the width stops at 0 instead of going negative.
  parts.text = QRect(left, row.top(), qMax(0, right - left), row.height());
  return parts;
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& viewOption, const QModelIndex& index) const {
  const QStyleOptionViewItem option = rowOption(viewOption);
  const Parts where = parts(option, index);
  // The helpers change font, pen and brush freely; restoring at the end keeps that from reaching
  // the next row.
  painter->save();
  paintFocus(painter, option);
  if (!where.checkBox.isEmpty()) paintCheckBox(painter, option, where.checkBox, isChecked(index));
  if (!where.icon.isEmpty()) paintIcon(painter, option, where.icon, index.data(Qt::DecorationRole));
  paintText(painter, option, where.text, index);

  if (!where.size.isEmpty()) {
    painter->setFont(style::font(kNameStyle));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(where.size, Qt::AlignRight | Qt::AlignVCenter, sizeText(index));
  }
  // For the row in revealCovered_ the glass isn't drawn, but parts still reserves its place, so
  // the texts don't shift.
  if (!where.reveal.isEmpty() && index != revealCovered_) {
    const int symbol = symbolSize(style::TextStyle::body);
    const QPixmap glass =
        symbolPixmap(QStringLiteral("magnifyingglass"), style::colour(style::Colour::accent, option.palette), symbol,
                     painter->device()->devicePixelRatioF());
    painter->drawPixmap(where.reveal.center() - QPoint(symbol / 2, symbol / 2), glass);
  }
  // The separator starts under the text, leaving the checkbox and icon columns without a line.
  if (separatorBelow(index)) paintSeparator(painter, option, where.text.left());
  painter->restore();
}

// Rebuilds a row's option outside painting, from the view and the row's visual rectangle, so the
// result is in viewport coordinates and matches what paint uses. It is empty for a row that can't
// be revealed.
QRect ItemRowDelegate::revealRect(const QAbstractItemView& view, const QModelIndex& index) const {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = view.visualRect(index);
  option.widget = &view;
  return parts(rowOption(option), index).reveal;
}

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Every row has room for a detail line, so rows without notes are all alike
  // and a view can lay out any number of them without measuring each.
  int text = lineHeight(kNameStyle) + kListLineSpacing + lineHeight(kDetailStyle);
  const ItemNotes notes = notesOf(index);
  // Only notes depend on the width, so the parts are worked out just for rows that have them.
  if (!notes.isEmpty()) text += notesHeight(notes, parts(rowOption(spanningViewport(option)), index).text.width());
  // The row is at least as tall as the reveal glass. Lines of 18 and 14 with the gap of 2 make 34,
  // and the padding above and below brings the row to 46.
  return {0, qMax(text, kRevealButton) + 2 * kListRowPadding};
}

bool ItemRowDelegate::separatorBelow(const QModelIndex& index) const {
  // Among 5 siblings, row 4 is the last and gets no separator.
  return index.row() + 1 < index.model()->rowCount(index.parent());
}

// Returning true tells the view that the event was used up. Presses on the checkbox or the glass
// are claimed, but the action follows on release, so a double-click toggles twice and ends where
// it began.
bool ItemRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& viewOption,
                                  const QModelIndex& index) {
  const QStyleOptionViewItem option = rowOption(viewOption);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const Parts where = parts(option, index);
      const QPoint at = mouse->position().toPoint();
      // The clickable area reaches 4 pixels beyond the box on each side, so a box of 16 by 16
      // takes clicks within 24 by 24.
      const bool onBox =
          !where.checkBox.isEmpty() && where.checkBox.adjusted(-kHitSlop, -kHitSlop, kHitSlop, kHitSlop).contains(at);
      const bool onReveal = where.reveal.contains(at);
      if (event->type() == QEvent::MouseButtonRelease) {
        if (onBox) toggle(model, index);
        if (onReveal) emit revealRequested(index);
      }
      return onBox || onReveal;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Other keys, and Space on a row without a checkbox, are left to the view's own handling.
      if ((key != Qt::Key_Space && key != Qt::Key_Select) || !isCheckable(index)) return false;
      toggle(model, index);
      return true;
    }
    default: return false;
  }
}

bool ItemRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const Parts where = parts(rowOption(option), index);
  const QString name = index.data(Qt::DisplayRole).toString();
  // Measured with the font and width paintText elides with, so the full text is offered only for a
  // name that is shown shortened.
  const bool cut = QFontMetrics(style::font(kNameStyle)).horizontalAdvance(name) > where.text.width();
  if (where.reveal.contains(event->pos())) {
    QToolTip::showText(event->globalPos(), Tidemark::tr(revealToolTip_), view);
  } else if (cut && where.text.contains(event->pos()) && index.data(Qt::ToolTipRole).isValid()) {
    QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view);
  } else {
    // Clears a tooltip still showing from another part of the row.
    QToolTip::hideText();
  }
  return true;
}

QListView* makeItemRowList(QAbstractItemModel* rows, ItemRowDelegate* delegate, const QString& objectName,
                           QWidget* parent, RowHeights heights) {
  auto* list = new QListView(parent);
  list->setObjectName(objectName);
  // Before anything lays out the rows (the reveal button below does).
  list->setUniformItemSizes(heights == RowHeights::alike);
  list->setModel(rows);
  // A view doesn't take ownership of its delegate, so the list is made its parent here. The model
  // isn't owned either: `rows` must be kept alive by the caller.
  delegate->setParent(list);
  list->setItemDelegate(delegate);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  // This stops text editors from opening, while clicks and keys still reach editorEvent.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFrameShape(QFrame::NoFrame);
  // Leaves the viewport unfilled so that the panel behind the list shows through.
  list->viewport()->setAutoFillBackground(false);
  list->setMouseTracking(true);  // for the reveal button's tooltip
  if (parent != nullptr) new RowRevealButton(list, delegate);
  return list;
}

}  // namespace tidemark
