// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>

#include <memory>

#include "rules/cleanup_item.h"

namespace tidemark {

class AppModel;

// The items of one category as rows of a list view. The category is held as
// it was when the list opened; whether a row is ticked is read from the
// model's selection at paint time, so it follows every change at once.
// Rows answer the roles of ItemRowDelegate, each made when asked, so a list
// of any length opens at once.
class CategoryItemsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  CategoryItemsModel(AppModel& model, std::shared_ptr<const CategoryResult> result, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const CleanupItem& item(const QModelIndex& index) const {
    return result_->items[static_cast<std::size_t>(index.row())];
  }

 private:
  void selectionChanged();

  AppModel& model_;
  std::shared_ptr<const CategoryResult> result_;
};

}  // namespace tidemark
