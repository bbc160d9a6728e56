// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QStyledItemDelegate>

#include "ui/kit/style.h"

class QListView;

namespace tidemark {

// A line under a row's detail: a symbol and a caption in one colour.
struct ItemNote {
  QString symbol;
  QString text;
  style::Colour colour = style::Colour::secondaryText;
};
using ItemNotes = QList<ItemNote>;

// Paints one item of a list of files: checkbox (for checkable rows), icon
// (the decoration, when there is one), name over detail (both cut in the
// middle when too long) and notes, then size and a reveal button. Rows are
// painted, never widgets, so a list of any size opens at once.
class ItemRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // What a row's model answers besides the name (display role), the tick
  // (check state role, with a checkable flag) and the icon (decoration role,
  // a pixmap).
  enum Role {
    detailRole = Qt::UserRole + 1,  // the detail, or nothing
    sizeTextRole,                   // the size as shown, or nothing
    notesRole,                      // ItemNotes, or nothing
    revealRole,                     // true: the row has a reveal button
    firstFreeRole,                  // where the roles of a particular list start
  };

  static constexpr int kIconSize = 20;

  using QStyledItemDelegate::QStyledItemDelegate;

  // The reveal button's tool tip ("Show in Finder", "Show in Files").
  void setRevealToolTip(const char* english) { revealToolTip_ = english; }
  const char* revealToolTip() const { return revealToolTip_; }
  // The row whose reveal button is a real one laid over it (RowRevealButton),
  // so it is not painted twice; none when invalid.
  void setRevealCovered(const QModelIndex& index) { revealCovered_ = index; }
  // Where the reveal button of `index` lies in `view`'s viewport; empty when
  // the row has none.
  QRect revealRect(const QAbstractItemView& view, const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Where the parts of a row lie (for the mouse, and for tests); a part the
  // row does not have is an empty rectangle.
  struct Parts {
    QRect checkBox;
    QRect icon;
    QRect text;
    QRect size;
    QRect reveal;
  };
  static Parts parts(const QStyleOptionViewItem& option, const QModelIndex& index);

 signals:
  void revealRequested(const QModelIndex& index);

 protected:
  // Whether a hairline separates the row from the next one.
  virtual bool separatorBelow(const QModelIndex& index) const;
  // The row as painted within the view's row (a list may inset its rows).
  virtual QStyleOptionViewItem rowOption(const QStyleOptionViewItem& option) const { return option; }

 private:
  const char* revealToolTip_ = QT_TRANSLATE_NOOP("Tidemark", "Show in Finder");
  QPersistentModelIndex revealCovered_;
};

// How a list's rows are measured: each by the delegate, or the first for
// all (rows without notes), so a list of any length is laid out at once.
enum class RowHeights { measured, alike };

// A list view whose rows `delegate` paints over `rows`: no selection, no
// frame, scrolled by pixels, over its parent's background.
QListView* makeItemRowList(QAbstractItemModel* rows, ItemRowDelegate* delegate, const QString& objectName,
                           QWidget* parent, RowHeights heights = RowHeights::measured);

}  // namespace tidemark

Q_DECLARE_METATYPE(tidemark::ItemNote)
