#pragma once

#include <QStyledItemDelegate>

namespace tidemark {

// Paints one item of a category: checkbox, name over detail (both cut in the
// middle when too long), size and a reveal button. Rows are painted, never
// widgets, so a category of any size opens at once.
class CategoryItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Where the parts of a row lie (for the mouse, and for tests).
  struct Parts {
    QRect checkBox;
    QRect text;
    QRect size;
    QRect reveal;
  };
  static Parts parts(const QStyleOptionViewItem& option, const QModelIndex& index);

 signals:
  void revealRequested(const QModelIndex& index);
};

}  // namespace tidemark
