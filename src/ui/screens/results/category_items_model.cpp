// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/category_items_model.h"

#include "model/app_model.h"
#include "ui/kit/item_row_delegate.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

// Serves the items of one category to a list view as flat, checkable rows. The ticks live in
// AppModel: data reads them there, setData writes them there, and the selectionChanged that comes
// back is passed on to the view as dataChanged. The held result is const, so rows are never added
// or removed and a row number is also the item's index in the result.
CategoryItemsModel::CategoryItemsModel(AppModel& model, std::shared_ptr<const CategoryResult> result, QObject* parent)
    : QAbstractListModel(parent), model_(model), result_(std::move(result)) {
  connect(&model_, &AppModel::selectionChanged, this, &CategoryItemsModel::selectionChanged);
}

// A valid parent is itself a row, and rows have no children.
int CategoryItemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(result_->items.size());
}

QVariant CategoryItemsModel::data(const QModelIndex& index, int role) const {
  // An index that is invalid, out of range or from another model stops here, because item() uses
  // the row without checking it.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const CleanupItem& it = item(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return shownName(it.name);
    case Qt::ToolTipRole: return nameAndFolder(it.url);
    case Qt::CheckStateRole:
      return model_.isSelected(*result_, static_cast<std::size_t>(index.row())) ? Qt::Checked : Qt::Unchecked;
    // An item without a detail answers with an invalid QVariant, not with an empty text.
    case ItemRowDelegate::detailRole: return it.detail ? QVariant(QString::fromStdString(*it.detail)) : QVariant();
    case ItemRowDelegate::sizeTextRole: return byteCountText(it.size);
    case ItemRowDelegate::revealRole: return true;
    default: return {};
  }
}

bool CategoryItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Ticking is the only edit. Other roles and bad indexes return false and leave the selection
  // alone.
  if (role != Qt::CheckStateRole ||
      !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return false;
  }
  // The model's selection announces the change; every row repaints from it.
  model_.setItemSelected(item(index), value.toInt() == Qt::Checked);
  return true;
}

// Rows can be ticked but not selected, as ItemIsSelectable is left out.
Qt::ItemFlags CategoryItemsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

// One signal for all rows: the view repaints only the rows it shows.
void CategoryItemsModel::selectionChanged() {
  // Without rows the last index would be row -1, which is no valid end for the range.
  if (result_->items.empty()) return;
  emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

}  // namespace tidemark
