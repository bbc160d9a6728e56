/*
 * Draws a category's rows straight from model data and handles mouse, keys and tooltips for them
 * without child widgets. parts() is the one source of the row's geometry: painting, clicks and the
 * tooltip all ask it, so what is drawn and what reacts stay in step. The delegate keeps no state
 * per row; the check state lives in the model, is changed through setData and is read back at the
 * next paint. Clicks on the magnifying glass leave as the revealRequested signal.
 */
#include "ui/category_item_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/category_items_model.h"
#include "ui/inset_list.h"
#include "ui/list_row.h"
#include "ui/style.h"
#include "ui/symbols.h"
#include "ui/ui_text.h"

namespace tidemark {
namespace {

constexpr int kSpacing = 10;
constexpr int kRevealButton = 24;
// Widens the checkbox for clicks only; its painted size stays what the style gives.
constexpr int kHitSlop = 4;
constexpr int kFocusInset = 3;
constexpr qreal kFocusRadius = 5;
const auto kNameStyle = style::TextStyle::body;
const auto kDetailStyle = style::TextStyle::caption;

// An option may come without a widget; the application's style then stands in.
const QStyle* styleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

bool isChecked(const QModelIndex& index) { return index.data(Qt::CheckStateRole).toInt() == Qt::Checked; }

// Anything but Checked, a partial state included, becomes Checked.
void toggle(QAbstractItemModel* model, const QModelIndex& index) {
  model->setData(index, isChecked(index) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, bool checked) {
  QStyleOptionButton box;
  box.rect = rect;
  box.palette = option.palette;
  box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  styleOf(option)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QModelIndex& index) {
  const QString name = index.data(Qt::DisplayRole).toString();
  const QVariant detail = index.data(CategoryItemsModel::detailRole);
  const QFont nameFont = style::font(kNameStyle);
  const QFont detailFont = style::font(kDetailStyle);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics detailMetrics(detailFont);
  // Centres one or two lines as a block. With a 40 pixel row, a 16 pixel name, a 13 pixel detail
  // and a spacing of 2, the block is 31 high and starts 4 below the top; without a detail the name
  // alone starts at 12.
  const int height = nameMetrics.height() + (detail.isValid() ? kListLineSpacing + detailMetrics.height() : 0);
  QRect line(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), nameMetrics.height());

  painter->setFont(nameFont);
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, nameMetrics.elidedText(name, Qt::ElideMiddle, rect.width()));
  if (!detail.isValid()) return;
  // QRect::bottom() is the last pixel inside the rectangle, hence the 1: with a spacing of 2, a
  // name at 4 to 19 puts the detail at 22.
  line = QRect(rect.left(), line.bottom() + 1 + kListLineSpacing, rect.width(), detailMetrics.height());
  painter->setFont(detailFont);
  painter->setPen(style::colour(style::Colour::secondaryText, option.palette));
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                    detailMetrics.elidedText(detail.toString(), Qt::ElideMiddle, rect.width()));
}

void paintSeparator(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, int left) {
  // The last row gets no line below it.
  if (index.row() + 1 >= index.model()->rowCount(index.parent())) return;
  painter->setPen(style::colour(style::Colour::quaternary, option.palette));
  // The row's own last pixel line, so the next row does not paint over it.
  const int y = option.rect.bottom();
  painter->drawLine(left, y, option.rect.right() - kListRowInset, y);
}

}  // namespace

// Lays the row out from both ends, and the text gets what is left. For an inset row from 0 to 399
// with a 16 pixel box and a 50 pixel size, reveal starts at 376, size at 316, and text at 26 with
// a width of 280.
CategoryItemDelegate::Parts CategoryItemDelegate::parts(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QStyle* style = styleOf(option);
  const QRect row = option.rect.adjusted(kListRowInset, 0, -kListRowInset, 0);
  const int boxWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
  const int boxHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
  Parts parts;
  parts.checkBox = QRect(row.left(), row.center().y() - boxHeight / 2, boxWidth, boxHeight);
  parts.reveal = QRect(row.right() + 1 - kRevealButton, row.center().y() - kRevealButton / 2, kRevealButton,
                       kRevealButton);
  const int sizeWidth =
      QFontMetrics(style::font(kNameStyle)).horizontalAdvance(index.data(CategoryItemsModel::sizeTextRole).toString());
  parts.size = QRect(parts.reveal.left() - kSpacing - sizeWidth, row.top(), sizeWidth, row.height());
  const int textLeft = parts.checkBox.right() + 1 + kSpacing;
  // In a very narrow row the size may reach the text's start; the width then stops at 0 instead of
  // going negative.
  parts.text = QRect(textLeft, row.top(), qMax(0, parts.size.left() - kSpacing - textLeft), row.height());
  return parts;
}

void CategoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const Parts where = parts(option, index);
  painter->save();
  // Marks the current row only while the list itself holds the keyboard focus.
  if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(style::colour(style::Colour::quaternary, option.palette));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                             kFocusRadius, kFocusRadius);
    painter->setRenderHint(QPainter::Antialiasing, false);
  }
  paintCheckBox(painter, option, where.checkBox, isChecked(index));
  paintText(painter, option, where.text, index);

  painter->setFont(style::font(kNameStyle));
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(where.size, Qt::AlignRight | Qt::AlignVCenter,
                    index.data(CategoryItemsModel::sizeTextRole).toString());

  const int symbol = symbolSize(style::TextStyle::body);
  // The pixmap is requested for the device's pixel ratio, so it can stay sharp on dense screens,
  // and is drawn into a rectangle in logical pixels.
  const QPixmap glass = symbolPixmap(QStringLiteral("magnifyingglass"), style::colour(style::Colour::accent, option.palette),
                                     symbol, painter->device()->devicePixelRatioF());
  painter->drawPixmap(QRect(QPoint(0, 0), QSize(symbol, symbol)).translated(where.reveal.center() - QPoint(symbol / 2, symbol / 2)),
                      glass);
  // Starts under the text, leaving the checkbox column clear.
  paintSeparator(painter, option, index, where.text.left());
  painter->restore();
}

QSize CategoryItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // Every row has room for a detail line, so all rows are alike and the view
  // can lay out any number of them without measuring each.
  const int text = QFontMetrics(style::font(kNameStyle)).height() + kListLineSpacing +
                   QFontMetrics(style::font(kDetailStyle)).height();
  return {0, qMax(text, kRevealButton) + 2 * kListRowPadding};
}

// Presses and double clicks on either target are reported as handled but change nothing; the
// release acts. A double click brings two releases, so it toggles the box twice and leaves it as
// it was.
bool CategoryItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const Parts where = parts(option, index);
      const QPoint at = mouse->position().toPoint();
      const bool onBox = where.checkBox.adjusted(-kHitSlop, -kHitSlop, kHitSlop, kHitSlop).contains(at);
      const bool onReveal = where.reveal.contains(at);
      if (event->type() == QEvent::MouseButtonRelease) {
        if (onBox) toggle(model, index);
        if (onReveal) emit revealRequested(index);
      }
      return onBox || onReveal;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Other keys are reported as unhandled, so the view can still use them, for moving about for
      // instance.
      if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
      toggle(model, index);
      return true;
    }
    default: return false;
  }
}

bool CategoryItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  if (parts(option, index).reveal.contains(event->pos())) {
    QToolTip::showText(event->globalPos(), uiText("Show in Finder"), view);
  } else {
    // Elsewhere in the row a tooltip still open from the button is taken down.
    QToolTip::hideText();
  }
  return true;
}

}  // namespace tidemark
