// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/item_row_delegate.h"

namespace tidemark {

// Paints the rows of a drop review in the inset list style: each section a
// header over a rounded panel. Group headers show the app's icon, its name
// (or "Files and folders") and the group's total; the entries are item rows
// with a checkbox, the rejections item rows with a lock.
class DropReviewDelegate : public ItemRowDelegate {
  Q_OBJECT

 public:
  using ItemRowDelegate::ItemRowDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where the parts of an entry or rejection lie in the view's row.
  static Parts parts(const QStyleOptionViewItem& option, const QModelIndex& index);

 protected:
  bool separatorBelow(const QModelIndex& index) const override;
  QStyleOptionViewItem rowOption(const QStyleOptionViewItem& option) const override;
};

}  // namespace tidemark
