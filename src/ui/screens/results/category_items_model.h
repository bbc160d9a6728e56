#pragma once

#include <QAbstractListModel>

#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

class AppModel;

// The items of one category as rows of a list view. The items are a copy
// taken when the list opens; whether a row is ticked is read from the
// model's selection at paint time, so it follows every change at once.
// Rows answer the roles of ItemRowDelegate.
class CategoryItemsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  CategoryItemsModel(AppModel& model, std::vector<CleanupItem> items, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const CleanupItem& item(const QModelIndex& index) const { return items_[static_cast<std::size_t>(index.row())]; }

 private:
  void selectionChanged();

  AppModel& model_;
  std::vector<CleanupItem> items_;
};

}  // namespace tidemark
